#include "SoundIn.h"

#include "PulseStream.h"
#include "Sondrel.h"

#include <algorithm>
#include <cstring>

CSoundIn::CSoundIn() = default;

CSoundIn::~CSoundIn() {
    Stop();
    m_pStream.reset();
}

bool CSoundIn::Start(const WaveFormat* pFormat) {
    if (IsRecording() || !m_pDataCallback || !m_pUser)
        return false;
    // A stream that its own callback stopped (a take that could not be written) is closed now.
    m_pStream.reset();
    if (pFormat)
        m_format = *pFormat;
    const QByteArray device = m_nDeviceId < 0 ? QByteArray() : Sondrel::SourceName(m_nDeviceId).toUtf8();
    if (m_nDeviceId >= 0 && device.isEmpty())
        return false;
    m_block.assign(static_cast<std::size_t>(BlockBytes()), 0);
    m_nFilled = 0;
    auto pStream = std::make_unique<CPulseStream>();
    {
        // Set first: the first sound may arrive before the stream reports that it is open.
        std::lock_guard<std::mutex> guard(m_lock);
        m_bRecording = true;
    }
    if (!pStream->OpenRecord(m_format, device, BlockBytes(),
                             [this](const char* pData, std::size_t nBytes) { OnCaptured(pData, nBytes); })) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_bRecording = false;
        return false;
    }
    m_pStream = std::move(pStream);
    return true;
}

void CSoundIn::Stop() {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (!m_bRecording)
            return;
        m_bRecording = false;
    }
    // From the stream's own thread (its data callback) the stream is closed by the next Start or
    // by the destructor; until then it delivers nothing.
    if (m_pStream && !m_pStream->InStreamThread())
        m_pStream.reset();
}

bool CSoundIn::IsRecording() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_bRecording;
}

bool CSoundIn::IsCapturing() const {
    return IsRecording() && m_pStream && m_pStream->IsGood();
}

void CSoundIn::OnCaptured(const char* pData, std::size_t nBytes) {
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
