/*
 * Gathers the sound server's captured fragments into blocks of fixed size and hands each full one
 * to the notification, if set, and then to the data callback. Start opens a stream whose thread
 * runs OnCaptured and EndCapture, while Start, Stop and PositionNow belong to the controlling
 * thread. Both sides meet in m_bRecording under m_lock: once it is false, OnCaptured begins no
 * further block and EndCapture reports nothing.
 */
#include "authoring/audio/SoundIn.h"

#include "authoring/audio/PulseStream.h"
#include "authoring/audio/Sondrel.h"

#include <algorithm>
#include <cstring>

CSoundIn::CSoundIn() = default;

CSoundIn::~CSoundIn() {
    Stop();
}

bool CSoundIn::Start(const WaveFormat* pFormat) {
    if (IsRecording() || !m_pDataCallback || !m_pUser)
        return false;
    // A capture that ended by itself is closed now.
    m_pStream.reset();
    m_failure = Failure::NoDevice;
    if (pFormat)
        m_format = *pFormat;
    const QByteArray device =
        m_nDeviceId < 0 ? QByteArray() : Sondrel::SourceName(m_nDeviceId).toUtf8();
    // An index past the device list gives an empty name too, which would open the server's default
    // instead of the chosen device.
    if (m_nDeviceId >= 0 && device.isEmpty())
        return false;
    m_block.assign(static_cast<std::size_t>(BlockBytes()), 0);
    m_nFilled = 0;
    auto pStream = std::make_unique<CPulseStream>();
    {
        // Set first: the first sound may arrive before the stream reports that it is open.
        std::lock_guard<std::mutex> guard(m_lock);
        m_bRecording = true;
        m_bEnded = false;
    }
    const bool bOpen = pStream->OpenRecord(
        m_format, device, BlockBytes(),
        [this](const char* pData, std::size_t nBytes) { OnCaptured(pData, nBytes); },
        [this](CPulseStream::End end) {
            EndCapture(end == CPulseStream::End::ServerGone     ? End::ServerGone
                       : end == CPulseStream::End::StreamFailed ? End::DeviceFailed
                                                                : End::NoSound);
        });
    if (!bOpen) {
        switch (pStream->LastFailure()) {
        case CPulseStream::Failure::NoServer:
            m_failure = Failure::NoServer;
            break;
        case CPulseStream::Failure::NoAnswer:
            m_failure = Failure::NoAnswer;
            break;
        default:
            m_failure = Failure::NoDevice;
            break;
        }
        // The stream goes before m_lock is taken, because its handlers take that lock on the
        // stream's thread.
        pStream.reset();
        std::lock_guard<std::mutex> guard(m_lock);
        m_bRecording = false;
        m_bEnded = false;
        return false;
    }
    m_failure = Failure::None;
    m_pStream = std::move(pStream);
    return true;
}

void CSoundIn::Stop() {
    {
        // Cleared first, so that a wanted stop is not reported as an end. The lock is released
        // before the stream closes, since the stream's thread may be waiting for it.
        std::lock_guard<std::mutex> guard(m_lock);
        m_bRecording = false;
    }
    // Also a capture that ended by itself: its stream's thread ends here.
    m_pStream.reset();
}

bool CSoundIn::IsRecording() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_bRecording;
}

bool CSoundIn::HasEnded() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_bEnded;
}

CSoundIn::End CSoundIn::EndReason() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_end;
}

void CSoundIn::EndCapture(End end) {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (!m_bRecording)
            return;
        m_bRecording = false;
        m_bEnded = true;
        m_end = end;
    }
    // Called without m_lock, which is not recursive: the handler may ask HasEnded or EndReason.
    if (m_ended)
        m_ended(end);
}

std::int64_t CSoundIn::PositionNow() {
    return m_pStream && IsRecording() ? m_pStream->BytesUpToNow() : -1;
}

void CSoundIn::OnCaptured(const char* pData, std::size_t nBytes) {
    // With 4096-byte blocks and 3000-byte fragments, the second fragment adds 1096 bytes,
    // completes the block and leaves 1904 for the next. Asking IsRecording each round drops the
    // rest of a fragment when a callback ends the capture.
    while (nBytes > 0 && IsRecording()) {
        const std::size_t nTake = std::min(nBytes, m_block.size() - m_nFilled);
        if (pData) {
            std::memcpy(m_block.data() + m_nFilled, pData, nTake);
            pData += nTake;
        } else {
            std::memset(m_block.data() + m_nFilled, 0, nTake);
        }
        m_nFilled += nTake;
        nBytes -= nTake;
        if (m_nFilled < m_block.size())
            break;
        m_nFilled = 0;
        const int nBlock = static_cast<int>(m_block.size());
        if (m_notify)
            m_notify(m_block.data(), nBlock);
        CBuffer view(m_block.data(), nBlock);
        m_pDataCallback(view, m_pUser);
    }
}
