// lexmora-cli books (its text; PenShelfCommandsTest reads its JSON), remove-book, verify-book and
// install --verify, run as processes on pen folders.
#include "package/PackageReader.h"
#include "pen/Mirvane.h"
#include "pen/PenList.h"
#include "support/CliRun.h"
#include "support/PipeWatchdog.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Its first character matters: one test swaps the "0" for "X" to make another book, and expects
// the bytes 0x30 and 0x58 in the message.
const QString kGuid = QStringLiteral("0123456789abcdefABCDEF0123456789");
// A run that waits on a pipe is killed after a while and counts as a failure.
constexpr int kPatience = 20000;

// Gives each test a temporary folder with a small project and a finished coordinate book. A test
// makes one or more pen folders in it, puts books there with the install commands or by writing
// files straight into USER/CUSTOM, then runs the command under test and checks exit code, output
// and what is left on disk. Package() exists only once Install has run, since that is what builds
// it.
class PenBooksCommandsTest : public ::testing::Test {
protected:
    QString Path(const QString& strName) const { return m_dir.path() + u'/' + strName; }
    QString Project() const { return Path(QStringLiteral("Book/Book.lmp")); }
    // The package install builds beside the project.
    QString Package() const { return Path(QStringLiteral("Book/My Book.dab")); }
    QString Book() const { return Path(QStringLiteral("book.dcb")); }

    void SetUp() override {
        // The book name returns in the package's file name, in the listing of books and in the
        // messages of verify-book, so a change here has to be made there too.
        ASSERT_TRUE(WriteTestFile(Project(), "[CONFIG]\r\nBOOKNAME=My Book\r\n"));
        ASSERT_TRUE(WriteTestFile(Path(QStringLiteral("Book/00001.mp3")), PatternBytes(3000, 1)));
        ASSERT_TRUE(WriteTestFile(Path(QStringLiteral("Book/00002.mp3")), PatternBytes(2000, 2)));
        ASSERT_TRUE(WriteTestFile(Path(QStringLiteral("Book/title.mp3")), PatternBytes(300, 3)));
        // The tests rely on these values: the name is shown as "Maths", without its "DCB", and
        // three pages with span 100 make a file of 5120 bytes.
        ASSERT_TRUE(CMirvane::WriteCoordinateBook(
            Book(), kGuid, {QString(), QString(), QStringLiteral("DCBMaths")},
            QStringLiteral("2024-03-01"), 3, 100));
    }

    // A pen folder with the check value given; its root ends with "/".
    QString MakeTestPen(const QString& strName, const QString& strCheck) {
        // Two pens made with different check values count as different pens: a book prepared for
        // one is reported as not playable on the other.
        PenSettings settings;
        settings.strCheckNum = strCheck;
        const Result made = MakePen(Path(strName), settings);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and so cannot
        // stand in a function that returns a string.
        EXPECT_TRUE(made) << made.strError.toStdString();
        return Path(strName) + u'/';
    }

    // Joins by plain appending, so strRoot must end with "/". Without a name it gives the folder
    // itself, also ending in "/"; callers that need the bare path of the folder cut that last
    // character off.
    static QString Custom(const QString& strRoot, const QString& strName = {}) {
        return strRoot + QStringLiteral("USER/CUSTOM/") + strName;
    }

    // Hidden brings in the leftovers, whose names start with a dot, and System brings in pipes and
    // broken links, so nothing left in the folder escapes a comparison. Sorting by name gives a
    // fixed order to compare with.
    static QStringList Names(const QString& strFolder) {
        return QDir(strFolder).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    // The title number decides the file name on the pen: title 1 becomes 001.das. A failed install
    // is recorded but does not stop the test; the run is returned for tests that look at its
    // output.
    CliRun Install(const QString& strRoot, int nTitle, const QStringList& extra = {}) {
        const CliRun run =
            RunCli(QStringList{QStringLiteral("install"), Project(), QStringLiteral("--pen"),
                               strRoot, QStringLiteral("--title"), QString::number(nTitle)} +
                   extra);
        EXPECT_EQ(run.nExit, 0) << run.strErr.toStdString();
        return run;
    }
    // Copies the finished book made in SetUp, so title 3 becomes 003.dcs. Packages and coordinate
    // books are numbered apart: 001.das and 001.dcs can lie side by side.
    CliRun InstallBook(const QString& strRoot, int nTitle, const QStringList& extra = {}) {
        const CliRun run =
            RunCli(QStringList{QStringLiteral("install-book"), Book(), QStringLiteral("--pen"),
                               strRoot, QStringLiteral("--title"), QString::number(nTitle)} +
                   extra);
        EXPECT_EQ(run.nExit, 0) << run.strErr.toStdString();
        return run;
    }

    // The room line with the sizes of the file system the test runs on, which no test knows, as
    // "N"; the bytes in books stay.
    static QString WithoutRoom(QString strOut) {
        // The multiline option lets ^ and $ match at the line inside the longer output. A room
        // line of another form is left as it is, so the comparison with the expected text then
        // fails.
        static const QRegularExpression room(
            QStringLiteral("^room: \\d+ bytes in all: (\\d+) bytes in books, \\d+ bytes in other "
                           "files, \\d+ bytes free$"),
            QRegularExpression::MultilineOption);
        return strOut.replace(room, QStringLiteral("room: N bytes in all: \\1 bytes in books, N "
                                                   "bytes in other files, N bytes free"));
    }

    // googletest makes a new fixture object for each test, so this folder is new every time and is
    // deleted with all pens in it when the test ends.
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(PenBooksCommandsTest, BooksListsEveryBookAndTheLeftovers) {
    const QString strRoot = MakeTestPen(QStringLiteral("pen"), QStringLiteral("C0FFEE"));
    // The second pen serves as a source: its book is prepared for BEEF, so a plain copy of it does
    // not belong to the pen with C0FFEE.
    const QString strOther = MakeTestPen(QStringLiteral("other"), QStringLiteral("BEEF"));
    Install(strRoot, 1);
    InstallBook(strRoot, 3);
    InstallBook(strOther, 9);
    // Copied by hand from the other pen, this must be listed as prepared for another pen, although
    // the book itself is intact.
    ASSERT_TRUE(QFile::copy(Custom(strOther, QStringLiteral("009.dcs")),
                            Custom(strRoot, QStringLiteral("004.dcs"))));
    // The package is copied straight from the project without an install, so it is listed as not
    // prepared. Its upper-case suffix is what the last column reports.
    ASSERT_TRUE(QFile::copy(Package(), Custom(strRoot, QStringLiteral("008.DAS"))));
    // 2000 bytes are fewer than the 9233 of the smallest package, so the size alone shows that
    // this is none.
    ASSERT_TRUE(WriteTestFile(Custom(strRoot, QStringLiteral("005.das")), PatternBytes(2000, 5)));
    // Opening a pipe that nobody writes to blocks the reader. The command has to notice the kind
    // of file without opening it that way, and the run below has a time limit in case it does not.
    ASSERT_TRUE(MakePipe(Custom(strRoot, QStringLiteral("006.das"))));
    // The two leftovers have different name forms, with and without .tmp at the end. Both hold
    // three bytes, which gives the 6 bytes that clean-up would free.
    ASSERT_TRUE(WriteTestFile(Custom(strRoot, QStringLiteral(".002.das.abc123")), "abc"));
    ASSERT_TRUE(WriteTestFile(Custom(strRoot, QStringLiteral(".004.dcs.xyz.tmp")), "xyz"));
    // Neither a book nor a leftover by its name: it must not get a line in the listing.
    ASSERT_TRUE(WriteTestFile(Custom(strRoot, QStringLiteral("notes.txt")), "not a book"));

    // Read after Install, which builds the package. The copy on the pen has the same size, as
    // preparing a package does not change its length.
    const qint64 nPackage = QFileInfo(Package()).size();
    const CliRun run =
        RunCli({QStringLiteral("books"), QStringLiteral("--pen"), strRoot}, {}, kPatience);
    ASSERT_EQ(run.nExit, 0) << run.strErr.toStdString();
    // Packages come first by title number, then coordinate books, then leftovers. The bytes in
    // books are two packages (001 and 008), the 2000 of the damaged one and two books of 5120:
    // twice nPackage plus 12240. The pipe and the leftovers add nothing to that sum.
    EXPECT_EQ(
        WithoutRoom(run.strOut),
        QStringLiteral(
            "001\tpackage\tMy Book\t%1 bytes\tprepared for this pen\twhole\n"
            "005\tpackage\t-\t2000 bytes\t-\tdamaged: not a package: 2000 bytes, fewer than the "
            "smallest package (9233)\n"
            "006\tpackage\t-\t-\t-\tdamaged: not a plain file (a pipe)\n"
            "008\tpackage\tMy Book\t%1 bytes\tnot prepared\tnot seen by the pen: The pen looks "
            "for 008.das: on this pen letter case matters.\n"
            "003\tcoordinate book\tMaths\t5120 bytes\tprepared for this pen\twhole\n"
            "004\tcoordinate book\tMaths\t5120 bytes\tprepared for another pen\tnot seen by the "
            "pen: Prepared for another pen (copied by hand?): this pen does not play it. Copy it "
            "with \"Copy to Another Pen...\" or install it again.\n"
            "\n"
            "stale (left by interrupted installs):\n"
            ".002.das.abc123\t3 bytes\n"
            ".004.dcs.xyz.tmp\t3 bytes\n"
            "\n"
            "room: N bytes in all: %2 bytes in books, N bytes in other files, N bytes free\n"
            "\n"
            "clean-up would free 6 bytes:\n"
            "USER/CUSTOM/.002.das.abc123\t3 bytes\n"
            "USER/CUSTOM/.004.dcs.xyz.tmp\t3 bytes\n")
            .arg(nPackage)
            .arg(2 * nPackage + 2000 + 2 * 5120));
    // Damaged books are part of the listing and no failure of the command: the exit code is 0 and
    // nothing goes to the error output.
    EXPECT_TRUE(run.strErr.isEmpty()) << run.strErr.toStdString();
}

TEST_F(PenBooksCommandsTest, BooksOnAnEmptyPenAndWrongArguments) {
    const QString strRoot = MakeTestPen(QStringLiteral("pen"), QStringLiteral("C0FFEE"));
    // The exit codes tell three outcomes apart: 0 for a pen, even one without books, 1 for a
    // folder that is no pen, and 2 for wrong arguments, here a missing --pen and one argument too
    // many.
    const struct {
        QStringList args;
        int nExit;
        QString strOut;
    } cases[] = {
        {{QStringLiteral("books"), QStringLiteral("--pen"), strRoot},
         0,
         QStringLiteral("no books on the pen\n\nroom: N bytes in all: 0 bytes in books, N bytes in "
                        "other files, N bytes free\n")},
        {{QStringLiteral("books"), QStringLiteral("--pen"), m_dir.path()}, 1, {}},
        {{QStringLiteral("books")}, 2, {}},
        {{QStringLiteral("books"), QStringLiteral("--pen"), strRoot, QStringLiteral("extra")},
         2,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const CliRun run = RunCli(c.args);
        EXPECT_EQ(run.nExit, c.nExit);
        EXPECT_EQ(WithoutRoom(run.strOut), c.strOut);
        // Checks both ways at once: a failure must say something on the error output, and a
        // success must not.
        EXPECT_EQ(run.strErr.isEmpty(), c.nExit == 0) << run.strErr.toStdString();
    }
}

TEST_F(PenBooksCommandsTest, RemoveBookRemovesOnlyWhatItNames) {
    const QString strRoot = MakeTestPen(QStringLiteral("pen"), QStringLiteral("C0FFEE"));
    const QString strOutside = Path(QStringLiteral("outside.das"));
    ASSERT_TRUE(WriteTestFile(strOutside, "a book elsewhere"));
    // Each file holds just its own name as text and is no real book, so the test also shows that
    // removal goes by file name and does not need readable contents.
    for (const char* pName :
         {"001.das", "002.DAS", "001.dcs", ".002.das.abc123", ".004.dcs.xyz.tmp", "notes.txt"})
        ASSERT_TRUE(WriteTestFile(Custom(strRoot, QLatin1String(pName)), pName));
    // A folder named like a leftover must outlast --stale, which removes plain files.
    ASSERT_TRUE(QDir().mkdir(Custom(strRoot, QStringLiteral(".003.das.folder"))));
    // Removing title 7 must take away the link and leave the file it points to, which is read
    // again at the end.
    ASSERT_TRUE(QFile::link(strOutside, Custom(strRoot, QStringLiteral("007.das"))));

    const QString strPen = QStringLiteral("--pen");
    // The steps share one pen and build on each other, so their order matters. The second "1"
    // fails although 001.dcs is still there, since a number without --coordinate means a package.
    // "002" finds 002.DAS in spite of its letter case. 100 and 999 are the highest numbers
    // allowed, so they end with 1 for no such book and not with 2 for a wrong argument.
    const struct {
        QStringList args;
        int nExit;
        QString strOut;
        QStringList gone; // what the run removes from USER/CUSTOM/
    } steps[] = {
        {{QStringLiteral("1")},
         0,
         QStringLiteral("removed USER/CUSTOM/001.das\n"),
         {QStringLiteral("001.das")}},
        {{QStringLiteral("1")}, 1, {}, {}},
        {{QStringLiteral("002")},
         0,
         QStringLiteral("removed USER/CUSTOM/002.DAS\n"),
         {QStringLiteral("002.DAS")}},
        {{QStringLiteral("7")},
         0,
         QStringLiteral("removed USER/CUSTOM/007.das\n"),
         {QStringLiteral("007.das")}},
        {{QStringLiteral("100")}, 1, {}, {}},
        {{QStringLiteral("999"), QStringLiteral("--coordinate")}, 1, {}, {}},
        {{QStringLiteral("--stale")},
         0,
         QStringLiteral(
             "removed USER/CUSTOM/.002.das.abc123\nremoved USER/CUSTOM/.004.dcs.xyz.tmp\n"),
         {QStringLiteral(".002.das.abc123"), QStringLiteral(".004.dcs.xyz.tmp")}},
        {{QStringLiteral("--stale")},
         0,
         QStringLiteral("no leftovers of interrupted installs on the pen\n"),
         {}},
        {{QStringLiteral("1"), QStringLiteral("--coordinate")},
         0,
         QStringLiteral("removed USER/CUSTOM/001.dcs\n"),
         {QStringLiteral("001.dcs")}},
    };
    // Starts as the full listing and loses what each step should remove. Comparing the whole
    // folder after every step catches a file that went without being named, and also a failed step
    // that removed something.
    QStringList expected = Names(Custom(strRoot));
    for (const auto& step : steps) {
        SCOPED_TRACE(step.args.join(u' ').toStdString());
        const CliRun run =
            RunCli(QStringList{QStringLiteral("remove-book"), strPen, strRoot} + step.args);
        EXPECT_EQ(run.nExit, step.nExit) << run.strErr.toStdString();
        EXPECT_EQ(run.strOut, step.strOut);
        // When there is nothing to remove, the message has to say which pen was searched.
        if (step.nExit == 1) {
            EXPECT_TRUE(run.strErr.contains(QStringLiteral(" on the pen at ") + strRoot))
                << run.strErr.toStdString();
        }
        for (const QString& strGone : step.gone)
            expected.removeOne(strGone);
        EXPECT_EQ(Names(Custom(strRoot)), expected);
    }
    EXPECT_EQ(Names(Custom(strRoot)),
              (QStringList{QStringLiteral(".003.das.folder"), QStringLiteral("notes.txt")}));
    // The link's target outside the pen is unchanged.
    EXPECT_EQ(ReadTestFile(strOutside), QByteArray("a book elsewhere"));
}

// Package numbers run from 1 to 100 and coordinate book numbers from 1 to 999, so 101 is wrong for
// a package and 1000 even with --coordinate. A missing number, two numbers, and --stale together
// with a number or --coordinate are wrong usage as well.
TEST_F(PenBooksCommandsTest, RemoveBookRefusesNumbersOutOfRange) {
    const QString strRoot = MakeTestPen(QStringLiteral("pen"), QStringLiteral("C0FFEE"));
    // A real target for the number 1: if a refused command still acted on part of its arguments,
    // this file would be gone at the end.
    ASSERT_TRUE(WriteTestFile(Custom(strRoot, QStringLiteral("001.das")), "book"));
    const struct {
        QStringList args;
        int nExit;
    } cases[] = {
        {{QStringLiteral("0")}, 2},
        {{QStringLiteral("101")}, 2},
        {{QStringLiteral("1000"), QStringLiteral("--coordinate")}, 2},
        {{QStringLiteral("0"), QStringLiteral("--coordinate")}, 2},
        {{QStringLiteral("-1")}, 2},
        {{QStringLiteral("x")}, 2},
        {{}, 2},
        {{QStringLiteral("1"), QStringLiteral("2")}, 2},
        {{QStringLiteral("1"), QStringLiteral("--stale")}, 2},
        {{QStringLiteral("--stale"), QStringLiteral("--coordinate")}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        EXPECT_EQ(
            RunCli(QStringList{QStringLiteral("remove-book"), QStringLiteral("--pen"), strRoot} +
                   c.args)
                .nExit,
            c.nExit);
    }
    // A missing --pen is wrong usage and gives 2, while a folder that is no pen is well-formed
    // usage that fails and gives 1.
    EXPECT_EQ(RunCli({QStringLiteral("remove-book"), QStringLiteral("1")}).nExit, 2);
    EXPECT_EQ(RunCli({QStringLiteral("remove-book"), QStringLiteral("--pen"), m_dir.path(),
                      QStringLiteral("1")})
                  .nExit,
              1);
    EXPECT_EQ(Names(Custom(strRoot)), QStringList{QStringLiteral("001.das")});
}

TEST_F(PenBooksCommandsTest, InstalledWithVerifyThenVerifyBookFindsTheFirstDamage) {
    const QString strRoot = MakeTestPen(QStringLiteral("pen"), QStringLiteral("C0FFEE"));
    const CliRun run = Install(strRoot, 1, {QStringLiteral("--verify")});
    // The count is 2 although the project has three sound files: title.mp3 is not among the sounds
    // counted.
    EXPECT_TRUE(run.strOut.contains(QStringLiteral("\nverified: package \"My Book\": 2 sounds, ")))
        << run.strOut.toStdString();
    const qint64 nPackage = QFileInfo(Package()).size();
    const CliRun installed = InstallBook(strRoot, 3, {QStringLiteral("--verify")});
    // The summary ends the output, after whatever the install itself prints. The check value is
    // the pen's and the title number is the one given to InstallBook.
    EXPECT_TRUE(installed.strOut.endsWith(
        QStringLiteral("\nverified: coordinate book \"Maths\": 3 pages, span 100, 3 papers in the "
                       "page table, 5120 bytes, prepared for check value C0FFEE as title 003\n")))
        << installed.strOut.toStdString();
    const QString strPackageCopy = Custom(strRoot, QStringLiteral("001.das"));
    const QString strBookCopy = Custom(strRoot, QStringLiteral("003.dcs"));

    const QString strPackageOk =
        QStringLiteral("ok: package \"My Book\": 2 sounds, %1 bytes, prepared for check value "
                       "C0FFEE as title 001")
            .arg(nPackage);
    const QString strBookOk = QStringLiteral(
        "ok: coordinate book \"Maths\": 3 pages, span 100, 3 papers in the page table, 5120 "
        "bytes, prepared for check value C0FFEE as title 003");
    // Covers both spellings of --against, with a space and with "=", and the option before and
    // after the copy. The copies match although preparing them for the pen made them differ from
    // the originals, so the comparison must allow for those changes.
    const struct {
        QStringList args;
        QString strOut;
    } good[] = {
        {{strPackageCopy}, strPackageOk + u'\n'},
        {{strPackageCopy, QStringLiteral("--against"), Package()},
         strPackageOk + QStringLiteral("; matches ") + Package() + u'\n'},
        {{strBookCopy}, strBookOk + u'\n'},
        {{QStringLiteral("--against=") + Book(), strBookCopy},
         strBookOk + QStringLiteral("; matches ") + Book() + u'\n'},
    };
    for (const auto& c : good) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const CliRun verified = RunCli(QStringList{QStringLiteral("verify-book")} + c.args);
        EXPECT_EQ(verified.nExit, 0) << verified.strErr.toStdString();
        EXPECT_EQ(verified.strOut, c.strOut);
    }

    // Where a sound's bytes lie in the copy.
    QFile copy(strPackageCopy);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    CPackageReader reader;
    // The package's own table tells where the first sound starts. Ten bytes further on lies inside
    // the sound's data, so changing that byte leaves the package readable and can be found only by
    // comparing with the original.
    ASSERT_TRUE(reader.Read(&copy));
    const qint64 nInSound = reader.Entries().front().first.nOffset + 10;
    copy.close();
    const QString strOtherBook = Path(QStringLiteral("other.dcb"));
    // The same book but for the first character of its identifier: "X" (0x58) in place of "0"
    // (0x30). The case "another book" expects this to be the first difference, at offset 8.
    ASSERT_TRUE(CMirvane::WriteCoordinateBook(strOtherBook, QStringLiteral("X") + kGuid.mid(1),
                                              {QString(), QString(), QStringLiteral("DCBMaths")},
                                              QStringLiteral("2024-03-01"), 3, 100));

    // Each case spoils one thing in a copy that was good a moment ago. The changes flip bits where
    // any difference will do, so the byte is sure to change whatever it was, and write fixed
    // values where the message quotes them.
    const struct {
        const char* pName;
        QString strCopy;
        // Edits the bytes in memory. In the page table an entry takes 4 bytes from offset 424, so
        // paper 2 is at 428 and paper 3 at 432. With three pages the entries allowed are 650, 753
        // and 856: 754 is one off, and 650 written for paper 3 repeats that of paper 1.
        std::function<void(QByteArray&)> change;
        // Left empty where the fault must be found from the copy alone, such as a missing marker
        // or an impossible page entry.
        QString strOriginal; // empty: no --against
        // Compared as the start of the message. A text that ends in a line break fixes its whole
        // line, while one that ends in "(" leaves the byte values after it open. For the shortened
        // book, 5120 less 100 gives the 5020 bytes named.
        QString strError;    // after "lexmora-cli verify-book: COPY: "
    } damaged[] = {
        {"a sound's byte", strPackageCopy,
         [&](QByteArray& b) { b[nInSound] = static_cast<char>(b[nInSound] ^ 0x01); }, Package(),
         QStringLiteral("differs from the original at offset %1 (").arg(nInSound)},
        {"a page code's byte", strBookCopy,
         [](QByteArray& b) { b[3000] = static_cast<char>(b[3000] ^ 0x80); }, Book(),
         QStringLiteral("differs from the original at offset 3000 (")},
        {"a truncated package", strPackageCopy, [](QByteArray& b) { b.chop(100); }, Package(),
         QStringLiteral("not a package: file is truncated: ")},
        {"a truncated book", strBookCopy, [](QByteArray& b) { b.chop(100); }, Book(),
         QStringLiteral(
             "the copy has 5020 bytes, the original 5120: they differ from offset 5020 on\n")},
        {"the package's marker removed",
         strPackageCopy,
         [](QByteArray& b) { b.replace(100, 4, "\xFF\xFF\xFF\xFF"); },
         {},
         QStringLiteral("not prepared for a pen: offset 100 does not hold \"PREP\"\n")},
        {"the book's marker removed", strBookCopy,
         [](QByteArray& b) { b.replace(352, 4, QByteArray(4, '\0')); }, Book(),
         QStringLiteral("not prepared for a pen: offset 352 does not hold \"PREP\"\n")},
        {"an entry that is no page's",
         strBookCopy,
         [](QByteArray& b) { PutU32(b, 428, 754); },
         {},
         QStringLiteral("the page table entry of paper 2 at offset 428 is 754, which is no page's "
                        "(650 + 103 * r for r from 0 to 2)\n")},
        {"two entries the same", strBookCopy, [](QByteArray& b) { PutU32(b, 432, 650); }, Book(),
         QStringLiteral(
             "the page table entries of papers 1 and 3 (at offsets 424 and 432) are both 650\n")},
        {"another book", strBookCopy, [](QByteArray&) {}, strOtherBook,
         QStringLiteral(
             "differs from the original at offset 8 (0x30 in the copy, 0x58 in the original)\n")},
    };
    for (const auto& c : damaged) {
        SCOPED_TRACE(c.pName);
        // Read anew from the pen for each case, so the changes do not add up and the installed
        // copies stay good for the runs that follow.
        QByteArray bytes = ReadTestFile(c.strCopy);
        c.change(bytes);
        // Keeps the suffix of the copy, but the name holds no title number, so a mismatch between
        // number and name cannot be reported ahead of the fault under test.
        const QString strCopy = Path(QStringLiteral("damaged.") + QFileInfo(c.strCopy).suffix());
        ASSERT_TRUE(WriteTestFile(strCopy, bytes));
        QStringList args{QStringLiteral("verify-book"), strCopy};
        if (!c.strOriginal.isEmpty())
            args << QStringLiteral("--against") << c.strOriginal;
        const CliRun verified = RunCli(args);
        EXPECT_EQ(verified.nExit, 1);
        // A copy that fails must not also get an "ok" line.
        EXPECT_TRUE(verified.strOut.isEmpty()) << verified.strOut.toStdString();
        EXPECT_TRUE(verified.strErr.startsWith(QStringLiteral("lexmora-cli verify-book: ") +
                                               strCopy + QStringLiteral(": ") + c.strError))
            << verified.strErr.toStdString();
        QFile::remove(strCopy);
    }

    const QString strPipe = Path(QStringLiteral("pipe.das"));
    ASSERT_TRUE(MakePipe(strPipe));
    // First wrong usage, with 2: no copy, two copies, --against without a file, and an unknown
    // option. Then files that cannot be read, with 1: a missing copy, a missing original and a
    // pipe. The pipe is why these runs have a time limit.
    const struct {
        QStringList args;
        int nExit;
    } others[] = {
        {{}, 2},
        {{strBookCopy, strPackageCopy}, 2},
        {{strBookCopy, QStringLiteral("--against")}, 2},
        {{strBookCopy, QStringLiteral("--bogus")}, 2},
        {{Path(QStringLiteral("missing.dcs"))}, 1},
        {{strBookCopy, QStringLiteral("--against"), Path(QStringLiteral("missing.dcb"))}, 1},
        {{strPipe}, 1},
    };
    for (const auto& c : others) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const CliRun verified =
            RunCli(QStringList{QStringLiteral("verify-book")} + c.args, {}, kPatience);
        EXPECT_EQ(verified.nExit, c.nExit) << verified.strErr.toStdString();
        EXPECT_FALSE(verified.strErr.isEmpty());
    }
}

// A book folder that is a file, or a link that leads round in a loop, is not an empty pen: the
// commands say what is wrong.
TEST_F(PenBooksCommandsTest, ABookFolderThatCannotHoldBooksIsNamed) {
    const QString strFile = MakeTestPen(QStringLiteral("file"), QStringLiteral("C0FFEE"));
    // The folder has to go before a plain file can take its name. Cutting off the "/" below gives
    // the path of the entry itself.
    ASSERT_TRUE(QDir(Custom(strFile)).removeRecursively());
    ASSERT_TRUE(WriteTestFile(Custom(strFile).chopped(1), "a file"));
    const QString strLoop = MakeTestPen(QStringLiteral("loop"), QStringLiteral("C0FFEE"));
    ASSERT_TRUE(QDir(Custom(strLoop)).removeRecursively());
    // The link points to its own path, so following it never arrives anywhere.
    ASSERT_TRUE(QFile::link(Custom(strLoop).chopped(1), Custom(strLoop).chopped(1)));
    const struct {
        QString strRoot;
        QString strError;
    } cases[] = {
        {strFile,
         QStringLiteral("USER/CUSTOM on the pen is a file, not a folder: it cannot hold books.")},
        {strLoop,
         QStringLiteral(
             "A link on the pen leads round in a loop, so the book folder USER/CUSTOM cannot be "
             "reached.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.strRoot.toStdString());
        // A listing and a clean-up must both fail here. Treating the folder as empty would give a
        // success and hide the trouble from the user.
        for (const QStringList& args :
             {QStringList{QStringLiteral("books"), QStringLiteral("--pen"), c.strRoot},
              QStringList{QStringLiteral("remove-book"), QStringLiteral("--pen"), c.strRoot,
                          QStringLiteral("--stale")}}) {
            const CliRun run = RunCli(args, {}, kPatience);
            EXPECT_EQ(run.nExit, 1);
            EXPECT_EQ(run.strOut, QString());
            EXPECT_EQ(run.strErr, QStringLiteral("lexmora-cli ") + args.front() +
                                      QStringLiteral(": ") + c.strError + u'\n');
        }
        // An install puts its own sentence in front of the same explanation, and does so without
        // the "lexmora-cli" and command name that the other two print.
        const CliRun install =
            RunCli({QStringLiteral("install-book"), Book(), QStringLiteral("--pen"), c.strRoot}, {},
                   kPatience);
        EXPECT_EQ(install.nExit, 1);
        EXPECT_EQ(install.strErr,
                  QStringLiteral("Book file copy error, please try again! ") + c.strError + u'\n');
    }
    // None of the three commands may replace or remove the file that stands in the folder's place.
    EXPECT_EQ(ReadTestFile(Custom(strFile).chopped(1)), QByteArray("a file"));
}

// The copy of an install that is still running holds a lock: it is neither listed nor removed as
// a leftover, and the leftovers of interrupted installs still are.
TEST_F(PenBooksCommandsTest, TheCopyOfARunningInstallIsNoLeftover) {
    const QString strRoot = MakeTestPen(QStringLiteral("pen"), QStringLiteral("C0FFEE"));
    // Both names have the form of a leftover, so the lock taken below is all that tells the
    // running copy from the abandoned one.
    const QString strRunning = Custom(strRoot, QStringLiteral(".001.dcs.Ab3dEf.tmp"));
    const QString strLeft = Custom(strRoot, QStringLiteral(".002.das.Zz9yX8"));
    ASSERT_TRUE(WriteTestFile(strRunning, "being copied"));
    ASSERT_TRUE(WriteTestFile(strLeft, "left behind"));
    // Opening for reading is enough, as flock does not need write access. O_CLOEXEC keeps the
    // programs started below from inheriting the descriptor: they must meet the lock as strangers,
    // and none may hold it on after the close.
    const int nFd = ::open(QFile::encodeName(strRunning).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(nFd, 0);
    ASSERT_EQ(::flock(nFd, LOCK_EX), 0); // as the running install holds it

    const CliRun books = RunCli({QStringLiteral("books"), QStringLiteral("--pen"), strRoot});
    EXPECT_EQ(books.nExit, 0);
    // The 11 bytes are those of "left behind". The locked copy is missing from the leftovers and
    // from the sum that clean-up would free, and it does not count as a book either.
    EXPECT_EQ(WithoutRoom(books.strOut),
              QStringLiteral("no books on the pen\n\nstale (left by interrupted installs):\n"
                             ".002.das.Zz9yX8\t11 bytes\n\n"
                             "room: N bytes in all: 0 bytes in books, N bytes in other files, N "
                             "bytes free\n\n"
                             "clean-up would free 11 bytes:\n"
                             "USER/CUSTOM/.002.das.Zz9yX8\t11 bytes\n"));
    // Removes what the listing above offered and passes over the locked file, which is no error:
    // the exit code stays 0.
    const CliRun stale = RunCli({QStringLiteral("remove-book"), QStringLiteral("--pen"), strRoot,
                                 QStringLiteral("--stale")});
    EXPECT_EQ(stale.nExit, 0) << stale.strErr.toStdString();
    EXPECT_TRUE(stale.strOut.contains(QStringLiteral("removed USER/CUSTOM/.002.das.Zz9yX8\n")))
        << stale.strOut.toStdString();
    EXPECT_FALSE(stale.strOut.contains(QStringLiteral("removed USER/CUSTOM/.001.dcs")))
        << stale.strOut.toStdString();
    // The running install's file must still have its contents, not merely its name.
    EXPECT_EQ(ReadTestFile(strRunning), QByteArray("being copied"));
    EXPECT_FALSE(QFile::exists(strLeft));

    // Once the install is over, what it left is a leftover like any other.
    ::close(nFd);
    // Closing the descriptor released the lock, since no other one shared it. The same command now
    // takes the file it passed over before.
    const CliRun after = RunCli({QStringLiteral("remove-book"), QStringLiteral("--pen"), strRoot,
                                 QStringLiteral("--stale")});
    EXPECT_EQ(after.strOut, QStringLiteral("removed USER/CUSTOM/.001.dcs.Ab3dEf.tmp\n"));
    EXPECT_TRUE(Names(Custom(strRoot)).isEmpty());
}

// A copy that names another title number than its file name, or whose page table puts no page
// on any paper, does not match its original.
TEST_F(PenBooksCommandsTest, VerifyBookChecksTheNumberAgainstTheNameAndAnEmptyTable) {
    const QString strRoot = MakeTestPen(QStringLiteral("pen"), QStringLiteral("C0FFEE"));
    InstallBook(strRoot, 1);
    const QByteArray copy = ReadTestFile(Custom(strRoot, QStringLiteral("001.dcs")));
    // The bytes still carry title number 1 from the install, so under the name 002.dcs the number
    // inside and the name disagree.
    ASSERT_TRUE(WriteTestFile(Custom(strRoot, QStringLiteral("002.dcs")), copy));
    QByteArray empty = copy;
    // Overwrites offsets 424 to 1023 with as many zero bytes, so the file keeps its 5120 bytes and
    // its marker, and the empty page table is what gets reported.
    empty.replace(424, 600, QByteArray(600, '\0'));
    ASSERT_TRUE(
        WriteTestFile(Path(QStringLiteral("copy.dcs")), empty)); // a name that says no number
    const struct {
        const char* pName;
        QString strError;
    } cases[] = {
        {"002.dcs",
         QStringLiteral(
             "the title number at offset 356 is 1, but the file is named for title 002")},
        {"copy.dcs",
         QStringLiteral("the page table at offset 424 is all zero: no page is on any paper")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        const QString strName = QString::fromLatin1(c.pName);
        // Names that start with a digit lie in the pen's book folder, and the other one lies
        // beside the pen, where it was written above.
        const QString strCopy =
            strName.front().isDigit() ? Custom(strRoot, strName) : Path(strName);
        // The original is given, yet the expected message names the fault itself and not an offset
        // where the two files differ.
        const CliRun run =
            RunCli({QStringLiteral("verify-book"), strCopy, QStringLiteral("--against"), Book()});
        EXPECT_EQ(run.nExit, 1);
        // The whole error output is compared, so one fault gives one line and nothing more.
        EXPECT_EQ(run.strErr, QStringLiteral("lexmora-cli verify-book: ") + strCopy +
                                  QStringLiteral(": ") + c.strError + u'\n');
    }
}
