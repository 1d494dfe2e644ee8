// The steps both installs share to put a book file on a pen.
#include "pen/BookTemporary.h"
#include "support/MountHelpers.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/mount.h>

// A copy that runs out of room says so, and leaves nothing behind.
TEST(BookTemporary, ACopyThatRunsOutOfRoomSaysSoAndGoes) {
    QTemporaryDir dir;
    const QString strPen = dir.filePath(QStringLiteral("pen"));
    ASSERT_TRUE(QDir().mkpath(strPen));
    if (!MountTmpfs(strPen, "64k"))
        GTEST_SKIP();
    const CMountGuard unmount(strPen);
    const QString strBook = dir.filePath(QStringLiteral("book.dcb"));
    ASSERT_TRUE(WriteTestFile(strBook, PatternBytes(256 * 1024, 1)));
    {
        CBookTemporary temporary;
        ASSERT_TRUE(temporary.Create(strPen + QStringLiteral("/001.dcs"), QStringLiteral(".tmp")));
        EXPECT_TRUE(QFile::exists(temporary.Path()));
        const Result copied = temporary.CopyFrom(strBook, {});
        EXPECT_FALSE(copied);
        EXPECT_EQ(copied.strError, QStringLiteral("The pen has no room left."));
    }
    EXPECT_TRUE(QDir(strPen).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System |
                                     QDir::NoDotAndDotDot));
}

// Where a book finds room: beside the old one, in its place, nowhere, or (the old book being
// the very file to install) only where it would remove itself.
TEST(BookTemporary, FindBookRoom) {
    QTemporaryDir dir;
    const QString strOld = dir.filePath(QStringLiteral("001.dcs"));
    const QString strOther = dir.filePath(QStringLiteral("other.dcb"));
    ASSERT_TRUE(WriteTestFile(strOld, QByteArray(1000, 'o')));
    ASSERT_TRUE(WriteTestFile(strOther, QByteArray(1000, 'n')));
    const struct {
        const char* pName;
        QString strSource;
        std::uint64_t nFree;
        bool bReplacing;
        BookRoom room;
    } cases[] = {
        {"fits beside", strOther, 1000, true, BookRoom::Beside},
        {"fits beside itself", strOld, 1000, true, BookRoom::Beside},
        {"fits in the old place", strOther, 500, true, BookRoom::OldPlace},
        {"nothing to replace", strOther, 500, false, BookRoom::None},
        {"just in the old place", strOther, 0, true, BookRoom::OldPlace},
        {"only where it would remove itself", strOld, 500, true, BookRoom::SourceOnly},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        EXPECT_EQ(FindBookRoom(c.strSource, 1000, c.nFree, strOld, c.bReplacing), c.room);
    }
    EXPECT_EQ(FindBookRoom(strOther, 1001, 0, strOld, true), BookRoom::None);
}
