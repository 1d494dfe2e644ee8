#include "authoring/project/Mp3StreamInfo.h"

#include "authoring/project/SoundRow.h"
#include "authoring/project/TextHelpers.h"
#include "platform/SafeFile.h"

#include <QFile>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kBitRates[2][16] = {
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},     // MPEG-2
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0}, // MPEG-1
};
constexpr int kSampleRates[2][4] = {{22050, 24000, 16000, 0}, {44100, 48000, 32000, 0}};

// Real files put their first frame right after the tag, or after a little padding or junk; a file
// without any frame sync would otherwise be read to its end, however large it is.
constexpr std::int64_t kSyncSearchLimit = 1024 * 1024;

// Where an ID3v2 tag that starts with these ten bytes ends (its header, its size and a footer
// when flagged); 0 without a tag. The size is four bytes of seven bits each.
std::int64_t Id3v2TagEnd(const char* pHeader, qint64 nHeader) {
    if (nHeader < 10 || std::memcmp(pHeader, "ID3", 3) != 0)
        return 0;
    std::int64_t nSize = 0;
    for (int i = 6; i < 10; ++i)
        nSize = (nSize << 7) | (static_cast<unsigned char>(pHeader[i]) & 0x7F);
    const bool bFooter = (static_cast<unsigned char>(pHeader[5]) & 0x10) != 0;
    return 10 + nSize + (bFooter ? 10 : 0);
}

// Hands out a stream's bytes one at a time from a buffer that Fill (a read of up to nMax bytes;
// 0 at the end, -1 on an error) refills. The first read is small: the header of an ordinary MP3
// sits in its first bytes, and a reload reads thousands of files.
template <typename Fill> class CByteReader {
public:
    explicit CByteReader(Fill fill) : m_fill(fill) {}
    // The stream's first ten bytes, or fewer when it is shorter; read before any Next.
    qint64 PeekStart(const char** ppBytes) {
        while (m_nFilled < 10) {
            const qint64 nRead = m_fill(m_buffer + m_nFilled, kFirstRead - m_nFilled);
            if (nRead <= 0)
                break;
            m_nFilled += nRead;
        }
        *ppBytes = m_buffer;
        return m_nFilled;
    }
    int Next() {
        if (m_nPos == m_nFilled) {
            m_nFilled = m_fill(m_buffer, m_nConsumed == 0 ? kFirstRead : qint64(sizeof m_buffer));
            m_nPos = 0;
            if (m_nFilled <= 0) {
                m_nFilled = 0;
                return -1;
            }
        }
        ++m_nConsumed;
        return static_cast<unsigned char>(m_buffer[m_nPos++]);
    }
    std::int64_t Consumed() const { return m_nConsumed; }

private:
    static constexpr qint64 kFirstRead = 4096;
    Fill m_fill;
    char m_buffer[64 * 1024];
    qint64 m_nFilled = 0;
    qint64 m_nPos = 0;
    std::int64_t m_nConsumed = 0;
};

// The scan of ScanMp3Stream on any byte reader positioned at the stream's start.
template <typename Reader>
std::optional<Mp3StreamInfo> ScanBytes(Reader& reader, std::int64_t nFileSize) {
    Mp3StreamInfo info;
    info.nFileSize = nFileSize;
    const char* pStart = nullptr;
    const qint64 nStart = reader.PeekStart(&pStart);
    const std::int64_t nLimit = Id3v2TagEnd(pStart, nStart) + kSyncSearchLimit;
    int nByte1 = -1;
    for (int nByte = reader.Next(); nByte >= 0 && reader.Consumed() <= nLimit;
         nByte = reader.Next()) {
        if (nByte != 0xFF)
            continue;
        const int nNext = reader.Next();
        if (nNext < 0)
            break;
        if (nNext >= 0xF0) {
            nByte1 = nNext;
            break;
        }
    }
    if (nByte1 < 0)
        return std::nullopt;
    info.nHeaderOffset = reader.Consumed() - 2;
    info.nVersionBit = (nByte1 >> 3) & 1;
    info.nLayerCode = (nByte1 >> 1) & 3;
    if (info.nLayerCode != 1)
        return std::nullopt;

    const int nByte2 = reader.Next();
    const int nByte3 = reader.Next();
    if (nByte2 < 0 || nByte3 < 0)
        return std::nullopt; // the header is cut off by the end of the file
    info.nBitRate = kBitRates[info.nVersionBit][nByte2 >> 4];
    info.nSampleRate = kSampleRates[info.nVersionBit][(nByte2 >> 2) & 3];
    info.nPadding = (nByte2 >> 1) & 1;
    info.nChannelMode = nByte3 >> 6;

    if (info.nSampleRate > 0) {
        const std::int64_t nFrameLength =
            static_cast<std::int64_t>(info.nBitRate) * 144000 / info.nSampleRate + info.nPadding;
        if (nFrameLength > 0) {
            info.nMilliseconds = (info.nFileSize - info.nHeaderOffset) / nFrameLength * 26;
            info.nSeconds = info.nMilliseconds / 1000;
        }
    }
    return info;
}

// The sample rate in kHz with one decimal. The few rates a header can give are formatted once:
// a reload shows thousands of sounds.
QString SampleRateText(int nSampleRate) {
    static const auto texts = [] {
        std::vector<std::pair<int, QString>> list;
        for (const auto& rates : kSampleRates) {
            for (int nRate : rates)
                list.emplace_back(nRate, QString::asprintf("%.1f", nRate / 1000.0));
        }
        return list;
    }();
    for (const auto& [nRate, strText] : texts) {
        if (nRate == nSampleRate)
            return strText;
    }
    return QString::asprintf("%.1f", nSampleRate / 1000.0);
}

// The bit rate as the list shows it. The few rates a header can give are formatted once.
QString BitRateText(int nBitRate) {
    static const auto texts = [] {
        std::vector<std::pair<int, QString>> list;
        for (const auto& rates : kBitRates) {
            for (int nRate : rates)
                list.emplace_back(nRate, QString::number(nRate));
        }
        return list;
    }();
    for (const auto& [nRate, strText] : texts) {
        if (nRate == nBitRate)
            return strText;
    }
    return QString::number(nBitRate);
}

// Closes a descriptor when it goes out of scope.
class CFdCloser {
public:
    explicit CFdCloser(int nFd) : m_nFd(nFd) {}
    ~CFdCloser() { ::close(m_nFd); }
    CFdCloser(const CFdCloser&) = delete;
    CFdCloser& operator=(const CFdCloser&) = delete;

private:
    int m_nFd;
};

} // namespace

std::optional<Mp3StreamInfo> ScanMp3Stream(QIODevice& device) {
    const std::int64_t nFileSize = device.size();
    if (!device.seek(0))
        return std::nullopt;
    auto fill = [&device](char* pData, qint64 nMax) { return device.read(pData, nMax); };
    CByteReader<decltype(fill)> reader(fill);
    return ScanBytes(reader, nFileSize);
}

namespace {

// The scan of an open plain file of the given status; closes the descriptor.
std::optional<Mp3StreamInfo> ScanOpenFile(int nFd, const struct stat& st,
                                          std::optional<std::uint64_t>* pFileSize) {
    const CFdCloser closer(nFd);
    if (pFileSize)
        *pFileSize = static_cast<std::uint64_t>(st.st_size);
    auto fill = [nFd](char* pData, qint64 nMax) -> qint64 {
        return ReadPlainFile(nFd, pData, static_cast<long>(nMax));
    };
    CByteReader<decltype(fill)> reader(fill);
    return ScanBytes(reader, st.st_size);
}

} // namespace

std::optional<Mp3StreamInfo> ReadMp3Header(const QString& strPath,
                                           std::optional<std::uint64_t>* pFileSize) {
    // The sound list reads every sound of a project through here, so it costs one open, one
    // fstat, one read and one close for an ordinary file.
    struct stat st {};
    const int nFd = OpenPlainFileToRead(strPath, &st, nullptr);
    if (nFd < 0)
        return std::nullopt;
    return ScanOpenFile(nFd, st, pFileSize);
}

std::optional<Mp3StreamInfo> ReadMp3HeaderAt(int nDirFd, const char* pName,
                                             std::optional<std::uint64_t>* pFileSize) {
    struct stat st {};
    const int nFd = OpenPlainFileToReadAt(nDirFd, pName, &st);
    if (nFd < 0)
        return std::nullopt;
    return ScanOpenFile(nFd, st, pFileSize);
}

namespace {

std::int64_t FillStreamColumns(const QStringList& strCaptions, SoundRow& row,
                               const std::optional<Mp3StreamInfo>& info,
                               std::int64_t* pMilliseconds) {
    if (pMilliseconds)
        *pMilliseconds = info ? info->nMilliseconds : 0;
    if (!info)
        return 0;
    row.strColumns[SoundRow::kSize] = FormatSizeText(static_cast<std::uint64_t>(info->nFileSize));
    row.strColumns[SoundRow::kBitRate] = BitRateText(info->nBitRate);
    row.strColumns[SoundRow::kSampleRate] = SampleRateText(info->nSampleRate);
    row.strColumns[SoundRow::kChannel] = strCaptions.value(info->nChannelMode);
    row.strColumns[SoundRow::kTime] = FormatTimeText(static_cast<std::uint64_t>(info->nSeconds));
    return info->nSeconds;
}

} // namespace

std::int64_t ReadMp3StreamInfo(const QStringList& strCaptions, SoundRow& row,
                               const QString& strPath, std::optional<std::uint64_t>* pFileSize,
                               std::int64_t* pMilliseconds) {
    return FillStreamColumns(strCaptions, row, ReadMp3Header(strPath, pFileSize), pMilliseconds);
}

std::int64_t ReadMp3StreamInfoAt(const QStringList& strCaptions, SoundRow& row, int nDirFd,
                                 const char* pName, std::optional<std::uint64_t>* pFileSize,
                                 std::int64_t* pMilliseconds) {
    return FillStreamColumns(strCaptions, row, ReadMp3HeaderAt(nDirFd, pName, pFileSize),
                             pMilliseconds);
}

namespace {

// The end of a file's audio is read this far back: more than two of the longest Layer III frames,
// and the tags that usually follow the last one.
constexpr std::int64_t kTailRead = 6 * 1024;
constexpr std::int64_t kChainBytes = 4 * 1024;

// The length of the Layer III frame whose header is at p, when it is one of the stream whose
// first frame is `first`; 0 otherwise.
std::int64_t FrameLengthAt(const unsigned char* p, const Mp3StreamInfo& first) {
    if (p[0] != 0xFF || p[1] < 0xF0 || ((p[1] >> 3) & 1) != first.nVersionBit ||
        ((p[1] >> 1) & 3) != 1)
        return 0;
    const int nBitRate = kBitRates[first.nVersionBit][p[2] >> 4];
    const int nSampleRate = kSampleRates[first.nVersionBit][(p[2] >> 2) & 3];
    if (nBitRate == 0 || nSampleRate != first.nSampleRate)
        return 0;
    const std::int64_t nSlots = first.nVersionBit == 1 ? 144000 : 72000;
    return nSlots * nBitRate / nSampleRate + ((p[2] >> 1) & 1);
}

// Reads [nFrom, nTo) of the file into buffer; false when it cannot.
bool ReadRange(int nFd, std::int64_t nFrom, std::int64_t nTo, std::vector<unsigned char>& buffer) {
    buffer.resize(static_cast<std::size_t>(nTo - nFrom));
    std::size_t nDone = 0;
    while (nDone < buffer.size()) {
        const ssize_t n = ::pread(nFd, buffer.data() + nDone, buffer.size() - nDone,
                                  static_cast<off_t>(nFrom + static_cast<std::int64_t>(nDone)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        nDone += static_cast<std::size_t>(n);
    }
    return true;
}

// Whether the frames of the stream run to nEnd, seen in the bytes [nFrom, nEnd): some frame in
// them starts a chain of frames, each where the one before ends, that ends exactly at nEnd. Two
// frames at least, so that a stray sync in the cut-off frame's data cannot pass for the last one,
// unless the chain starts at the stream's first frame.
bool FramesRunToEnd(const std::vector<unsigned char>& bytes, std::int64_t nFrom, std::int64_t nEnd,
                    const Mp3StreamInfo& first) {
    const std::int64_t nSize = nEnd - nFrom;
    for (std::int64_t nStart = 0; nStart + 4 <= nSize; ++nStart) {
        if (bytes[static_cast<std::size_t>(nStart)] != 0xFF || nFrom + nStart < first.nHeaderOffset)
            continue;
        int nFrames = 0;
        std::int64_t nAt = nStart;
        while (nAt + 4 <= nSize) {
            const std::int64_t nLength =
                FrameLengthAt(&bytes[static_cast<std::size_t>(nAt)], first);
            if (nLength == 0)
                break;
            nAt += nLength;
            ++nFrames;
        }
        if (nAt == nSize && (nFrames >= 2 || nFrom + nStart == first.nHeaderOffset))
            return true;
    }
    return false;
}

// Where the audio of a file ends, the tags after its last frame taken off (ID3v1, APE, Lyrics3),
// as far as the tail read from nFrom shows them.
std::int64_t AudioEnd(const std::vector<unsigned char>& tail, std::int64_t nFrom,
                      std::int64_t nEnd) {
    auto at = [&](std::int64_t nPos, const char* pText, std::int64_t nLength) {
        return nPos >= nFrom && nPos + nLength <= nFrom + static_cast<std::int64_t>(tail.size()) &&
               std::memcmp(&tail[static_cast<std::size_t>(nPos - nFrom)], pText,
                           static_cast<std::size_t>(nLength)) == 0;
    };
    for (int nTag = 0; nTag < 4; ++nTag) {
        if (at(nEnd - 128, "TAG", 3)) {
            nEnd -= 128;
        } else if (at(nEnd - 32, "APETAGEX", 8)) {
            const unsigned char* p = &tail[static_cast<std::size_t>(nEnd - 32 - nFrom)];
            auto u32 = [p](int i) {
                return static_cast<std::uint32_t>(p[i]) |
                       static_cast<std::uint32_t>(p[i + 1]) << 8 |
                       static_cast<std::uint32_t>(p[i + 2]) << 16 |
                       static_cast<std::uint32_t>(p[i + 3]) << 24;
            };
            const std::int64_t nTagSize =
                std::int64_t{u32(12)} + ((u32(20) & 0x80000000u) != 0 ? 32 : 0);
            if (nTagSize < 32 || nTagSize > nEnd)
                break;
            nEnd -= nTagSize;
        } else if (at(nEnd - 9, "LYRICS200", 9) && nEnd - 15 >= nFrom) {
            const QByteArray digits(
                reinterpret_cast<const char*>(&tail[static_cast<std::size_t>(nEnd - 15 - nFrom)]),
                6);
            bool bOk = false;
            const std::int64_t nLyrics = digits.toLongLong(&bOk);
            if (!bOk || nLyrics + 15 > nEnd)
                break;
            nEnd -= nLyrics + 15;
        } else {
            break;
        }
    }
    return nEnd;
}

} // namespace

namespace {

// CheckMp3File on a file open as nFd, read with pread only (its offset stays where it was); its
// first frame header in *pFirst and the end of its audio in *pEnd when it has one.
Mp3FileCheck CheckOpenMp3(int nFd, const struct stat& st, std::optional<Mp3StreamInfo>* pFirst,
                          std::int64_t* pEnd) {
    Mp3FileCheck check;
    check.nSize = static_cast<std::uint64_t>(st.st_size);
    std::int64_t nAt = 0;
    auto fill = [nFd, &nAt](char* pData, qint64 nMax) -> qint64 {
        for (;;) {
            const ssize_t n = ::pread(nFd, pData, static_cast<size_t>(nMax), nAt);
            if (n < 0 && errno == EINTR)
                continue;
            if (n > 0)
                nAt += n;
            return n;
        }
    };
    std::optional<Mp3StreamInfo>& first = *pFirst;
    {
        CByteReader<decltype(fill)> reader(fill);
        first = ScanBytes(reader, st.st_size);
    }
    if (!first) {
        check.soundness = Mp3Soundness::NoFrame;
        return check;
    }
    // A free-format stream gives no frame length to follow.
    if (first->nBitRate == 0 || first->nSampleRate == 0)
        return check;

    const std::int64_t nFileEnd = st.st_size;
    std::int64_t nFrom = std::max(first->nHeaderOffset, nFileEnd - kTailRead);
    std::vector<unsigned char> tail;
    if (!ReadRange(nFd, nFrom, nFileEnd, tail)) {
        check.soundness = Mp3Soundness::NotPlain;
        check.strReason = QString::fromLocal8Bit(std::strerror(errno ? errno : EIO));
        return check;
    }
    const std::int64_t nEnd = AudioEnd(tail, nFrom, nFileEnd);
    // Large tags (an APE tag with a picture) leave too little of the frames in what was read.
    if (nEnd - nFrom < kChainBytes && nFrom > first->nHeaderOffset) {
        nFrom = std::max(first->nHeaderOffset, nEnd - kTailRead);
        if (!ReadRange(nFd, nFrom, nEnd, tail)) {
            check.soundness = Mp3Soundness::NotPlain;
            check.strReason = QString::fromLocal8Bit(std::strerror(errno ? errno : EIO));
            return check;
        }
    } else {
        tail.resize(static_cast<std::size_t>(std::max<std::int64_t>(nEnd - nFrom, 0)));
    }
    if (nEnd <= first->nHeaderOffset || !FramesRunToEnd(tail, nFrom, nEnd, *first))
        check.soundness = Mp3Soundness::Truncated;
    *pEnd = nEnd;
    return check;
}

} // namespace

Mp3FileCheck CheckMp3File(const QString& strPath) {
    Mp3FileCheck check;
    struct stat st {};
    const int nFd = OpenPlainFileToRead(strPath, &st, &check.strReason);
    if (nFd < 0) {
        check.soundness = Mp3Soundness::NotPlain;
        return check;
    }
    const CFdCloser closer(nFd);
    std::optional<Mp3StreamInfo> first;
    std::int64_t nEnd = 0;
    return CheckOpenMp3(nFd, st, &first, &nEnd);
}

namespace {

std::uint32_t BigEndian32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | static_cast<std::uint32_t>(p[3]);
}

// The samples a decoder plays of the stream whose first frame (at first.nHeaderOffset) and audio
// end (nEnd) are known. An encoder's tag frame ("Xing" or "Info" where the first frame's audio
// would start) holds no sound: it may give the count of the frames after it, and an encoder's
// extension of it the samples to leave out at the start (delay) and at the end (padding).
std::int64_t PlayedSamples(int nFd, const Mp3StreamInfo& first, std::int64_t nEnd) {
    const std::int64_t nSamplesPerFrame = first.nVersionBit == 1 ? 1152 : 576;
    std::vector<unsigned char> frame;
    if (!ReadRange(nFd, first.nHeaderOffset, std::min<std::int64_t>(nEnd, first.nHeaderOffset + 4),
                   frame) ||
        frame.size() < 4)
        return 0;
    const std::int64_t nFrameLength = FrameLengthAt(frame.data(), first);
    if (nFrameLength == 0 || first.nHeaderOffset + nFrameLength > nEnd)
        return 0;
    if (!ReadRange(nFd, first.nHeaderOffset, first.nHeaderOffset + nFrameLength, frame))
        return 0;
    // The tag sits after the side information, whose size depends on the version and channels.
    const bool bMono = first.nChannelMode == 3;
    const std::size_t nCrc = (frame[1] & 1) == 0 ? 2 : 0;
    const std::size_t nTag =
        4 + nCrc + (first.nVersionBit == 1 ? (bMono ? 17 : 32) : (bMono ? 9 : 17));
    const std::int64_t nFramesInFile = (nEnd - first.nHeaderOffset) / nFrameLength;
    if (frame.size() < nTag + 8 ||
        (std::memcmp(&frame[nTag], "Xing", 4) != 0 && std::memcmp(&frame[nTag], "Info", 4) != 0))
        return nFramesInFile * nSamplesPerFrame;
    const std::uint32_t nFlags = BigEndian32(&frame[nTag + 4]);
    std::size_t nAt = nTag + 8;
    std::int64_t nFrames = nFramesInFile - 1;
    if ((nFlags & 1) != 0 && nAt + 4 <= frame.size()) {
        nFrames = BigEndian32(&frame[nAt]);
        nAt += 4;
    }
    nAt += (nFlags & 2) != 0 ? 4 : 0;   // the byte count
    nAt += (nFlags & 4) != 0 ? 100 : 0; // the seek table
    nAt += (nFlags & 8) != 0 ? 4 : 0;   // the quality
    std::int64_t nSamples = nFrames * nSamplesPerFrame;
    // The extension: a nine-byte encoder name, twelve bytes of other fields, then the delay and
    // the padding in twelve bits each.
    if (nAt + 24 <= frame.size() && std::isalpha(frame[nAt]) != 0) {
        const unsigned char* p = &frame[nAt + 21];
        const std::int64_t nDelay = (p[0] << 4) | (p[1] >> 4);
        const std::int64_t nPadding = ((p[1] & 0x0F) << 8) | p[2];
        nSamples -= nDelay + nPadding;
    }
    return nSamples;
}

} // namespace

bool IsPlayableMp3(const QString& strPath) {
    struct stat st {};
    const int nFd = OpenPlainFileToRead(strPath, &st, nullptr);
    if (nFd < 0)
        return false;
    const CFdCloser closer(nFd);
    return IsPlayableOpenMp3(nFd, st);
}

bool IsPlayableOpenMp3(int nFd, const struct stat& st) {
    std::optional<Mp3StreamInfo> first;
    std::int64_t nEnd = 0;
    if (CheckOpenMp3(nFd, st, &first, &nEnd).soundness != Mp3Soundness::Whole)
        return false;
    // A free-format stream names no bit rate a pen knows.
    if (!first || first->nBitRate == 0 || first->nSampleRate == 0)
        return false;
    return PlayedSamples(nFd, *first, nEnd) > 0;
}
