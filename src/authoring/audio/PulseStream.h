#pragma once

#include "authoring/audio/SoundBase.h"

#include <QByteArray>

#include <cstdint>
#include <functional>

struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;
struct pa_time_event;

// One record or playback stream on the sound server with a main loop thread of its own, on which
// its callbacks run. Every callback works only on what libpulse hands it and on members that the
// main loop's lock guards, so it may run while Open still waits (libpulse asks for the first sound
// before the stream reports that it is ready). Opening waits for the server kServerReplySeconds at
// most; closing never waits for sound to arrive, so a source that delivers nothing cannot hold up
// the window.
class CPulseStream {
public:
    // Why Open failed.
    enum class Failure {
        None,
        NoServer, // no server, or it went away
        NoAnswer, // the server did not answer in time
        Refused,  // no such device, or a format the server refuses
    };
    // Why an open stream ended by itself.
    enum class End {
        ServerGone,   // the connection to the server failed
        StreamFailed, // the server ended the stream (its device went away)
        Silent, // a record stream received nothing for kSilentMilliseconds (kFirstSoundMilliseconds
                // at first)
    };

    // Writes into the playback stream that asked for sound; only inside the write handler.
    class CWriter {
    public:
        void Write(const char* pData, std::size_t nBytes) const;

    private:
        friend class CPulseStream;
        explicit CWriter(pa_stream* pStream) : m_pStream(pStream) {}
        pa_stream* m_pStream;
    };

    // Called on the stream's thread: for a record stream with captured bytes (pData null for a
    // stretch the server lost: silence), for a playback stream with the number of bytes the server
    // wants, and once when the stream ended by itself.
    using ReadHandler = std::function<void(const char* pData, std::size_t nBytes)>;
    using WriteHandler = std::function<void(std::size_t nBytes, const CWriter& writer)>;
    using EndHandler = std::function<void(End end)>;

    // A microphone delivers a block every few tens of milliseconds: a record stream that gets
    // nothing for this long is taken as dead (a server that froze, a device that stopped). The
    // first sound may take longer: a source that starts with a long latency (an output's monitor)
    // delivers its first block after more than a second.
    static constexpr int kSilentMilliseconds = 1000;
    static constexpr int kFirstSoundMilliseconds = 3000;

    CPulseStream() = default;
    ~CPulseStream();

    CPulseStream(const CPulseStream&) = delete;
    CPulseStream& operator=(const CPulseStream&) = delete;

    // device empty: the server's default. False (with LastFailure) when no server, no answer in
    // time, no such device or a format the server refuses. The handlers must be set before: they
    // may run before Open returns.
    bool OpenRecord(const WaveFormat& format, const QByteArray& device, int nFragmentBytes,
                    ReadHandler read, EndHandler end);
    bool OpenPlayback(const WaveFormat& format, int nBlockBytes, WriteHandler write,
                      EndHandler end);
    // Ends the stream; from any thread but the stream's own.
    void Close();
    bool IsOpen() const { return m_pLoop != nullptr; }
    Failure LastFailure() const { return m_failure; }
    // Of a record stream, from any thread but the stream's own: the number of bytes it will have
    // read once the sound of this moment has arrived (what it read, plus what the server still
    // holds), asking the server at most kServerReplySeconds; -1 when the server does not say.
    std::int64_t BytesUpToNow();

private:
    bool Open(const WaveFormat& format, const QByteArray& device, bool bRecord, int nBytes);
    void Ended(End end);
    static void OnContextState(pa_context* pContext, void* pUser);
    static void OnStreamState(pa_stream* pStream, void* pUser);
    static void OnRead(pa_stream* pStream, std::size_t nBytes, void* pUser);
    static void OnWrite(pa_stream* pStream, std::size_t nBytes, void* pUser);
    static void OnSilent(struct pa_mainloop_api* pApi, pa_time_event* pEvent,
                         const struct timeval* pTime, void* pUser);

    // Set and read by the window's thread only.
    pa_threaded_mainloop* m_pLoop = nullptr;
    Failure m_failure = Failure::None;
    // Under the main loop's lock (the stream's callbacks run holding it).
    pa_context* m_pContext = nullptr;
    pa_stream* m_pStream = nullptr;
    pa_time_event* m_pSilence = nullptr;
    bool m_bOpen = false;  // Open succeeded: a failure from now on is an end
    bool m_bEnded = false; // the end was reported
    std::int64_t m_nRead = 0;
    std::uint32_t m_nBytesPerSecond = 0;
    std::uint32_t m_nFrameBytes = 2;
    ReadHandler m_read;
    WriteHandler m_write;
    EndHandler m_end;
};
