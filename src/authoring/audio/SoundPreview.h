#pragma once

#include "authoring/audio/SoundOut.h"
#include "platform/Result.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

// Plays a sound of a book on the sound server's default output, as the pen would say it: the MP3
// is decoded by ffmpeg (an argument list, files in the program's private temporary folder) to
// mono 16-bit 44.1 kHz samples, which are then played block by block. One sound at a time.
class CSoundPreview {
public:
    CSoundPreview();
    ~CSoundPreview();

    CSoundPreview(const CSoundPreview&) = delete;
    CSoundPreview& operator=(const CSoundPreview&) = delete;

    // The samples of an MP3, or why it cannot be decoded.
    static Result Decode(const QByteArray& mp3, QByteArray* pSamples);

    // Starts playing the samples (stopping what plays); fails when the sound server cannot be
    // reached or refuses the stream.
    Result Play(const QByteArray& samples);
    // Ends playback at once; only from the thread that plays.
    void Stop();
    // False once every sample has reached the server's output (and a short silence after, so
    // that the last of them is heard before the stream is closed), or after Stop.
    bool IsPlaying() const;

    // Whether the server took every sample (false when it went away while playing, or after Stop
    // before the end).
    bool PlayedToEnd() const { return m_nPlayed >= m_samples.size(); }

    // The length of samples in milliseconds.
    static std::int64_t Milliseconds(const QByteArray& samples);

private:
    static int Fill(CBuffer& buffer, void* pUser);

    CSoundOut m_out;
    QByteArray m_samples;
    std::atomic<qsizetype> m_nPlayed{0}; // the playback thread's position in m_samples
};

class CToolProcess;

// Plays an MP3 of any length as it is read: its bytes go to ffmpeg as they come, and the samples
// ffmpeg makes of them (mono 16-bit 44.1 kHz) go to the sound server through a buffer of a few
// seconds, so that neither the sound nor its samples are ever held whole. One sound at a time.
class CStreamedPreview {
public:
    // The next bytes of the MP3 into pData (at most nMax): their count, 0 at its end, below 0
    // when it cannot be read (then the reason is what Error tells).
    using Reader = std::function<std::int64_t(char* pData, std::int64_t nMax)>;

    CStreamedPreview();
    ~CStreamedPreview();
    CStreamedPreview(const CStreamedPreview&) = delete;
    CStreamedPreview& operator=(const CStreamedPreview&) = delete;

    // Starts decoding, and playing once the first seconds are decoded (or all of a shorter
    // sound). Fails when ffmpeg cannot start, cannot decode the sound, or the server cannot play.
    Result Play(Reader reader);
    // False once the sound ended (every sample played, or a failure), or after Stop.
    bool IsPlaying() const;
    // Whether every sample was decoded and reached the server.
    bool PlayedToEnd() const;
    // The decoder's or the reader's failure, empty when there was none.
    QString Error() const;
    // The length of the samples played so far, and of the whole sound once it is all decoded
    // (-1 before).
    std::int64_t PlayedMilliseconds() const;
    std::int64_t DecodedMilliseconds() const;
    void Stop();

private:
    static int Fill(CBuffer& buffer, void* pUser);
    void Feed(Reader reader);
    void EndFeeding();

    CSoundOut m_out;
    std::unique_ptr<CToolProcess> m_pDecoder;
    std::thread m_feeder;
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    QByteArray m_ring;           // decoded samples waiting to be played
    qsizetype m_nRingStart = 0;  // the first of them in m_ring
    std::int64_t m_nDecoded = 0; // bytes of samples the decoder made
    std::int64_t m_nPlayed = 0;  // bytes of samples handed to the server
    int m_nTrailing = 0;         // silent blocks still to hand over after the end
    bool m_bDecoded = false;     // the decoder ended (successfully or not)
    bool m_bFailed = false;
    bool m_bStopping = false;
    QString m_strError;
};
