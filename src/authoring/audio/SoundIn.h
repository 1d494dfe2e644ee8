#pragma once

#include "authoring/audio/Buffer.h"
#include "authoring/audio/SoundBase.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class CPulseStream;

// The capture device: a record stream of the sound server, delivered block by block on a thread of
// its own. Each full block goes first to the notification (which must copy what it keeps: the
// block is filled again at once) and then to the data callback, both on that thread. Nothing is
// allocated per block. A capture that ends by itself (the server went away, the device failed,
// nothing arrived for a second, the take could not be written) stops delivering and says why,
// once, through the end notification, also on that thread.
class CSoundIn : public CSoundBase {
public:
    using DataCallback = void (*)(CBuffer& buffer, void* pUser);
    using Notification = std::function<void(const char* pData, int nBytes)>;

    // Why a capture ended by itself.
    enum class End {
        ServerGone,
        DeviceFailed,
        NoSound, // nothing arrived for a second: the server or the device froze, or never sent
        TakeUnwritable, // the take file could not be written
    };
    // Why Start failed.
    enum class Failure { None, NoServer, NoAnswer, NoDevice };

    CSoundIn();
    ~CSoundIn() override;

    CSoundIn(const CSoundIn&) = delete;
    CSoundIn& operator=(const CSoundIn&) = delete;

    // Opens the device (m_nDeviceId: -1 the default source, else the index in the mixer's device
    // list) with pFormat or the current format and starts capture. False (with LastFailure) when it
    // is already running, when the callback or its user pointer is missing, or when the device
    // cannot be opened. The handlers must be set before: they run on the capture thread.
    bool Start(const WaveFormat* pFormat = nullptr);
    // Ends capture and closes the device; only from the thread that starts it.
    void Stop();
    // Capturing: started, neither stopped nor ended by itself.
    bool IsRecording() const;
    bool IsCapturing() const { return IsRecording(); }
    // Whether the capture ended by itself since the last Start, and why.
    bool HasEnded() const;
    End EndReason() const;
    Failure LastFailure() const { return m_failure; }
    // From the capture thread (a data callback): ends the capture as if the device had.
    void EndCapture(End end);
    // The position (bytes since Start, as the data callback counts them) that the sound of this
    // moment will have once it has arrived; -1 when the server does not say in time. Only from
    // the thread that starts the capture.
    std::int64_t PositionNow();

    DataCallback m_pDataCallback = nullptr;
    void* m_pUser = nullptr;
    Notification m_notify;
    std::function<void(End end)> m_ended;
    int m_nDeviceId = -1;

private:
    void OnCaptured(const char* pData, std::size_t nBytes);

    mutable std::mutex m_lock; // guards m_bRecording, m_bEnded and m_end
    bool m_bRecording = false;
    bool m_bEnded = false;
    End m_end = End::ServerGone;
    Failure m_failure = Failure::None;
    std::unique_ptr<CPulseStream> m_pStream; // only the starting thread touches it
    std::vector<char> m_block;               // the one block captured sound is gathered in
    std::size_t m_nFilled = 0;
};
