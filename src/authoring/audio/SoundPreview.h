#pragma once

#include "authoring/audio/SoundOut.h"
#include "platform/Result.h"

#include <QByteArray>

#include <atomic>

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
