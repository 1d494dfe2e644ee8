#pragma once

#include "authoring/audio/Buffer.h"
#include "authoring/audio/SoundBase.h"

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class CPulseStream;

// The playback device: a playback stream of the sound server, fed block by block on a thread of
// its own. The data callback fills each block; every sample is sign-inverted just before it is
// played (-32768 stays -32768).
class CSoundOut : public CSoundBase {
public:
    // Fills the buffer (its length may be lowered); non-zero when it supplied data.
    using DataCallback = int (*)(CBuffer& buffer, void* pUser);

    CSoundOut();
    ~CSoundOut() override;

    CSoundOut(const CSoundOut&) = delete;
    CSoundOut& operator=(const CSoundOut&) = delete;

    // Opens the default output with pFormat or the current format and starts playing. False when
    // it is already playing, when the callback or its user pointer is missing, or when the device
    // cannot be opened.
    bool Start(const WaveFormat* pFormat = nullptr);
    // Ends playback and closes the device; only from the thread that starts it. (A data callback
    // that supplies an empty buffer ends playback from the playback thread.)
    void Stop();
    bool IsPlaying() const;

    DataCallback m_pDataCallback = nullptr;
    void* m_pUser = nullptr;

    // Sign-inverts nBytes / 2 little-endian 16-bit samples in place.
    static void InvertSamples(char* pData, int nBytes);

private:
    void OnWanted(std::size_t nBytes, const std::function<void(const char*, std::size_t)>& write);

    mutable std::mutex m_lock; // guards m_bPlaying
    bool m_bPlaying = false;
    std::unique_ptr<CPulseStream> m_pStream; // only the starting thread touches it
    std::vector<char> m_block;               // only the playback thread touches it while playing
};
