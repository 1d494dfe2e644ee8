// Books moved as whole files: from a file or another pen onto a pen, and off a pen as a backup.
#include "pen/BookTransfer.h"
#include "pen/BookLayout.h"
#include "pen/PenBookList.h"
#include "platform/Corvex.h"
#include "support/BookFixtures.h"
#include "support/MountHelpers.h"
#include "support/PackageFixture.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kPenA = QStringLiteral("AAAA1111");
const QString kPenB = QStringLiteral("BBBB22222222");

class BookTransferTest : public ::testing::Test {
protected:
    QString Path(const QString& strName) const { return m_dir.path() + u'/' + strName; }
    static QString Custom(const QString& strRoot, const QString& strName) {
        return strRoot + QStringLiteral("USER/CUSTOM/") + strName;
    }

    void SetUp() override {
        const Result built = MakeTestPackage(Path(QStringLiteral("Project/")),
                                             Path(QStringLiteral("book.dab")), 20000);
        ASSERT_TRUE(built) << built.strError.toStdString();
        ASSERT_TRUE(MakeTestBook(Path(QStringLiteral("book.dcb")), 4, 100));
    }

    // A pen on a tmpfs of its own, so that its room is the pen's; false: mounting is not allowed
    // here.
    bool MountPen(const QString& strName, const QString& strCheck, const char* pSize = "1m") {
        const QString strRoot = Path(strName);
        EXPECT_TRUE(QDir().mkpath(strRoot));
        if (!MountTmpfs(strRoot, pSize))
            return false;
        m_mounts.emplace_back(std::make_unique<CMountGuard>(strRoot));
        EXPECT_TRUE(MakeTestPen(strRoot + u'/', 0, {}, 0, strCheck));
        return true;
    }

    static BookFileResult Install(const QString& strSource, const QString& strRoot, int nTitle,
                                  bool bReplace = false) {
        return InstallBookFile({strSource, strRoot, nTitle},
                               [bReplace](const QString&) { return bReplace; });
    }

    // The bytes of a book apart from its preparation block and a coordinate book's page table.
    static QByteArray Unprepared(const QString& strPath, BookCopyKind kind) {
        QByteArray bytes = ReadTestFile(strPath);
        if (kind == BookCopyKind::Package)
            bytes.remove(BookLayout::kPackagePreparationAt, BookLayout::kPreparationSize);
        else
            bytes.remove(BookLayout::kBookPreparationAt,
                         BookLayout::kHeaderSize - BookLayout::kBookPreparationAt);
        return bytes;
    }

    QTemporaryDir m_dir;
    std::vector<std::unique_ptr<CMountGuard>> m_mounts;
};

} // namespace

TEST_F(BookTransferTest, ABookGoesFromOnePenToAnotherPreparedForIt) {
    if (!MountPen(QStringLiteral("a"), kPenA) || !MountPen(QStringLiteral("b"), kPenB))
        GTEST_SKIP() << "mounting is not allowed here";
    const QString strA = Path(QStringLiteral("a/"));
    const QString strB = Path(QStringLiteral("b/"));
    ASSERT_EQ(Install(Path(QStringLiteral("book.dab")), strA, 3).outcome,
              BookFileOutcome::Installed);
    const BookFileResult fresh = Install(Path(QStringLiteral("book.dcb")), strA, 20);
    ASSERT_EQ(fresh.outcome, BookFileOutcome::Installed) << fresh.strText.toStdString();
    // A fresh coordinate book gets each page on the paper of its number.
    EXPECT_EQ(CMirvane::GetRuvareBookPageInfo(Custom(strA, QStringLiteral("020.dcs"))).mid(0, 5),
              (QList<std::int32_t>{650, 753, 856, 959, 0}));
    // Paper 9 for the first page, as an adjustment leaves it: the copy keeps its table.
    QList<std::int32_t> table(150, 0);
    table[8] = 650;
    table[1] = 753;
    ASSERT_NE(CMirvane::SetRuvareBookPageInfo(Custom(strA, QStringLiteral("020.dcs")), table), 0);

    const struct {
        QString strFrom;
        int nTitle;
        QString strTo;
        BookCopyKind kind;
    } cases[] = {
        {QStringLiteral("003.das"), 5, QStringLiteral("005.das"), BookCopyKind::Package},
        {QStringLiteral("020.dcs"), FreeTitleNumber(strB, BookCopyKind::CoordinateBook),
         QStringLiteral("001.dcs"), BookCopyKind::CoordinateBook},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.strFrom.toStdString());
        const QString strFrom = Custom(strA, c.strFrom);
        const BookFileResult copied = Install(strFrom, strB, c.nTitle);
        ASSERT_EQ(copied.outcome, BookFileOutcome::Installed) << copied.strText.toStdString();
        const QString strTo = Custom(strB, c.strTo);
        EXPECT_EQ(copied.strTarget, strTo);
        const std::optional<PreparedFor> prepared = CMirvane::GetPreparedFor(strTo);
        ASSERT_TRUE(prepared);
        EXPECT_EQ(prepared->strCheckNum, kPenB);
        EXPECT_EQ(prepared->nTitleNumber, c.nTitle);
        EXPECT_EQ(CMirvane::GetPreparedFor(strFrom)->strCheckNum, kPenA);
        EXPECT_EQ(Unprepared(strTo, c.kind), Unprepared(strFrom, c.kind));
        EXPECT_EQ(ReadTestFile(strTo).size(), ReadTestFile(strFrom).size());
        if (c.kind == BookCopyKind::CoordinateBook) {
            EXPECT_EQ(CMirvane::GetRuvareBookPageInfo(strTo), table);
        }
    }
    const ResultOf<PenBookListing> onB = ListPenBooks(strB, 2);
    ASSERT_TRUE(onB);
    ASSERT_EQ(onB.value.books.size(), 2);
    for (const PenBook& book : onB.value.books)
        EXPECT_EQ(book.state, PenBookState::Whole) << book.strReason.toStdString();

    // A book there is replaced only on the user's Yes; a book is not copied onto itself.
    const QByteArray kept = ReadTestFile(Custom(strB, QStringLiteral("005.das")));
    const BookFileResult declined = Install(Custom(strA, QStringLiteral("003.das")), strB, 5);
    EXPECT_EQ(declined.outcome, BookFileOutcome::Declined);
    EXPECT_EQ(ReadTestFile(Custom(strB, QStringLiteral("005.das"))), kept);
    const BookFileResult onto = Install(Custom(strB, QStringLiteral("005.das")), strB, 5, true);
    EXPECT_EQ(onto.outcome, BookFileOutcome::Refused) << onto.strText.toStdString();
    EXPECT_EQ(ReadTestFile(Custom(strB, QStringLiteral("005.das"))), kept);
}

TEST_F(BookTransferTest, AFullPenRefusesWithTheReasonAndKeepsItsBooks) {
    if (!MountPen(QStringLiteral("a"), kPenA, "64k"))
        GTEST_SKIP() << "mounting is not allowed here";
    const QString strA = Path(QStringLiteral("a/"));
    // Filled up but for less than the package needs.
    const qint64 nPackage = QFileInfo(Path(QStringLiteral("book.dab"))).size();
    ASSERT_EQ(Install(Path(QStringLiteral("book.dcb")), strA, 1).outcome,
              BookFileOutcome::Installed);
    const QByteArray book = ReadTestFile(Custom(strA, QStringLiteral("001.dcs")));
    ASSERT_TRUE(
        WriteTestFile(strA + QStringLiteral("filler"),
                      QByteArray(static_cast<qsizetype>(Corvex::GetMyRemainDiskFreeSpace(strA) -
                                                        static_cast<std::uint64_t>(nPackage) / 2),
                                 'x')));
    const BookFileResult full = Install(Path(QStringLiteral("book.dab")), strA, 2);
    EXPECT_EQ(full.outcome, BookFileOutcome::Refused);
    EXPECT_TRUE(full.strText.contains(QStringLiteral("no room"))) << full.strText.toStdString();
    EXPECT_EQ(QDir(strA + QStringLiteral("USER/CUSTOM"))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("001.dcs")});
    EXPECT_EQ(ReadTestFile(Custom(strA, QStringLiteral("001.dcs"))), book);
}

TEST_F(BookTransferTest, WhatIsNoBookOrHasNoTitleIsRefused) {
    ASSERT_TRUE(MakeTestPen(Path(QStringLiteral("pen/")), 0, {}, 0, kPenA));
    const QString strRoot = Path(QStringLiteral("pen/"));
    ASSERT_TRUE(WriteTestFile(Path(QStringLiteral("photo.das")), PatternBytes(5000, 3)));
    const struct {
        QString strSource;
        int nTitle;
        const char* pText;
    } cases[] = {
        {Path(QStringLiteral("photo.das")), 1, "no book a pen takes"},
        {Path(QStringLiteral("book.dab")), 101, "1 to 100, not 101"},
        {Path(QStringLiteral("book.dcb")), 0, "1 to 999, not 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pText);
        const BookFileResult result = Install(c.strSource, strRoot, c.nTitle);
        EXPECT_EQ(result.outcome, BookFileOutcome::Refused);
        EXPECT_TRUE(result.strText.contains(QLatin1String(c.pText)))
            << result.strText.toStdString();
    }
    EXPECT_EQ(QDir(strRoot + QStringLiteral("USER/CUSTOM"))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
}

TEST_F(BookTransferTest, ABackupIsTheBookByteForByte) {
    const QString strRoot = Path(QStringLiteral("pen/"));
    ASSERT_TRUE(MakeTestPen(strRoot, 0, {}, 0, kPenA));
    ASSERT_EQ(Install(Path(QStringLiteral("book.dab")), strRoot, 4).outcome,
              BookFileOutcome::Installed);
    const QString strBook = Custom(strRoot, QStringLiteral("004.das"));
    const QString strBackup = Path(QStringLiteral("backup/004.das"));
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("backup"))));
    ASSERT_TRUE(WriteTestFile(strBackup, "an older backup"));
    const Result backedUp = BackupBook(strBook, strBackup);
    ASSERT_TRUE(backedUp) << backedUp.strError.toStdString();
    EXPECT_EQ(ReadTestFile(strBackup), ReadTestFile(strBook));
    EXPECT_EQ(QDir(Path(QStringLiteral("backup"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("004.das")});

    // Onto the book itself, or from a link, nothing is written.
    const QByteArray before = ReadTestFile(strBook);
    EXPECT_FALSE(BackupBook(strBook, strBook));
    EXPECT_EQ(ReadTestFile(strBook), before);
    ASSERT_TRUE(QFile::link(strBackup, Custom(strRoot, QStringLiteral("009.das"))));
    EXPECT_FALSE(
        BackupBook(Custom(strRoot, QStringLiteral("009.das")), Path(QStringLiteral("other.das"))));
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("other.das"))));

    // A book's backup installs again, prepared anew.
    ASSERT_TRUE(RemovePenBook(strBook));
    EXPECT_FALSE(QFile::exists(strBook));
    const BookFileResult back = Install(strBackup, strRoot, 4);
    ASSERT_EQ(back.outcome, BookFileOutcome::Installed) << back.strText.toStdString();
    EXPECT_EQ(ReadTestFile(strBook), before);
}
