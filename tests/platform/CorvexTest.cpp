/*
 * Checks the Corvex helpers for size and date texts, random numbers, files and folders, program
 * and temporary paths, and free space. Files are made in a QTemporaryDir, which is removed when
 * the test ends; only the check of the temporary folder works on the program's own. The random
 * seed and the fixed date stay set from call to call, so the tests that set them also reset them
 * at their end.
 */
#include "platform/Corvex.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>
#include <vector>

namespace {} // namespace

TEST(Corvex, SizeTextPicksTheUnitAndRounds) {
    // The unit is picked before rounding: 1048575 bytes are below 1 MB and so stay in KB, although
    // 1023.999 then rounds to 1024.00. MB is the largest unit, so 5368709120 bytes read 5120.00
    // MB.
    const struct {
        std::uint64_t nBytes;
        const char* pText;
    } cases[] = {
        {0, "0 Byte"},        {1023, "1023 Byte"},           {1024, "1.00 KB"},
        {1536, "1.50 KB"},    {1048575, "1024.00 KB"},       {1048576, "1.00 MB"},
        {3145728, "3.00 MB"}, {5368709120ull, "5120.00 MB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nBytes);
        EXPECT_EQ(Corvex::GetSizeFromInt(c.nBytes), QString::fromLatin1(c.pText));
    }
}

// Every size rounds as printf's "%.2f" rounds the quotient, ties to the even digit included
// (1,152 bytes are 1.125 KB: "1.12 KB").
TEST(Corvex, SizeTextRoundsAsPrintfDoes) {
    // This has no branch for plain bytes, so the sizes compared must start at 1024.
    auto printed = [](std::uint64_t nBytes) {
        char text[64];
        if (nBytes >= 1048576)
            std::snprintf(text, sizeof text, "%.2f MB", static_cast<double>(nBytes) / 1048576.0);
        else
            std::snprintf(text, sizeof text, "%.2f KB", static_cast<double>(nBytes) / 1024.0);
        return QString::fromLatin1(text);
    };
    std::vector<std::uint64_t> sizes;
    // The decimals depend on the remainder by 1024, and this range goes through all of those
    // remainders 63 times.
    for (std::uint64_t n = 1024; n < 1024 * 64; ++n)
        sizes.push_back(n);
    // Starts 4096 bytes below the change from KB to MB and then covers every remainder of a whole
    // MB twice.
    for (std::uint64_t n = 1048576 - 4096; n < 1048576 * 3; n += 1)
        sizes.push_back(n);
    for (std::uint64_t n :
         {1048576ull * 1000 + 5242, 1048576ull * 4095 + 1048575, 5368709120ull + 5 * 10486})
        sizes.push_back(n);
    int nWrong = 0;
    for (std::uint64_t n : sizes) {
        // The count goes up only on a mismatch, and the first five are printed. The rest are just
        // counted, so a general error does not flood the output.
        if (Corvex::GetSizeFromInt(n) != printed(n) && ++nWrong <= 5)
            ADD_FAILURE() << n << ": " << Corvex::GetSizeFromInt(n).toStdString() << " against "
                          << printed(n).toStdString();
    }
    EXPECT_EQ(nWrong, 0);
}

TEST(Corvex, RangedRandomStaysInRangeAndRepeatsWithASeed) {
    // With a fixed seed the draws are the same on each run, so whether both ends of the range turn
    // up is not left to chance.
    Corvex::SeedRandom(42);
    std::vector<int> first;
    bool bSawLow = false, bSawHigh = false;
    for (int i = 0; i < 5000; ++i) {
        const int n = Corvex::GetRangedRand(1, 254);
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 254);
        bSawLow |= n == 1;
        bSawHigh |= n == 254;
        if (i < 16)
            first.push_back(n);
    }
    EXPECT_TRUE(bSawLow && bSawHigh);
    // The same seed must bring back the first 16 draws in the same order.
    Corvex::SeedRandom(42);
    for (int n : first)
        EXPECT_EQ(Corvex::GetRangedRand(1, 254), n);
    Corvex::SeedRandom(std::nullopt);
}

TEST(Corvex, DateTimeTextHasTheFixedLayout) {
    static const QRegularExpression layout(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$"));
    EXPECT_TRUE(layout.match(Corvex::GetDateTimeString()).hasMatch());
    Corvex::SetFixedDateTimeString(QStringLiteral("2020-01-02 03:04:05"));
    EXPECT_EQ(Corvex::GetDateTimeString(), QStringLiteral("2020-01-02 03:04:05"));
    // An empty text ends the fixed date and brings back the clock.
    Corvex::SetFixedDateTimeString({});
    EXPECT_NE(Corvex::GetDateTimeString(), QStringLiteral("2020-01-02 03:04:05"));
}

TEST(Corvex, ExistenceChecksTellFilesFromFolders) {
    QTemporaryDir dir;
    const QString strFile = dir.filePath(QStringLiteral("a.mp3"));
    WriteFile(strFile, "x");
    const QString strFolder = dir.path();
    const QString strMissing = dir.filePath(QStringLiteral("missing"));

    // The result is a number, of which only zero or not zero is promised here.
    EXPECT_NE(Corvex::CheckFileExist(strFile), 0);
    EXPECT_EQ(Corvex::CheckFileExist(strFolder), 0);
    EXPECT_EQ(Corvex::CheckFileExist(strMissing), 0);
    EXPECT_EQ(Corvex::CheckFileExist(QString()), 0);

    EXPECT_NE(Corvex::CheckDirectoryExist(strFolder), 0);
    EXPECT_EQ(Corvex::CheckDirectoryExist(strFile), 0);
    EXPECT_EQ(Corvex::CheckDirectoryExist(strMissing), 0);

    EXPECT_NE(Corvex::CheckPathOrFileExists(strFile), 0);
    // A slash at the end of a folder does no harm.
    EXPECT_NE(Corvex::CheckPathOrFileExists(strFolder + u'/'), 0);
    EXPECT_EQ(Corvex::CheckPathOrFileExists(strMissing), 0);
}

TEST(Corvex, FolderFileAndRenameOperations) {
    QTemporaryDir dir;
    const QString strSub = dir.filePath(QStringLiteral("B"));
    EXPECT_TRUE(Corvex::CreateDirectoryW(strSub));
    EXPECT_FALSE(Corvex::CreateDirectoryW(strSub)) << "an existing folder is a failure";
    EXPECT_FALSE(Corvex::CreateDirectoryW(dir.filePath(QStringLiteral("x/y/z"))))
        << "only one level is made";

    const QString strFrom = dir.filePath(QStringLiteral("from.tmp"));
    const QString strTo = dir.filePath(QStringLiteral("001.das"));
    WriteFile(strFrom, "new");
    // The target exists and is longer than the source, so reading back just "new" shows that it
    // was replaced as a whole.
    WriteFile(strTo, "old book");
    EXPECT_TRUE(Corvex::RenameFile(strFrom, strTo));
    EXPECT_EQ(ReadFile(strTo), QByteArray("new"));
    EXPECT_FALSE(QFile::exists(strFrom));
    EXPECT_FALSE(Corvex::RenameFile(strFrom, strTo)) << "the source is gone";

    EXPECT_FALSE(Corvex::DeleteFileW(strSub)) << "a folder is not a file";
    EXPECT_TRUE(Corvex::DeleteFileW(strTo));
    EXPECT_FALSE(Corvex::DeleteFileW(strTo));
}

TEST(Corvex, ProgramPathsEndWithASlash) {
    // This holds only while the test program is called platform_tests.
    EXPECT_TRUE(Corvex::GetAppFileName().endsWith(QStringLiteral("/platform_tests")));
    // The + 1 keeps the slash: "/a/platform_tests" gives "/a/".
    EXPECT_EQ(Corvex::GetAppFilePath(),
              Corvex::GetAppFileName().left(Corvex::GetAppFileName().lastIndexOf(u'/') + 1));
}

TEST(Corvex, TemporaryFolderIsPrivateAndStable) {
    const QString strTemp = Corvex::GetAppTempPath();
    ASSERT_TRUE(strTemp.endsWith(u'/'));
    EXPECT_NE(strTemp, QDir::tempPath() + u'/');
    struct stat st {};
    // lstat does not follow a link, so a link in place of the folder would fail the check below.
    // The slash has to come off first, because with it the link would be followed.
    ASSERT_EQ(lstat(QFile::encodeName(strTemp.chopped(1)).constData(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // The mask leaves only the permission bits; 0700 gives the owner all rights and everyone else
    // none.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(Corvex::GetAppTempPath(), strTemp);

    // Someone loosened the folder's rights: they are tightened again.
    chmod(QFile::encodeName(strTemp.chopped(1)).constData(), 0755);
    // Asking for the path is what repairs the rights, and the path stays the same.
    EXPECT_EQ(Corvex::GetAppTempPath(), strTemp);
    ASSERT_EQ(lstat(QFile::encodeName(strTemp.chopped(1)).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(Corvex, FreeSpaceOfAVolume) {
    QTemporaryDir dir;
    const std::uint64_t nFree = Corvex::GetMyRemainDiskFreeSpace(dir.path() + u'/');
    EXPECT_GT(nFree, 0u);
    // The second argument is a unit: the result is a multiple of it.
    const std::uint64_t nWhole = Corvex::GetMyRemainDiskFreeSpace(dir.path() + u'/', 1048576);
    EXPECT_EQ(nWhole % 1048576, 0u);
    // Other programs may free space between the two calls, hence the margin of one unit.
    EXPECT_LE(nWhole, nFree + 1048576);
    // A folder that does not exist gives 0, which a caller cannot tell from a full volume.
    EXPECT_EQ(Corvex::GetMyRemainDiskFreeSpace(dir.filePath(QStringLiteral("no/such/pen/"))), 0u);
}
