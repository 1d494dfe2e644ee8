#include "authoring/project/Mp3StreamInfo.h"

#include "authoring/project/SoundRow.h"
#include "authoring/project/TextHelpers.h"
#include "platform/SafeFile.h"

#include <QFile>

namespace {

constexpr int kBitRates[2][16] = {
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},     // MPEG-2
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0}, // MPEG-1
};
constexpr int kSampleRates[2][4] = {{22050, 24000, 16000, 0}, {44100, 48000, 32000, 0}};

// Real files put their first frame right after the tag, or after a little padding or junk; a file
// without any frame sync would otherwise be read to its end, however large it is.
constexpr std::int64_t kSyncSearchLimit = 1024 * 1024;

// Where an ID3v2 tag at the stream's start ends (its header, its size and a footer when flagged);
// 0 without a tag. The size is four bytes of seven bits each.
std::int64_t Id3v2TagEnd(QIODevice& device) {
    const QByteArray header = device.read(10);
    if (header.size() < 10 || !header.startsWith("ID3"))
        return 0;
    std::int64_t nSize = 0;
    for (int i = 6; i < 10; ++i)
        nSize = (nSize << 7) | (static_cast<unsigned char>(header[i]) & 0x7F);
    const bool bFooter = (static_cast<unsigned char>(header[5]) & 0x10) != 0;
    return 10 + nSize + (bFooter ? 10 : 0);
}

// Reads a device a buffer at a time, handing out single bytes. The first read is small: the
// header of an ordinary MP3 sits in its first bytes, and a reload reads thousands of files.
class CByteReader {
public:
    explicit CByteReader(QIODevice& device) : m_device(device) {}
    int Next() {
        if (m_nPos == m_nFilled) {
            m_nFilled = m_device.read(m_buffer, m_nConsumed == 0 ? 4096 : qint64(sizeof m_buffer));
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
    QIODevice& m_device;
    char m_buffer[64 * 1024];
    qint64 m_nFilled = 0;
    qint64 m_nPos = 0;
    std::int64_t m_nConsumed = 0;
};

} // namespace

std::optional<Mp3StreamInfo> ScanMp3Stream(QIODevice& device) {
    Mp3StreamInfo info;
    info.nFileSize = device.size();
    if (!device.seek(0))
        return std::nullopt;

    const std::int64_t nLimit = Id3v2TagEnd(device) + kSyncSearchLimit;
    if (!device.seek(0))
        return std::nullopt;
    CByteReader reader(device);
    int nByte1 = -1;
    for (int nByte = reader.Next(); nByte >= 0 && reader.Consumed() <= nLimit; nByte = reader.Next()) {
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
        if (nFrameLength > 0)
            info.nSeconds = (info.nFileSize - info.nHeaderOffset) / nFrameLength * 26 / 1000;
    }
    return info;
}

std::optional<Mp3StreamInfo> ReadMp3Header(const QString& strPath) {
    QFile file;
    if (!OpenPlainFile(file, strPath, QIODevice::ReadOnly | QIODevice::Unbuffered))
        return std::nullopt;
    return ScanMp3Stream(file);
}

std::int64_t ReadMp3StreamInfo(const QStringList& strCaptions, SoundRow& row,
                               const QString& strPath) {
    const std::optional<Mp3StreamInfo> info = ReadMp3Header(strPath);
    if (!info)
        return 0;
    row.strColumns[SoundRow::kSize] = FormatSizeText(static_cast<std::uint64_t>(info->nFileSize));
    row.strColumns[SoundRow::kBitRate] = QString::number(info->nBitRate);
    row.strColumns[SoundRow::kSampleRate] = QString::asprintf("%.1f", info->nSampleRate / 1000.0);
    row.strColumns[SoundRow::kChannel] = strCaptions.value(info->nChannelMode);
    row.strColumns[SoundRow::kTime] = FormatTimeText(static_cast<std::uint64_t>(info->nSeconds));
    return info->nSeconds;
}
