#pragma once

#include <cstdint>

// The 18-byte format record of a PCM stream, in the order it is written to a WAVE file.
struct WaveFormat {
    std::uint16_t wFormatTag = 1; // PCM
    std::uint16_t nChannels = 1;
    std::uint32_t nSamplesPerSec = 44100;
    std::uint32_t nAvgBytesPerSec = 88200;
    std::uint16_t nBlockAlign = 2;
    std::uint16_t wBitsPerSample = 16;
    std::uint16_t cbSize = 0;
};

// A wave format and a block length in sample frames. Capture, playback, the ring and the take
// file all keep the default: mono 16-bit 44.1 kHz in blocks of 2048 frames (4096 bytes, 46 ms).
class CSoundBase {
public:
    virtual ~CSoundBase() = default;

    int BlockBytes() const { return m_format.nBlockAlign * m_nBlockLength; }

    WaveFormat m_format;
    int m_nBlockLength = 2048;
};
