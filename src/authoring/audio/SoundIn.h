#pragma once

#include "Buffer.h"
#include "SoundBase.h"

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class CPulseStream;

// The capture device: a record stream of the sound server, delivered block by block on a thread of
// its own. Each full block goes first to the notification (which must copy what it keeps: the
// block is filled again at once) and then to the data callback, both on that thread. Nothing is
// allocated per block.
class CSoundIn : public CSoundBase {
public:
    using DataCallback = void (*)(CBuffer& buffer, void* pUser);
    using Notification = std::function<void(const char* pData, int nBytes)>;

    CSoundIn();
    ~CSoundIn() override;

    CSoundIn(const CSoundIn&) = delete;
    CSoundIn& operator=(const CSoundIn&) = delete;

    // Opens the device (m_nDeviceId: -1 the default source, else the index in the mixer's device
    // list) with pFormat or the current format and starts capture. False when it is already
    // running, when the callback or its user pointer is missing, or when the device cannot be
    // opened.
    bool Start(const WaveFormat* pFormat = nullptr);
    // Ends capture and closes the device; nothing when it is not running. May be called from the
    // data callback itself.
    void Stop();
    bool IsRecording() const;
    // Recording, and the server still delivers: false once the server went away.
    bool IsCapturing() const;

    DataCallback m_pDataCallback = nullptr;
    void* m_pUser = nullptr;
    Notification m_notify;
    int m_nDeviceId = -1;

private:
    void OnCaptured(const char* pData, std::size_t nBytes);

    mutable std::mutex m_lock; // guards m_bRecording
    bool m_bRecording = false;
    std::unique_ptr<CPulseStream> m_pStream;
    std::vector<char> m_block; // the one block captured sound is gathered in
    std::size_t m_nFilled = 0;
};
