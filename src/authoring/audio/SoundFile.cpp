/*
 * Writes a WAVE file through plain POSIX calls: a header whose sizes are 0, then the samples, and
 * on closing the two sizes. The descriptor and the mode change together, so a file that failed to
 * open turns Write and Close into calls that do nothing. Write counts the bytes that reached the
 * file, and Close works out both sizes from that count.
 */
#include "authoring/audio/SoundFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

void PutU16(char* p, std::uint16_t n) {
    p[0] = static_cast<char>(n & 0xFF);
    p[1] = static_cast<char>(n >> 8);
}

// Lowest byte first, as WAVE requires, whatever the machine's own order: 44100 (0xAC44) becomes 44
// AC 00 00.
void PutU32(char* p, std::uint32_t n) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<char>((n >> (8 * i)) & 0xFF);
}

// A single write may take only part of the data or be interrupted by a signal, so it is repeated
// until all is written or a real error occurs. pWritten receives the count even on failure.
bool WriteAll(int nFile, const char* pData, std::size_t nBytes, std::size_t* pWritten = nullptr) {
    std::size_t nDone = 0;
    while (nDone < nBytes) {
        const ssize_t n = ::write(nFile, pData + nDone, nBytes - nDone);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        nDone += static_cast<std::size_t>(n);
    }
    if (pWritten)
        *pWritten = nDone;
    return nDone == nBytes;
}

} // namespace

CSoundFile::CSoundFile(const QString& strFile, const WaveFormat& format) : m_strFile(strFile) {
    m_format = format;
    m_nMode = kModeWriting;
    m_nFile = ::open(QFile::encodeName(strFile).constData(),
                     O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_nFile < 0) {
        m_nMode = kModeClosed;
        return;
    }
    // With cbSize 0 the chunk's 18 bytes fill offsets 20 to 37, and "data" follows at 38.
    const std::uint32_t nFormatBytes = 18u + m_format.cbSize;
    char header[kHeaderBytes] = {};
    std::memcpy(header, "RIFF", 4);
    std::memcpy(header + 8, "WAVE", 4);
    std::memcpy(header + 12, "fmt ", 4);
    PutU32(header + 16, nFormatBytes);
    PutU16(header + 20, m_format.wFormatTag);
    PutU16(header + 22, m_format.nChannels);
    PutU32(header + 24, m_format.nSamplesPerSec);
    PutU32(header + 28, m_format.nAvgBytesPerSec);
    PutU16(header + 32, m_format.nBlockAlign);
    PutU16(header + 34, m_format.wBitsPerSample);
    PutU16(header + 36, m_format.cbSize);
    std::memcpy(header + 38, "data", 4);
    // The sizes stay 0 until the file is complete.
    if (!WriteAll(m_nFile, header, sizeof header)) {
        ::close(m_nFile);
        m_nFile = -1;
        m_nMode = kModeClosed;
    }
}

CSoundFile::~CSoundFile() {
    Close();
}

int CSoundFile::Write(const char* pData, int nBytes) {
    if (m_nMode != kModeWriting || nBytes <= 0)
        return 0;
    std::size_t nWritten = 0;
    WriteAll(m_nFile, pData, static_cast<std::size_t>(nBytes), &nWritten);
    // Counts a partial write too, so that the sizes in the header match what the file holds.
    m_nDataBytes += static_cast<std::int64_t>(nWritten);
    return static_cast<int>(nWritten);
}

void CSoundFile::Close() {
    if (m_nFile < 0)
        return;
    if (m_nMode == kModeWriting) {
        char size[4];
        // The RIFF size leaves out its own first 8 bytes: one block of 4096 bytes gives 4096 + 46
        // - 8 = 4134.
        PutU32(size, static_cast<std::uint32_t>(m_nDataBytes + kHeaderBytes - 8));
        ::pwrite(m_nFile, size, 4, 4);
        PutU32(size, static_cast<std::uint32_t>(m_nDataBytes));
        ::pwrite(m_nFile, size, 4, kHeaderBytes - 4);
    }
    ::close(m_nFile);
    m_nFile = -1;
    m_nMode = kModeClosed;
}
