/*
 * Checks CopyFileWithProgress on real files in temporary folders: the bytes that arrive, the
 * progress calls, and what a failed copy reports and leaves behind. Sources are filled by Pattern,
 * so misplaced data shows in a byte comparison. Each test makes its own folder, so they can run in
 * any order. Two tests copy to or from something that is no plain file: a full device and a pipe.
 */
#include "platform/FileCopy.h"
#include "support/PipeWatchdog.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The quotient i / 977 shifts the sequence after every 977 bytes; 131 * i alone would repeat every
// 256 bytes, and a chunk written at a wrong multiple of 256 would go unseen. Byte 1 is 131, byte 2
// is 262 & 0xFF = 6, byte 977 is 127988 & 0xFF = 244.
QByteArray Pattern(qsizetype nSize) {
    QByteArray bytes(nSize, Qt::Uninitialized);
    for (qsizetype i = 0; i < nSize; ++i)
        bytes[i] = static_cast<char>((i * 131 + i / 977) & 0xFF);
    return bytes;
}

} // namespace

TEST(FileCopy, CopiesInChunksAndReportsEachOne) {
    QTemporaryDir dir;
    // 2109497 bytes: with chunks of 1 MiB the calls report 1048576, 2097152 and 2109497, the three
    // expected below.
    const QByteArray data = Pattern(2 * 1024 * 1024 + 12345);
    const QString strFrom = dir.filePath(QStringLiteral("book.dab"));
    const QString strTo = dir.filePath(QStringLiteral("001.das"));
    WriteFile(strFrom, data);
    WriteFile(strTo, Pattern(5 * 1024 * 1024)); // a longer old file is replaced, not overlaid

    std::vector<std::pair<std::int64_t, std::int64_t>> calls;
    const Result result = CopyFileWithProgress(
        strFrom, strTo, [&](std::int64_t t, std::int64_t c) { calls.emplace_back(t, c); });
    ASSERT_TRUE(result) << result.strError.toStdString();
    EXPECT_EQ(ReadFile(strTo), data);
    // Stops here on a wrong count, because back() below needs at least one call.
    ASSERT_EQ(calls.size(), 3u);
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].first, data.size());
        if (i > 0) {
            EXPECT_GT(calls[i].second, calls[i - 1].second);
        }
    }
    EXPECT_EQ(calls.back().second, data.size());
}

TEST(FileCopy, EmptyFileCopiesWithoutProgress) {
    QTemporaryDir dir;
    WriteFile(dir.filePath(QStringLiteral("empty")), {});
    int nCalls = 0;
    EXPECT_TRUE(CopyFileWithProgress(dir.filePath(QStringLiteral("empty")),
                                     dir.filePath(QStringLiteral("copy")),
                                     [&](std::int64_t, std::int64_t) { ++nCalls; }));
    EXPECT_EQ(nCalls, 0);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("copy"))));
}

TEST(FileCopy, FailuresAreReportedAndLeaveNoPartialFile) {
    QTemporaryDir dir;
    const QString strSource = dir.filePath(QStringLiteral("src"));
    WriteFile(strSource, Pattern(3000));

    const struct {
        const char* pName;
        QString strFrom;
        QString strTo;
    } cases[] = {
        {"missing source", dir.filePath(QStringLiteral("nothing")),
         dir.filePath(QStringLiteral("t1"))},
        {"source is a folder", dir.path(), dir.filePath(QStringLiteral("t2"))},
        {"target folder missing", strSource, dir.filePath(QStringLiteral("no/t3"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        const Result result = CopyFileWithProgress(c.strFrom, c.strTo);
        EXPECT_FALSE(result);
        EXPECT_FALSE(result.strError.isEmpty());
        EXPECT_FALSE(QFile::exists(c.strTo));
    }
}

TEST(FileCopy, AFullDeviceFailsTheCopy) {
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full here";
    QTemporaryDir dir;
    WriteFile(dir.filePath(QStringLiteral("src")), Pattern(4096));
    const Result result =
        CopyFileWithProgress(dir.filePath(QStringLiteral("src")), QStringLiteral("/dev/full"));
    EXPECT_FALSE(result);
    // Clean-up after a failure may delete a partial plain file only; run as root, removing the
    // device node would succeed.
    EXPECT_TRUE(QFile::exists(QStringLiteral("/dev/full"))) << "a device is never removed";
}

TEST(FileCopy, APipeAsTheSourceFailsAtOnce) {
    QTemporaryDir dir;
    const QString strPipe = dir.filePath(QStringLiteral("00001.mp3"));
    const QString strCopy = dir.filePath(QStringLiteral("copy"));
    ASSERT_TRUE(MakePipe(strPipe));
    Result result;
    // Opening a pipe for reading normally waits for a writer, so the copy has to fail without such
    // a wait.
    EXPECT_FALSE(BlockedOnPipe(strPipe, [&] { result = CopyFileWithProgress(strPipe, strCopy); }));
    EXPECT_FALSE(result);
    EXPECT_FALSE(QFile::exists(strCopy));
}
