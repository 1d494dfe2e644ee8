#pragma once

#include "SoundBase.h"

#include <QByteArray>

#include <functional>

struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;

// One record or playback stream on the sound server with a main loop thread of its own, on which
// its callbacks run. Closing never waits for sound to arrive, so a source that delivers nothing
// cannot hold up the window.
class CPulseStream {
public:
    // Called on the stream's thread: for a record stream with captured bytes, for a playback
    // stream with the number of bytes the server wants.
    using ReadHandler = std::function<void(const char* pData, std::size_t nBytes)>;
    using WriteHandler = std::function<void(std::size_t nBytes)>;

    CPulseStream() = default;
    ~CPulseStream();

    CPulseStream(const CPulseStream&) = delete;
    CPulseStream& operator=(const CPulseStream&) = delete;

    // strDevice empty: the server's default. False when no server, no such device or a format the
    // server refuses.
    bool OpenRecord(const WaveFormat& format, const QByteArray& device, int nFragmentBytes, ReadHandler handler);
    bool OpenPlayback(const WaveFormat& format, int nBlockBytes, WriteHandler handler);
    // Only from the stream's own thread (inside a handler).
    void Write(const char* pData, std::size_t nBytes);
    // Ends the stream; from any thread but the stream's own.
    void Close();
    bool IsOpen() const { return m_pLoop != nullptr; }
    // Open, and neither it nor its connection to the server has failed.
    bool IsGood() const;
    // Whether the caller runs on the stream's thread.
    bool InStreamThread() const;

private:
    bool Open(const WaveFormat& format, const QByteArray& device, bool bRecord, int nBytes);
    static void OnContextState(pa_context* pContext, void* pUser);
    static void OnStreamState(pa_stream* pStream, void* pUser);
    static void OnRead(pa_stream* pStream, std::size_t nBytes, void* pUser);
    static void OnWrite(pa_stream* pStream, std::size_t nBytes, void* pUser);

    pa_threaded_mainloop* m_pLoop = nullptr;
    pa_context* m_pContext = nullptr;
    pa_stream* m_pStream = nullptr;
    ReadHandler m_read;
    WriteHandler m_write;
};
