#include "authoring/audio/SoundOut.h"

#include "authoring/audio/PulseStream.h"

#include <algorithm>
#include <cstdint>

CSoundOut::CSoundOut() = default;

CSoundOut::~CSoundOut() {
    Stop();
}

void CSoundOut::InvertSamples(char* pData, int nBytes) {
    auto* pBytes = reinterpret_cast<unsigned char*>(pData);
    for (int i = 0; i + 1 < nBytes; i += 2) {
        const auto nSample = static_cast<std::int16_t>(pBytes[i] | (pBytes[i + 1] << 8));
        const std::int16_t nInverted =
            nSample == INT16_MIN ? INT16_MIN : static_cast<std::int16_t>(-nSample);
        const auto nBits = static_cast<std::uint16_t>(nInverted);
        pBytes[i] = static_cast<unsigned char>(nBits & 0xFF);
        pBytes[i + 1] = static_cast<unsigned char>(nBits >> 8);
    }
}

bool CSoundOut::Start(const WaveFormat* pFormat) {
    if (IsPlaying() || !m_pDataCallback || !m_pUser)
        return false;
    m_pStream.reset();
    if (pFormat)
        m_format = *pFormat;
    m_block.assign(static_cast<std::size_t>(BlockBytes()), 0);
    auto pStream = std::make_unique<CPulseStream>();
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_bPlaying = true;
    }
    // The stream asks for its first sound before OpenPlayback returns: the handler writes to the
    // stream that asks, never through m_pStream.
    const bool bOpen = pStream->OpenPlayback(
        m_format, BlockBytes(),
        [this](std::size_t nBytes, const CPulseStream::CWriter& writer) {
            OnWanted(nBytes, [&writer](const char* pData, std::size_t nLength) {
                writer.Write(pData, nLength);
            });
        },
        [this](CPulseStream::End) {
            // The server went away: nothing more is played, and the owner's Stop closes the stream.
            std::lock_guard<std::mutex> guard(m_lock);
            m_bPlaying = false;
        });
    if (!bOpen) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_bPlaying = false;
        return false;
    }
    m_pStream = std::move(pStream);
    return true;
}

void CSoundOut::Stop() {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_bPlaying = false;
    }
    m_pStream.reset();
}

bool CSoundOut::IsPlaying() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_bPlaying;
}

void CSoundOut::OnWanted(std::size_t nBytes,
                         const std::function<void(const char*, std::size_t)>& write) {
    // Whole blocks, as many as the server asks for (at least one).
    const std::size_t nBlocks =
        std::max<std::size_t>(1, (nBytes + m_block.size() - 1) / m_block.size());
    for (std::size_t i = 0; i < nBlocks && IsPlaying(); ++i) {
        CBuffer view(m_block.data(), static_cast<int>(m_block.size()));
        if (!m_pDataCallback(view, m_pUser)) {
            // Nothing to play yet (the ring is still filling): a block of silence keeps the
            // stream going, where a starved stream would end monitoring for good.
            std::fill(m_block.begin(), m_block.end(), 0);
            view.m_nLength = static_cast<int>(m_block.size());
        } else if (view.m_nLength <= 0) {
            std::lock_guard<std::mutex> guard(m_lock);
            m_bPlaying = false;
            return;
        }
        const int nLength = std::min(view.m_nLength, static_cast<int>(m_block.size()));
        InvertSamples(m_block.data(), nLength);
        write(m_block.data(), static_cast<std::size_t>(nLength));
    }
}
