/*
 * Exercises three readings of an MP3: the scan for the first Layer III header, the sound row
 * filled with that header's values, and the check that the frames run whole to the end of the
 * file. The scan cases work on bytes in memory through Scan, while the row and soundness cases go
 * through paths on disk, mostly in a temporary folder. Test bytes come largely from Mp3Frames,
 * whose arguments after the size are the header's second, third and fourth bytes, so a table entry
 * can be read against the header's bit layout.
 */
#include "authoring/project/Mp3StreamInfo.h"
#include "authoring/project/SoundRow.h"
#include "support/PipeWatchdog.h"
#include "support/TestFiles.h"
#include "support/ToneMp3.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <random>

namespace {

// QBuffer takes a pointer to a non-const array and reads from it in place, so the copy is declared
// first and outlives the buffer.
std::optional<Mp3StreamInfo> Scan(const QByteArray& bytes) {
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return ScanMp3Stream(buffer);
}

// The order follows the channel mode, the top two bits of the header's fourth byte: 0x64 gives 1,
// "Joint", and 0xC4 gives 3, "Mono". Reordering the list would mislabel rows.
const QStringList kCaptions = {QStringLiteral("Stereo"), QStringLiteral("Joint"),
                               QStringLiteral("Dual"), QStringLiteral("Mono")};

} // namespace

// The second byte 0xFB is 1111 1011: bit 3 is the version bit and the two bits below it, 01, mean
// Layer III. 0xF3 differs only in bit 3, so its version is 0. In the third byte, 0xB6 splits into
// 1011, 01 and 1: 192 kbit/s, 48 kHz, padded. A reserved sample rate, or free format without
// padding, leaves no usable frame length and must give 0 seconds rather than a division by zero.
TEST(Mp3StreamInfo, DecodesTheFirstHeader) {
    const struct {
        const char* pName;
        QByteArray bytes;
        int nOffset, nVersion, nBitRate, nSampleRate, nPadding, nMode;
        std::int64_t nSeconds;
    } cases[] = {
        // 1,000,000 bytes at 128 kbit/s, 44.1 kHz: 2398 frames of 417 bytes, 62 seconds.
        {"MPEG-1 128k 44.1k joint", Mp3Frames(1000000, 0xFB, 0x90, 0x64), 0, 1, 128, 44100, 0, 1,
         62},
        {"MPEG-2 64k 22.05k mono", Mp3Frames(100000, 0xF3, 0x80, 0xC4), 0, 0, 64, 22050, 0, 3, 6},
        {"padding and 48 kHz", Mp3Frames(480000, 0xFB, 0xB6, 0x00), 0, 1, 192, 48000, 1, 0, 21},
        {"reserved sample rate", Mp3Frames(5000, 0xFB, 0x9C, 0x80), 0, 1, 128, 0, 0, 2, 0},
        {"free format, no padding", Mp3Frames(5000, 0xFB, 0x00, 0x00), 0, 1, 0, 44100, 0, 0, 0},
        // Free format with padding: a frame of one byte, so every byte after the header counts.
        {"free format with padding", Mp3Frames(5000, 0xFB, 0x02, 0x00), 0, 1, 0, 44100, 1, 0, 130},
        // The scan does not skip tags: a sync inside an ID3 tag is taken for the header.
        {"sync inside an ID3 tag",
         QByteArray("ID3\x03\x00\x00\x00\x00\x0F\x76", 10) + QByteArray("ab\xFF\xFA\x92\x40", 6) +
             Mp3Frames(2000),
         12, 1, 128, 44100, 1, 1, 0},
        // A lone 0xFF before the real sync is passed over.
        {"0xFF then a low byte", QByteArray("\x00\xFF\x10\xFF", 4) + QByteArray("\xFB\x90\x64", 3),
         3, 1, 128, 44100, 0, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        const auto info = Scan(c.bytes);
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(info->nFileSize, c.bytes.size());
        EXPECT_EQ(info->nHeaderOffset, c.nOffset);
        EXPECT_EQ(info->nVersionBit, c.nVersion);
        EXPECT_EQ(info->nLayerCode, 1);
        EXPECT_EQ(info->nBitRate, c.nBitRate);
        EXPECT_EQ(info->nSampleRate, c.nSampleRate);
        EXPECT_EQ(info->nPadding, c.nPadding);
        EXPECT_EQ(info->nChannelMode, c.nMode);
        EXPECT_EQ(info->nSeconds, c.nSeconds);
    }
}

// The first sync decides: after FF FF, whose layer bits 11 mean Layer I, good Layer III frames
// follow, and still nothing is returned. 0xFD has the layer bits 10, Layer II. 0xE3 lacks the
// twelfth sync bit. A header counts only when all four of its bytes are there.
TEST(Mp3StreamInfo, OtherLayersAndNoHeaderGiveNothing) {
    const struct {
        const char* pName;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"text", QByteArray("not an mp3 at all\n")},
        {"FF FF is Layer I", QByteArray("\xFF\xFF\x90\x64", 4) + Mp3Frames(100)},
        {"Layer II", Mp3Frames(1000, 0xFD)},
        {"MPEG-2.5 sync is not accepted", QByteArray("\xFF\xE3\x90\x64", 4)},
        {"header cut after its second byte", QByteArray("\x00\xFF\xFB", 3)},
        {"header cut after its third byte", QByteArray("\xFF\xFB\x90", 3)},
        {"ends with 0xFF", QByteArray("\x01\x02\xFF", 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        EXPECT_FALSE(Scan(c.bytes).has_value());
    }
}

// The frequency column shows kilohertz with one decimal, so 22050 Hz rounds to "22.1".
TEST(Mp3StreamInfo, FillsTheRowFromRealEncoderOutput) {
    const struct {
        const char* pFile;
        const char* pRate;
        const char* pFreq;
        const char* pMode;
    } cases[] = {
        {"mp3/cbr128-44k-joint.mp3", "128", "44.1", "Joint"},
        {"mp3/mpeg2-22k-64-mono.mp3", "64", "22.1", "Mono"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pFile);
        SoundRow row;
        const QString strPath = TestDataPath(QString::fromLatin1(c.pFile));
        // The return value is the length in whole seconds, so 0 here means a sound shorter than a
        // second. A file without a header returns 0 too; only the filled columns tell the two
        // apart.
        EXPECT_EQ(ReadMp3StreamInfo(kCaptions, row, strPath), 0);
        EXPECT_EQ(row.strColumns[SoundRow::kBitRate], QString::fromLatin1(c.pRate));
        EXPECT_EQ(row.strColumns[SoundRow::kSampleRate], QString::fromLatin1(c.pFreq));
        EXPECT_EQ(row.strColumns[SoundRow::kChannel], QString::fromLatin1(c.pMode));
        EXPECT_EQ(row.strColumns[SoundRow::kTime], QStringLiteral("00:00"));
        EXPECT_TRUE(row.strColumns[SoundRow::kSize].endsWith(QStringLiteral(" KB")));
    }
}

TEST(Mp3StreamInfo, RowStaysEmptyForFilesWithoutLayerThree) {
    QTemporaryDir dir;
    const QString strLayer2 = dir.filePath(QStringLiteral("00001.mp3"));
    ASSERT_TRUE(WriteTestFile(strLayer2, Mp3Frames(4000, 0xFD)));
    for (const QString& strPath :
         {strLayer2, dir.filePath(QStringLiteral("missing.mp3")), dir.path()}) {
        SCOPED_TRACE(strPath.toStdString());
        // A fresh row for each path, so that a column filled for one cannot hide behind another.
        SoundRow row;
        EXPECT_EQ(ReadMp3StreamInfo(kCaptions, row, strPath), 0);
        for (const QString& strColumn : row.strColumns)
            EXPECT_TRUE(strColumn.isEmpty());
    }
    // A long file: 62 seconds shows as "01:02".
    const QString strLong = dir.filePath(QStringLiteral("00002.mp3"));
    ASSERT_TRUE(WriteTestFile(strLong, Mp3Frames(1000000)));
    SoundRow row;
    EXPECT_EQ(ReadMp3StreamInfo(kCaptions, row, strLong), 62);
    EXPECT_EQ(row.strColumns[SoundRow::kTime], QStringLiteral("01:02"));
    // 1,000,000 / 1024 = 976.5625, shown with two decimals.
    EXPECT_EQ(row.strColumns[SoundRow::kSize], QStringLiteral("976.56 KB"));
}

TEST(Mp3StreamInfo, RandomInputNeverBreaksTheScan) {
    // Mutations of a valid start: whatever comes out, the offset lies inside the data.
    std::mt19937 random(20261216);
    const QByteArray base = Mp3Frames(64) + QByteArray("\xFF\xFB\x90\x64", 4) + Mp3Frames(64);
    for (int i = 0; i < 5000; ++i) {
        QByteArray bytes = base;
        const int nChanges = 1 + static_cast<int>(random() % 8);
        for (int k = 0; k < nChanges; ++k)
            bytes[static_cast<qsizetype>(random() % bytes.size())] = static_cast<char>(random());
        // The + 1 lets the length be anything from 0 up to the full size, so empty and uncut
        // inputs both occur.
        bytes.truncate(static_cast<qsizetype>(random() % (bytes.size() + 1)));
        const auto info = Scan(bytes);
        if (info) {
            ASSERT_GE(info->nHeaderOffset, 0);
            // All four header bytes must lie inside the data, not just the first.
            ASSERT_LE(info->nHeaderOffset + 4, bytes.size());
            ASSERT_GE(info->nSeconds, 0);
        }
    }
}

TEST(Mp3StreamInfo, TheSearchForTheFirstFrameStopsAMebibyteAfterTheTag) {
    // A file without a frame sync is not read to its end: the first header must start within
    // 1 MiB after the ID3v2 tag (its ten-byte header, its size and a footer when flagged).
    constexpr qsizetype kBound = 1024 * 1024;
    // Tag sizes hold seven bits a byte: 10 00 is 16 * 128 = 2048, the number of 'T' bytes that
    // follow.
    const QByteArray tag =
        QByteArray("ID3\x04\x00\x00\x00\x00\x10\x00", 10) + QByteArray(2048, 'T');
    // The flag byte 0x10 announces a footer, which the size 01 00 = 128 leaves out: the tag takes
    // 10 + 128 + 10 = 148 bytes.
    const QByteArray tagWithFooter = QByteArray("ID3\x04\x00\x10\x00\x00\x01\x00", 10) +
                                     QByteArray(128, 'T') +
                                     QByteArray("3DI\x04\x00\x10\x00\x00\x01\x00", 10);
    const struct {
        const char* pName;
        QByteArray tag;
    } cases[] = {
        {"no tag", QByteArray()}, {"ID3v2 tag", tag}, {"ID3v2 tag with footer", tagWithFooter}};
    for (const auto& c : cases) {
        // The two sides of the limit: a header 1,048,575 bytes after the tag is found, one byte
        // further on it is not. The zeros in the gap hold no 0xFF that could pass for a sync.
        for (const qsizetype nGap : {kBound - 1, kBound}) {
            SCOPED_TRACE(std::string(c.pName) + ", gap " + std::to_string(nGap));
            const QByteArray bytes = c.tag + QByteArray(nGap, '\0') + Mp3Frames(4000);
            const auto info = Scan(bytes);
            EXPECT_EQ(info.has_value(), nGap < kBound);
            if (info) {
                EXPECT_EQ(info->nHeaderOffset, c.tag.size() + nGap);
            }
        }
    }
}

TEST(Mp3StreamInfo, APipeNamedLikeASoundHasNoInformation) {
    QTemporaryDir dir;
    const QString strPipe = dir.filePath(QStringLiteral("00001.mp3"));
    ASSERT_TRUE(MakePipe(strPipe));
    SoundRow row;
    // Opening a pipe for reading waits until someone writes to it, so a plain open would hang
    // here.
    EXPECT_FALSE(
        BlockedOnPipe(strPipe, [&] { EXPECT_EQ(ReadMp3StreamInfo(kCaptions, row, strPipe), 0); }));
    EXPECT_TRUE(row.strColumns[SoundRow::kSize].isEmpty());
}

TEST(Mp3StreamInfo, AWholeSoundRunsItsFramesToTheEndWhateverTagsFollowThem) {
    QTemporaryDir dir;
    const QString strTone = dir.filePath(QStringLiteral("tone.mp3"));
    MakeToneMp3(strTone);
    const QByteArray tone = ReadTestFile(strTone);
    ASSERT_GT(tone.size(), 4000);
    QByteArray id3v1(128, '\0');
    id3v1.replace(0, 3, "TAG");
    // An APE tag of 32 + 40 bytes with its header: the footer's size counts items and footer.
    QByteArray apeHeader(32, '\0');
    apeHeader.replace(0, 8, "APETAGEX");
    QByteArray ape = apeHeader + QByteArray(40, 'i') + apeHeader;
    // The footer starts at byte 72 of the 104, and its size field lies 12 bytes in: 40 bytes of
    // items + 32 of footer = 72.
    PutU32(ape, ape.size() - 32 + 12, 72);
    // The top flag bit says that a header stands before the items. The size does not count it, so
    // the tag's start lies 32 bytes further back.
    PutU32(ape, ape.size() - 32 + 20, 0x80000000u);
    // In "cut, then a tag" the 128 tag bytes outnumber the 50 missing ones: a check that took them
    // for audio would find the last frame complete. A header with no frame data behind it is
    // Truncated, not NoFrame.
    const struct {
        const char* pName;
        QByteArray bytes;
        Mp3Soundness expected;
    } cases[] = {
        {"lame's own", tone, Mp3Soundness::Whole},
        {"ID3v1 after", tone + id3v1, Mp3Soundness::Whole},
        {"APE and ID3v1 after", tone + ape + id3v1, Mp3Soundness::Whole},
        {"cut in the last frame", tone.chopped(50), Mp3Soundness::Truncated},
        {"cut, then a tag", tone.chopped(50) + id3v1, Mp3Soundness::Truncated},
        {"the first header alone", tone.left(tone.indexOf("\xFF\xFB") + 4),
         Mp3Soundness::Truncated},
        {"no frame", QByteArray(5000, 'x'), Mp3Soundness::NoFrame},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        const QString strPath = dir.filePath(QStringLiteral("case.mp3"));
        ASSERT_TRUE(WriteTestFile(strPath, c.bytes));
        const Mp3FileCheck check = CheckMp3File(strPath);
        EXPECT_EQ(check.soundness, c.expected);
        // The size is that of the whole file, with the tags after the frames counted in.
        EXPECT_EQ(check.nSize, static_cast<std::uint64_t>(c.bytes.size()));
    }
    const Mp3FileCheck folder = CheckMp3File(dir.path());
    EXPECT_EQ(folder.soundness, Mp3Soundness::NotPlain);
    EXPECT_FALSE(folder.strReason.isEmpty());
}
