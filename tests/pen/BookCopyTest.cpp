// Reading and checking the copies of books installed on a pen.
#include "pen/BookCopy.h"
#include "authoring/project/Project.h"
#include "package/PackageBuilder.h"
#include "pen/Mirvane.h"
#include "support/NoProgress.h"
#include "support/PipeWatchdog.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Checks how book files on a pen are recognised and verified, using files made by the real
// builders. The fixture makes a package and a coordinate book, keeps both unprepared as originals,
// and prepares a copy of each. The tests write variants of these four files and pass them to Read
// or Verify, which turn the outcome into one string: a summary, or "failed: " and the reason. A
// table row therefore needs little more than a change and the expected text. The offsets in the
// rows are file positions and have to follow the file formats.
const QString kGuid = QStringLiteral("0123456789abcdefABCDEF0123456789");
// Six characters fill offsets 108 to 113 of a package's 64-byte check value, so 114 to 171 are
// padding. The row "check value not padded" damages that padding at 170.
const QString kCheck = QStringLiteral("C0FFEE");

class BookCopyTest : public ::testing::Test {
protected:
    QString Path(const QString& strName) const { return m_dir.path() + u'/' + strName; }

    // Each original is copied before SetSmartBookInfo runs, because preparing changes the file it
    // is given. The title numbers match the file names, 1 for 001.das and 3 for 003.dcs, since
    // VerifyBookCopy refuses a copy whose name says another title.
    void SetUp() override {
        // A package of three sounds, as the authoring program builds it.
        const QString strFolder = Path(QStringLiteral("Project/"));
        ASSERT_TRUE(WriteTestFile(strFolder + QStringLiteral("Book.lmp"),
                                  "[CONFIG]\r\nBOOKNAME=My Book\r\n"));
        for (const auto& [strName, nSize] : {std::pair{QStringLiteral("title.mp3"), 300},
                                             std::pair{QStringLiteral("00004.mp3"), 1500},
                                             std::pair{QStringLiteral("00006.mp3"), 77},
                                             std::pair{QStringLiteral("00009.mp3"), 901}})
            ASSERT_TRUE(WriteTestFile(strFolder + strName, PatternBytes(nSize, nSize)));
        CProject project;
        ASSERT_TRUE(project.Open(strFolder + QStringLiteral("Book.lmp")));
        CSilentProjectView view;
        project.Reload(view, false);
        CNoProgress progress;
        const Result built = BuildPackage(PackageSourceOf(project, BOOK_SMART),
                                          Path(QStringLiteral("book.dab")), progress);
        ASSERT_TRUE(built) << built.strError.toStdString();
        ASSERT_TRUE(QFile::copy(Path(QStringLiteral("book.dab")), Path(QStringLiteral("001.das"))));
        ASSERT_NE(CMirvane::SetSmartBookInfo(Path(QStringLiteral("001.das")), kCheck, 1), 0);

        // A coordinate book of 3 pages and span 100, installed on papers 1 to 3.
        ASSERT_TRUE(
            CMirvane::WriteCoordinateBook(Path(QStringLiteral("book.dcb")), kGuid,
                                          {QString(), QString(), QStringLiteral("DCBMaths")},
                                          QStringLiteral("2024-03-01"), 3, 100));
        ASSERT_TRUE(QFile::copy(Path(QStringLiteral("book.dcb")), Path(QStringLiteral("003.dcs"))));
        ASSERT_NE(CMirvane::SetSmartBookInfo(Path(QStringLiteral("003.dcs")), kCheck, 3), 0);
        // One signed 32-bit entry for each of 150 papers, where 0 means no page. The entries take
        // 600 bytes from offset 424, so paper n is at 424 + 4 * (n - 1): paper 5 at 440, paper 150
        // at 1020. Page r, counted from 0, has the value 650 + 103 * r, which gives 650, 753 and
        // 856 for 3 pages.
        QList<std::int32_t> table(150, 0);
        table[0] = 650;
        table[1] = 753;
        table[2] = 856;
        ASSERT_NE(CMirvane::SetRuvareBookPageInfo(Path(QStringLiteral("003.dcs")), table), 0);
    }

    // A copy of strFrom under strName with its bytes changed.
    QString Changed(const QString& strFrom, const QString& strName,
                    const std::function<void(QByteArray&)>& change) {
        // The change is made in memory and written under another name, so the fixture's own files
        // stay intact for later rows.
        QByteArray bytes = ReadTestFile(Path(strFrom));
        change(bytes);
        const QString strPath = Path(strName);
        // EXPECT, because ASSERT returns without a value and so does not compile in a function
        // that returns a QString.
        EXPECT_TRUE(WriteTestFile(strPath, bytes));
        return strPath;
    }

    static QString Read(const QString& strPath) {
        BookCopyFacts facts;
        const Result read = ReadBookCopy(strPath, &facts);
        return read ? BookCopySummary(facts) : QStringLiteral("failed: ") + read.strError;
    }

    // Without strOriginal the copy is checked by itself. With it, the copy must also equal the
    // original outside the parts that preparing may change.
    static QString Verify(const QString& strCopy, const QString& strOriginal = {}) {
        BookCopyFacts facts;
        const Result verified = VerifyBookCopy(strCopy, strOriginal, &facts);
        return verified ? BookCopySummary(facts) : QStringLiteral("failed: ") + verified.strError;
    }

    qint64 Size(const char* pName) const { return QFileInfo(Path(QLatin1String(pName))).size(); }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(BookCopyTest, ReadsWhatAFileIs) {
    const QString strPackage =
        QStringLiteral("package \"My Book\": 3 sounds, %1 bytes, ").arg(Size("book.dab"));
    // The %1 stays open until a row fills in its number of papers: 3 once the page table is set, 0
    // before. The length is the 1024-byte header and 4096 bytes of content. SetUp writes the name
    // as "DCBMaths", and the summary is expected to drop the prefix.
    const QString strBook = QStringLiteral(
        "coordinate book \"Maths\": 3 pages, span 100, %1 in the page table, 5120 bytes, ");
    ASSERT_TRUE(QDir().mkdir(Path(QStringLiteral("folder.das"))));
    ASSERT_TRUE(QFile::link(Path(QStringLiteral("001.das")), Path(QStringLiteral("link.das"))));
    // The Changed calls run while the table is built, before the loop, so these files exist side
    // by side and each needs its own name. The suffixes .das and .dcs fix the kind of book
    // expected, while for .bin the content decides.
    const struct {
        QString strFile;
        QString strRead;
    } cases[] = {
        {QStringLiteral("001.das"),
         strPackage + QStringLiteral("prepared for check value C0FFEE as title 001")},
        {QStringLiteral("book.dab"), strPackage + QStringLiteral("not prepared")},
        {QStringLiteral("003.dcs"),
         strBook.arg(QStringLiteral("3 papers")) +
             QStringLiteral("prepared for check value C0FFEE as title 003")},
        {QStringLiteral("book.dcb"),
         strBook.arg(QStringLiteral("0 papers")) + QStringLiteral("not prepared")},
        {Changed(QStringLiteral("003.dcs"), QStringLiteral("book.bin"), [](QByteArray&) {}),
         strBook.arg(QStringLiteral("3 papers")) +
             QStringLiteral("prepared for check value C0FFEE as title 003")},
        {Changed(QStringLiteral("003.dcs"), QStringLiteral("002.das"), [](QByteArray&) {}),
         QStringLiteral("failed: a coordinate book under a package's name")},
        {Changed(QStringLiteral("001.das"), QStringLiteral("002.dcs"), [](QByteArray&) {}),
         QStringLiteral("failed: a package under a coordinate book's name")},
        {Changed(QStringLiteral("003.dcs"), QStringLiteral("short.dcs"),
                 [](QByteArray& b) { b.truncate(1000); }),
         QStringLiteral(
             "failed: not a coordinate book: 1000 bytes, fewer than its 1024-byte header")},
        {Changed(QStringLiteral("003.dcs"), QStringLiteral("magic.dcs"),
                 [](QByteArray& b) { b[0] = 'X'; }),
         QStringLiteral("failed: not a coordinate book: it does not begin with \"LXCB\"")},
        {Changed(QStringLiteral("001.das"), QStringLiteral("short.das"),
                 [](QByteArray& b) { b.truncate(1000); }),
         QStringLiteral(
             "failed: not a package: file is shorter than a package header (1000 bytes)")},
        {Changed(QStringLiteral("001.das"), QStringLiteral("short.bin"),
                 [](QByteArray& b) { b.truncate(1000); }),
         QStringLiteral("failed: neither a package nor a coordinate book (as a package: file is "
                        "shorter than a package header (1000 bytes))")},
        {QStringLiteral("folder.das"), QStringLiteral("failed: not a plain file (a folder)")},
        {QStringLiteral("link.das"), QStringLiteral("failed: not a plain file (a link)")},
        {QStringLiteral("missing.das"), QStringLiteral("failed: no such file")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.strFile.toStdString());
        EXPECT_EQ(Read(c.strFile.startsWith(u'/') ? c.strFile : Path(c.strFile)), c.strRead);
    }

    // A pipe under a book's name is no book, and never waited on.
    const QString strPipe = Path(QStringLiteral("004.das"));
    ASSERT_TRUE(MakePipe(strPipe));
    QString strRead;
    // Opening a pipe for reading waits until something opens it for writing, so the file type has
    // to be known before the open. BlockedOnPipe tells whether the read got stuck.
    EXPECT_FALSE(BlockedOnPipe(strPipe, [&] { strRead = Read(strPipe); }));
    EXPECT_EQ(strRead, QStringLiteral("failed: not a plain file (a pipe)"));
}

TEST_F(BookCopyTest, VerifyNamesTheFirstDamage) {
    EXPECT_TRUE(Verify(Path(QStringLiteral("001.das"))).startsWith(QStringLiteral("package ")));
    EXPECT_TRUE(
        Verify(Path(QStringLiteral("003.dcs"))).startsWith(QStringLiteral("coordinate book ")));
    // Each row but the first changes one field, often to the first value outside its range, such
    // as 0 and 101 for a package's titles 1 to 100. In a package "PREP" is at 100, the title
    // number at 104 and the check value from 108 on. The entry 959 is 650 + 103 * 3, which only a
    // fourth page would have. The cast turns -650 into 4294966646, whose 32 bits read back as
    // -650.
    const struct {
        const char* pName;
        QString strFrom;
        std::function<void(QByteArray&)> change;
        QString strFailure;
    } cases[] = {
        {"package never prepared", QStringLiteral("book.dab"), [](QByteArray&) {},
         QStringLiteral("not prepared for a pen: offset 100 does not hold \"PREP\"")},
        {"package title number 0", QStringLiteral("001.das"),
         [](QByteArray& b) { PutU32(b, 104, 0); },
         QStringLiteral("the title number at offset 104 is 0, not 1 to 100")},
        {"package title number 101", QStringLiteral("001.das"),
         [](QByteArray& b) { PutU32(b, 104, 101); },
         QStringLiteral("the title number at offset 104 is 101, not 1 to 100")},
        {"check value not padded", QStringLiteral("001.das"), [](QByteArray& b) { b[170] = 'x'; },
         QStringLiteral(
             "the check value at offset 108 is not padded with zero bytes: offset 170 holds 0x78")},
        {"book title number 1000", QStringLiteral("003.dcs"),
         [](QByteArray& b) { PutU32(b, 356, 1000); },
         QStringLiteral("the title number at offset 356 is 1000, not 1 to 999")},
        {"book version", QStringLiteral("003.dcs"), [](QByteArray& b) { PutU32(b, 4, 2); },
         QStringLiteral("the format version at offset 4 is 2, not 1")},
        {"book identifier", QStringLiteral("003.dcs"), [](QByteArray& b) { b[20] = ' '; },
         QStringLiteral("the identifier at offset 8 is not 32 characters from 0x21 to 0x7E")},
        {"book pages", QStringLiteral("003.dcs"), [](QByteArray& b) { PutU32(b, 40, 1001); },
         QStringLiteral("the number of pages at offset 40 is 1001, not 1 to 1000")},
        {"book span", QStringLiteral("003.dcs"), [](QByteArray& b) { PutU32(b, 44, 0); },
         QStringLiteral("the page-code span at offset 44 is 0, not 1 to 65535")},
        {"entry past the last page", QStringLiteral("003.dcs"),
         [](QByteArray& b) { PutU32(b, 440, 959); },
         QStringLiteral("the page table entry of paper 5 at offset 440 is 959, which is no page's "
                        "(650 + 103 * r for r from 0 to 2)")},
        {"entry below the first page", QStringLiteral("003.dcs"),
         [](QByteArray& b) { PutU32(b, 1020, static_cast<std::uint32_t>(-650)); },
         QStringLiteral("the page table entry of paper 150 at offset 1020 is -650, which is no "
                        "page's (650 + 103 * r for r from 0 to 2)")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        // The copy keeps its source's suffix, which decides the kind of book expected. Its name
        // holds no title number, so a changed number is judged by its range alone.
        const QString strCopy = Changed(
            c.strFrom, QStringLiteral("damaged.") + QFileInfo(c.strFrom).suffix(), c.change);
        EXPECT_EQ(Verify(strCopy), QString(QStringLiteral("failed: ") + c.strFailure));
    }
}

// In a package the bytes from 100 to 171 belong to the preparation; the neighbours 99 and 172 must
// match the original. In a book the bytes 351 and 1024 must match, while the page table at 424 may
// differ. What may differ must still be valid in itself.
TEST_F(BookCopyTest, AgainstTheOriginalOnlyThePreparationMayDiffer) {
    // Two expected texts stop early, so the loop compares only the beginning: the byte values at
    // offset 1024 depend on the book's content, and a further reason follows for a missing
    // original. Inverting the content byte changes it whatever it was. A package with an extra
    // byte already fails its own format check, before lengths are compared.
    const struct {
        const char* pName;
        QString strFrom;
        std::function<void(QByteArray&)> change;
        QString strOriginal;
        QString strFailure; // empty: the copy matches
    } cases[] = {
        {"package as installed",
         QStringLiteral("001.das"),
         [](QByteArray&) {},
         QStringLiteral("book.dab"),
         {}},
        {"book as installed",
         QStringLiteral("003.dcs"),
         [](QByteArray&) {},
         QStringLiteral("book.dcb"),
         {}},
        {"prepared for another pen and title",
         QStringLiteral("001.das"),
         [](QByteArray& b) {
             PutU32(b, 104, 7);
             // The new value is padded to the 64 bytes it replaces. A shorter one would shift the
             // bytes after it, and padding other than zero would fail the copy's own check.
             b.replace(108, 64, QByteArray("OTHER").leftJustified(64, '\0'));
         },
         QStringLiteral("book.dab"),
         {}},
        {"another page table",
         QStringLiteral("003.dcs"),
         [](QByteArray& b) {
             // The table changes from 650, 753, 856 to 0, 650, 856: the first page moves to paper
             // 2 and the second is on no paper. Each entry is still 0 or a page's value, so the
             // table remains valid.
             PutU32(b, 424, 0);
             PutU32(b, 428, 650);
         },
         QStringLiteral("book.dcb"),
         {}},
        {"the byte before the package's block", QStringLiteral("001.das"),
         [](QByteArray& b) { b[99] = 'x'; }, QStringLiteral("book.dab"),
         QStringLiteral(
             "differs from the original at offset 99 (0x78 in the copy, 0xFF in the original)")},
        {"the byte after the package's block", QStringLiteral("001.das"),
         [](QByteArray& b) { b[172] = 'x'; }, QStringLiteral("book.dab"),
         QStringLiteral(
             "differs from the original at offset 172 (0x78 in the copy, 0xFF in the original)")},
        {"the byte before the book's block", QStringLiteral("003.dcs"),
         [](QByteArray& b) { b[351] = 'x'; }, QStringLiteral("book.dcb"),
         QStringLiteral(
             "differs from the original at offset 351 (0x78 in the copy, 0x00 in the original)")},
        {"the book's first content byte", QStringLiteral("003.dcs"),
         [](QByteArray& b) { b[1024] = static_cast<char>(~b[1024]); }, QStringLiteral("book.dcb"),
         QStringLiteral("differs from the original at offset 1024")},
        {"one byte longer", QStringLiteral("001.das"), [](QByteArray& b) { b.append('x'); },
         QStringLiteral("book.dab"),
         QStringLiteral("not a package: file does not end with \"EOID\": 1 byte follows it")},
        {"one byte longer book", QStringLiteral("003.dcs"), [](QByteArray& b) { b.append('x'); },
         QStringLiteral("book.dcb"),
         QStringLiteral(
             "the copy has 5121 bytes, the original 5120: they differ from offset 5120 on")},
        {"a package against a book", QStringLiteral("001.das"), [](QByteArray&) {},
         QStringLiteral("book.dcb"),
         QStringLiteral(
             "differs from the original at offset 0 (0x64 in the copy, 0x4C in the original)")},
        {"original missing", QStringLiteral("001.das"), [](QByteArray&) {},
         QStringLiteral("gone.dab"), QStringLiteral("the original cannot be read: ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        const QString strCopy =
            Changed(c.strFrom, QStringLiteral("copy.") + QFileInfo(c.strFrom).suffix(), c.change);
        const QString strResult = Verify(strCopy, Path(c.strOriginal));
        if (c.strFailure.isEmpty())
            EXPECT_FALSE(strResult.startsWith(QStringLiteral("failed: ")))
                << strResult.toStdString();
        else
            EXPECT_TRUE(strResult.startsWith(QStringLiteral("failed: ") + c.strFailure))
                << strResult.toStdString();
    }
}

// A copy named for a title number must be prepared for it, and a coordinate book's page table
// must put some page on a paper: either damage would pass a check against the original.
TEST_F(BookCopyTest, TheNameAndThePageTableAreCheckedToo) {
    const struct {
        const char* pName;
        QString strFrom;
        QString strCopy;
        std::function<void(QByteArray&)> change;
        QString strOriginal;
        QString strFailure; // empty: sound
    } cases[] = {
        {"package named for another title", QStringLiteral("001.das"), QStringLiteral("002.das"),
         [](QByteArray&) {}, QStringLiteral("book.dab"),
         QStringLiteral(
             "the title number at offset 104 is 1, but the file is named for title 002")},
        {"book named for another title", QStringLiteral("003.dcs"), QStringLiteral("030.DCS"),
         [](QByteArray&) {}, QStringLiteral("book.dcb"),
         QStringLiteral(
             "the title number at offset 356 is 3, but the file is named for title 030")},
        {"book without a title label",
         QStringLiteral("003.dcs"),
         QStringLiteral("000.dcs"),
         [](QByteArray&) {},
         QStringLiteral("book.dcb"),
         {}},
        {"book under another name",
         QStringLiteral("003.dcs"),
         QStringLiteral("maths.dcs"),
         [](QByteArray&) {},
         QStringLiteral("book.dcb"),
         {}},
        {"all-zero page table", QStringLiteral("003.dcs"), QStringLiteral("sub/003.dcs"),
         [](QByteArray& b) { b.replace(424, 600, QByteArray(600, '\0')); },
         QStringLiteral("book.dcb"),
         QStringLiteral("the page table at offset 424 is all zero: no page is on any paper")},
        {"all-zero page table, no original", QStringLiteral("003.dcs"),
         QStringLiteral("sub/003.dcs"),
         [](QByteArray& b) { b.replace(424, 600, QByteArray(600, '\0')); }, QString(),
         QStringLiteral("the page table at offset 424 is all zero: no page is on any paper")},
    };
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("sub"))));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        const QString strCopy = Changed(c.strFrom, c.strCopy, c.change);
        const QString strResult =
            Verify(strCopy, c.strOriginal.isEmpty() ? QString() : Path(c.strOriginal));
        if (c.strFailure.isEmpty())
            EXPECT_FALSE(strResult.startsWith(QStringLiteral("failed: ")))
                << strResult.toStdString();
        else
            EXPECT_EQ(strResult, QStringLiteral("failed: ") + c.strFailure);
        QFile::remove(strCopy);
    }
}
