/*
 * Exercises the functions behind the list of projects: where projects are kept by default, how a
 * size is written, how much a folder holds and which folders a location has. Each test builds its
 * files in its own QTemporaryDir and compares the returned values with fixed ones, so the tests
 * share no files. The location test also changes the environment of the whole process and puts the
 * saved values back at its end.
 */
#include "authoring/project/ProjectList.h"
#include "support/TestFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <limits>

TEST(ProjectListTest, DefaultLocationIsBesideTheProgramUnlessItCannotBeMade) {
    QTemporaryDir dir;
    const QString strHome = dir.path() + QStringLiteral("/home");
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(strHome));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(strHome + QStringLiteral("/.config")));
    // The expected fallback lies under the temporary HOME set above, so the folder made by the
    // call stays out of the real home and goes away with dir.
    const QString strDocuments = strHome + QStringLiteral("/Documents/SmartData/");

    // A program folder that is a file's name stands for one nobody may write to (root included).
    ASSERT_TRUE(WriteTestFile(dir.path() + QStringLiteral("/file"), "x"));
    // Only the third case names this file. The Language.ini paths of the other two are never
    // written, so those cases run without an installed location.
    ASSERT_TRUE(WriteTestFile(dir.path() + QStringLiteral("/installed.ini"),
                              "[Install]\r\nLexmora=/srv/books/\r\n"));
    const struct {
        const char* pProgramFolder;
        const char* pLanguageIni;
        QString strExpected;
    } cases[] = {
        {"/bin/", "/bin/Language.ini", dir.path() + QStringLiteral("/bin/SmartData/")},
        {"/file/", "/file/Language.ini", strDocuments},
        {"/file/", "/installed.ini", QStringLiteral("/srv/books/")},
    };
    // The first case needs an existing program folder. SmartData itself is left out, because the
    // call has to make it.
    ASSERT_TRUE(QDir().mkpath(dir.path() + QStringLiteral("/bin")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pProgramFolder);
        const QString strLocation =
            DefaultProjectLocation(dir.path() + QLatin1String(c.pProgramFolder),
                                   dir.path() + QLatin1String(c.pLanguageIni));
        EXPECT_EQ(strLocation.toStdString(), c.strExpected.toStdString());
        // Both locations under dir must exist after the call although the test never made them.
        // The /srv/books/ path is compared as text only, since it lies outside the temporary
        // folder.
        if (!c.strExpected.startsWith(QStringLiteral("/srv"))) {
            EXPECT_TRUE(QFileInfo(strLocation).isDir());
        }
    }
    qputenv("HOME", oldHome);
    qputenv("XDG_CONFIG_HOME", oldConfig);
}

// The unit follows from the byte count before rounding: 1048575 is below 1048576, so it stays in
// KB, and 1023.999 rounds to 1024.00. Zero has its own text, plain bytes have no decimals, and GB
// takes whatever is larger.
TEST(ProjectListTest, FormatProjectSizeUsesTheLargestFittingUnit) {
    const struct {
        std::uint64_t nBytes;
        const char* pExpected;
    } cases[] = {
        {0, "----"},
        {1, "1 Byte"},
        {1023, "1023 Byte"},
        {1024, "1.00 KB"},
        {1536, "1.50 KB"},
        {1048575, "1024.00 KB"}, // just under a megabyte, rounded in the last digit
        {1048576, "1.00 MB"},
        {5 * 1048576 + 262144, "5.25 MB"},
        {(std::uint64_t{1} << 30) - 1, "1024.00 MB"},
        {std::uint64_t{1} << 30, "1.00 GB"},
        {(std::uint64_t{11} << 30) / 2, "5.50 GB"},
        {std::uint64_t{3} << 40, "3072.00 GB"}, // no larger unit
        {std::numeric_limits<std::uint64_t>::max(), "17179869184.00 GB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nBytes);
        EXPECT_EQ(FormatProjectSize(c.nBytes), QString::fromLatin1(c.pExpected));
    }
}

// The sum is 100 + 2000 + 3000 + 7 = 5107, so subfolders at any depth and hidden files count. A
// trailing slash changes nothing, and a missing folder gives 0 just like an empty one.
TEST(ProjectListTest, GetFolderSizeAddsAllFilesBelow) {
    QTemporaryDir dir;
    const QString strRoot = dir.path() + QStringLiteral("/Book");
    ASSERT_TRUE(WriteTestFile(strRoot + QStringLiteral("/Book.lmp"), QByteArray(100, 'a')));
    ASSERT_TRUE(WriteTestFile(strRoot + QStringLiteral("/00001.mp3"), QByteArray(2000, 'b')));
    ASSERT_TRUE(WriteTestFile(strRoot + QStringLiteral("/B/00002.mp3"), QByteArray(3000, 'c')));
    ASSERT_TRUE(WriteTestFile(strRoot + QStringLiteral("/B/deep/er/.hidden"), QByteArray(7, 'd')));
    ASSERT_TRUE(QDir().mkpath(strRoot + QStringLiteral("/empty")));
    EXPECT_EQ(GetFolderSize(strRoot), 5107u);
    EXPECT_EQ(GetFolderSize(strRoot + u'/'), 5107u);
    EXPECT_EQ(GetFolderSize(strRoot + QStringLiteral("/empty")), 0u);
    EXPECT_EQ(GetFolderSize(dir.path() + QStringLiteral("/missing")), 0u);
}

TEST(ProjectListTest, GetFolderSizeDoesNotFollowLinks) {
    QTemporaryDir dir;
    const QString strRoot = dir.path() + QStringLiteral("/Book");
    const QString strOutside = dir.path() + QStringLiteral("/big.bin");
    ASSERT_TRUE(WriteTestFile(strRoot + QStringLiteral("/a/00001.mp3"), QByteArray(10, 'a')));
    ASSERT_TRUE(WriteTestFile(strOutside, QByteArray(100000, 'b')));
    // A loop back to the top, a loop to the parent, a link to a file outside, a dangling link.
    ASSERT_TRUE(QFile::link(strRoot, strRoot + QStringLiteral("/a/loop")));
    // A relative target is resolved from the link's own folder, so ".." in Book/a leads back to
    // Book.
    ASSERT_TRUE(QFile::link(QStringLiteral(".."), strRoot + QStringLiteral("/a/up")));
    ASSERT_TRUE(QFile::link(strOutside, strRoot + QStringLiteral("/big.bin")));
    ASSERT_TRUE(
        QFile::link(dir.path() + QStringLiteral("/gone"), strRoot + QStringLiteral("/gone")));
    // Only the 10 bytes of a/00001.mp3 count. Following big.bin would add 100000, and following
    // either loop would meet the same sound again.
    EXPECT_EQ(GetFolderSize(strRoot), 10u);
}

// Letter case plays no part in the order: Alpha, beta, Gamma reversed gives Gamma, beta, Alpha. By
// character code the reversed list would start with beta.
TEST(ProjectListTest, ListProjectFoldersReversesTheFoldersByName) {
    QTemporaryDir dir;
    const QString strLocation = dir.path() + u'/';
    ASSERT_TRUE(
        WriteTestFile(strLocation + QStringLiteral("beta/Beta.Lmp"), QByteArray(2048, 'x')));
    ASSERT_TRUE(WriteTestFile(strLocation + QStringLiteral("beta/a.lmp"), QByteArray(1, 'x')));
    ASSERT_TRUE(WriteTestFile(strLocation + QStringLiteral("Alpha/readme.txt"), "x"));
    ASSERT_TRUE(QDir().mkpath(strLocation + QStringLiteral("Gamma/x.lmp")));  // a folder, no file
    ASSERT_TRUE(WriteTestFile(strLocation + QStringLiteral("top.lmp"), "x")); // no folder
    const QDateTime first(QDate(2020, 1, 2), QTime(3, 4, 5));
    const QDateTime second(QDate(2022, 6, 7), QTime(8, 9, 10));
    {
        // setFileTime needs an open file. ReadWrite keeps the content, and both files close at the
        // end of this block, before the folder is listed.
        QFile a(strLocation + QStringLiteral("beta/a.lmp"));
        ASSERT_TRUE(a.open(QIODevice::ReadWrite));
        ASSERT_TRUE(a.setFileTime(first, QFileDevice::FileModificationTime));
        QFile b(strLocation + QStringLiteral("beta/Beta.Lmp"));
        ASSERT_TRUE(b.open(QIODevice::ReadWrite));
        ASSERT_TRUE(b.setFileTime(second, QFileDevice::FileModificationTime));
    }

    // The second argument is the time text for a folder without a project file, as the Gamma row
    // shows.
    const QList<ProjectListRow> rows = ListProjectFolders(strLocation, QStringLiteral("none"));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].strName, QStringLiteral("Gamma"));
    EXPECT_FALSE(rows[0].bIsProject);
    EXPECT_EQ(rows[0].strSize, QStringLiteral("----"));
    EXPECT_EQ(rows[0].strTime, QStringLiteral("none"));
    EXPECT_EQ(rows[1].strName, QStringLiteral("beta"));
    EXPECT_TRUE(rows[1].bIsProject);
    EXPECT_EQ(rows[1].strSize, QStringLiteral("2.00 KB"));
    // The first project file by name gives the time.
    EXPECT_EQ(rows[1].strTime, QStringLiteral("2020-01-02 03:04:05"));
    EXPECT_EQ(rows[2].strName, QStringLiteral("Alpha"));
    EXPECT_FALSE(rows[2].bIsProject);

    EXPECT_TRUE(ListProjectFolders(dir.path() + QStringLiteral("/missing/"), {}).isEmpty());
}
