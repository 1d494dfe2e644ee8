// lexmora-cli make-book and book-info as a user runs them.
#include "support/TestFiles.h"

#include "support/CliRun.h"
#include <QDate>
#include <QDir>

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Exactly 32 ASCII letters and digits in both cases. The refused identifiers below are built from
// it by cutting, adding or swapping one character, so its length matters.
const QString kGuid = QStringLiteral("0123456789abcdefABCDEF0123456789");

// Changes bytes of a file in place, as a pen library would.
bool Patch(const QString& strPath, qint64 nAt, const QByteArray& bytes) {
    QFile file(strPath);
    // ReadWrite keeps the existing content, where WriteOnly alone would truncate the file. A
    // failed open, a failed seek or a short write gives false, and the file is closed when the
    // object goes out of scope.
    return file.open(QIODevice::ReadWrite) && file.seek(nAt) && file.write(bytes) == bytes.size();
}

// Four bytes, lowest first, whatever the byte order of the machine: 650 is 0x28A and becomes 8A 02
// 00 00.
QByteArray U32Bytes(std::uint32_t nValue) {
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>((nValue >> (8 * i)) & 0xFF);
    return bytes;
}

// A preparation block as docs/book-format.md lays it out.
QByteArray PreparationBlock(const QByteArray& checkValue, std::uint32_t nTitleNumber) {
    // 4 bytes of mark, 4 of title number and 64 of check value padded with zeros make 72 bytes.
    // The check value must not exceed 64 bytes, or the block grows into what follows it.
    return "PREP" + U32Bytes(nTitleNumber) + checkValue + QByteArray(64 - checkValue.size(), '\0');
}

// GoogleTest builds a new fixture for each test, so every test gets an empty folder of its own,
// removed with the object.
class BookCommandsTest : public ::testing::Test {
protected:
    QString Path(const QString& strName) const { return m_dir.path() + u'/' + strName; }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(BookCommandsTest, MakeBookThenBookInfoShowsEveryField) {
    const QString strBook = Path(QStringLiteral("maths.dcb"));
    // Options are given both as "--name value" and as "--name=value", so both spellings are
    // covered. No Traditional Chinese title is given.
    CliRun run = RunCli({QStringLiteral("make-book"), strBook, QStringLiteral("--guid"), kGuid,
                         QStringLiteral("--title"), QStringLiteral("Maths"),
                         QStringLiteral("--title-chs=数学"), QStringLiteral("--pages"),
                         QStringLiteral("3"), QStringLiteral("--span"), QStringLiteral("250"),
                         QStringLiteral("--date"), QStringLiteral("2024-03-01")});
    ASSERT_EQ(run.nExit, 0) << run.strErr.toStdString();
    EXPECT_EQ(QFileInfo(strBook).size(), 1024 + 4096);

    run = RunCli({QStringLiteral("book-info"), strBook});
    ASSERT_EQ(run.nExit, 0) << run.strErr.toStdString();
    // The whole output is compared, so the order of the lines counts and an extra one fails. Each
    // title gained the DCB prefix, and the Traditional Chinese line shows the English title
    // because none was given for it.
    EXPECT_EQ(run.strOut, QStringLiteral("kind: coordinate book\n"
                                         "identifier: 0123456789abcdefABCDEF0123456789\n"
                                         "title (Simplified Chinese): DCB数学\n"
                                         "title (Traditional Chinese): DCBMaths\n"
                                         "title (English): DCBMaths\n"
                                         "date: 2024-03-01\n"
                                         "pages: 3\n"
                                         "span: 250\n"
                                         "prepared: no\n"));
}

TEST_F(BookCommandsTest, MakeBookDefaultsAndPrefix) {
    const QString strBook = Path(QStringLiteral("plain.dcb"));
    // The date is taken before and after the run, and either is accepted below, so a run across
    // midnight does not fail.
    const QString strBefore = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    CliRun run = RunCli({QStringLiteral("make-book"), strBook, QStringLiteral("--guid"), kGuid,
                         QStringLiteral("--title"), QStringLiteral("DCBAlready")});
    const QString strAfter = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    ASSERT_EQ(run.nExit, 0) << run.strErr.toStdString();
    run = RunCli({QStringLiteral("book-info"), strBook});
    ASSERT_EQ(run.nExit, 0) << run.strErr.toStdString();
    // A title that already begins with DCB does not get the prefix a second time.
    EXPECT_TRUE(run.strOut.contains(QStringLiteral("title (Simplified Chinese): DCBAlready\n")));
    EXPECT_TRUE(run.strOut.contains(QStringLiteral("title (English): DCBAlready\n")));
    // 12 pages and a span of 100 are what make-book uses when the options are absent.
    EXPECT_TRUE(run.strOut.contains(QStringLiteral("pages: 12\n")));
    EXPECT_TRUE(run.strOut.contains(QStringLiteral("span: 100\n")));
    EXPECT_TRUE(run.strOut.contains(QStringLiteral("date: ") + strBefore + u'\n') ||
                run.strOut.contains(QStringLiteral("date: ") + strAfter + u'\n'))
        << run.strOut.toStdString();

    // An empty Chinese title leaves that language to the English one.
    run =
        RunCli({QStringLiteral("make-book"), strBook, QStringLiteral("--guid"), kGuid,
                QStringLiteral("--title"), QStringLiteral("Maths"), QStringLiteral("--title-cht="),
                QStringLiteral("--title-chs"), QStringLiteral("数学")});
    ASSERT_EQ(run.nExit, 0) << run.strErr.toStdString();
    const QByteArray bytes = ReadTestFile(strBook);
    // The 96 bytes at 160 hold the Traditional Chinese title and stay zero. The English title that
    // book-info shows for it below is therefore chosen on reading, not stored in the file. This
    // second make-book also replaced the book already at the same path.
    EXPECT_EQ(bytes.mid(160, 96), QByteArray(96, '\0'));
    run = RunCli({QStringLiteral("book-info"), strBook});
    EXPECT_TRUE(run.strOut.contains(QStringLiteral("title (Traditional Chinese): DCBMaths\n")));
}

// The preparation block and page table written where docs/book-format.md puts them show up.
TEST_F(BookCommandsTest, BookInfoShowsWhatACopyWasPreparedFor) {
    const QString strCopy = Path(QStringLiteral("007.dcs"));
    ASSERT_EQ(RunCli({QStringLiteral("make-book"), strCopy, QStringLiteral("--guid"), kGuid,
                      QStringLiteral("--title"), QStringLiteral("Maths"), QStringLiteral("--pages"),
                      QStringLiteral("3")})
                  .nExit,
              0);
    // The block covers bytes 352 to 423, so the page table patched next begins right behind it at
    // 424.
    ASSERT_TRUE(Patch(strCopy, 352, PreparationBlock("7F3A09C2", 7)));
    // One 32-bit entry for each paper: paper 1 at 424, paper 2 at 428, paper 3 at 432.
    ASSERT_TRUE(Patch(strCopy, 424, U32Bytes(650) + U32Bytes(753) + U32Bytes(856)));
    // Entry 149 counted from zero is paper 150, at 424 + 596 = 1020, the last four bytes before
    // offset 1024. All bits set must print as -1, so entries are read as signed.
    ASSERT_TRUE(Patch(strCopy, 424 + 149 * 4, U32Bytes(0xFFFFFFFF)));
    const CliRun run = RunCli({QStringLiteral("book-info"), strCopy});
    ASSERT_EQ(run.nExit, 0) << run.strErr.toStdString();
    // Just the end is compared, since the date above it is today's. The papers from 4 to 149 were
    // never patched and print no line, while paper 150 is listed although the book has 3 pages.
    EXPECT_TRUE(run.strOut.endsWith(QStringLiteral("pages: 3\n"
                                                   "span: 100\n"
                                                   "prepared for check value: 7F3A09C2\n"
                                                   "title number: 7\n"
                                                   "paper 1: 650\n"
                                                   "paper 2: 753\n"
                                                   "paper 3: 856\n"
                                                   "paper 150: -1\n")))
        << run.strOut.toStdString();
}

TEST_F(BookCommandsTest, BookInfoOnAPackage) {
    const QString strFolder = Path(QStringLiteral("Book/"));
    ASSERT_TRUE(WriteTestFile(
        strFolder + QStringLiteral("Book.lmp"),
        "[CONFIG]\r\nBOOKNAME=My Book\r\nBOOKGUID={01234567-89AB-CDEF-0123-456789ABCDEF}\r\n"));
    ASSERT_TRUE(WriteTestFile(strFolder + QStringLiteral("00001.mp3"), PatternBytes(900, 1)));
    ASSERT_TRUE(WriteTestFile(strFolder + QStringLiteral("title.mp3"), PatternBytes(300, 2)));
    const QString strPackage = Path(QStringLiteral("001.das"));
    // The package comes from the real build command, so book-info is tried on what the program
    // itself writes.
    CliRun run = RunCli({QStringLiteral("build"), strFolder + QStringLiteral("Book.lmp"),
                         QStringLiteral("-o"), strPackage});
    ASSERT_EQ(run.nExit, 0) << run.strErr.toStdString();

    run = RunCli({QStringLiteral("book-info"), strPackage});
    ASSERT_EQ(run.nExit, 0) << run.strErr.toStdString();
    EXPECT_EQ(run.strOut, QStringLiteral("kind: package\nbook name: My Book\nprepared: no\n"));

    // In a package the same block sits at 100, not at 352 as in a coordinate book. Patching it in
    // turns the "prepared: no" seen above into the check value and title number.
    ASSERT_TRUE(Patch(strPackage, 100, PreparationBlock("PEN-1", 42)));
    run = RunCli({QStringLiteral("book-info"), strPackage});
    ASSERT_EQ(run.nExit, 0) << run.strErr.toStdString();
    EXPECT_EQ(run.strOut, QStringLiteral("kind: package\nbook name: My Book\n"
                                         "prepared for check value: PEN-1\ntitle number: 42\n"));
}

TEST_F(BookCommandsTest, WrongArgumentsExitWithTwo) {
    const QString strOut = Path(QStringLiteral("out.dcb"));
    // A complete and valid command. Cases that append to it carry a single flaw, so the refusal
    // can only come from that flaw.
    const QStringList base = {QStringLiteral("make-book"), strOut,
                              QStringLiteral("--guid"),    kGuid,
                              QStringLiteral("--title"),   QStringLiteral("Maths")};
    // Numbers are tried just outside their limits: pages at 0 and 1001, span at 0 and 65536. Title
    // lengths count bytes with the prefix included: 94 letters and DCB make 97, one more than the
    // 96-byte field, and 32 characters of three UTF-8 bytes each make 96, or 99 with the prefix.
    const struct {
        const char* pName;
        QStringList args;
    } cases[] = {
        {"make-book alone", {QStringLiteral("make-book")}},
        {"no output",
         {QStringLiteral("make-book"), QStringLiteral("--guid"), kGuid, QStringLiteral("--title"),
          QStringLiteral("T")}},
        {"two outputs", base + QStringList{Path(QStringLiteral("second.dcb"))}},
        {"no guid",
         {QStringLiteral("make-book"), strOut, QStringLiteral("--title"), QStringLiteral("T")}},
        {"guid of 31",
         {QStringLiteral("make-book"), strOut, QStringLiteral("--guid"), kGuid.left(31),
          QStringLiteral("--title"), QStringLiteral("T")}},
        {"guid of 33",
         {QStringLiteral("make-book"), strOut, QStringLiteral("--guid"), kGuid + u'0',
          QStringLiteral("--title"), QStringLiteral("T")}},
        {"guid with a dash",
         {QStringLiteral("make-book"), strOut, QStringLiteral("--guid"), kGuid.left(31) + u'-',
          QStringLiteral("--title"), QStringLiteral("T")}},
        {"guid with a letter beyond ASCII",
         {QStringLiteral("make-book"), strOut, QStringLiteral("--guid"),
          kGuid.left(31) + QChar(0xE9), QStringLiteral("--title"), QStringLiteral("T")}},
        {"guid without value",
         {QStringLiteral("make-book"), strOut, QStringLiteral("--title"), QStringLiteral("T"),
          QStringLiteral("--guid")}},
        {"no title", {QStringLiteral("make-book"), strOut, QStringLiteral("--guid"), kGuid}},
        {"empty title",
         {QStringLiteral("make-book"), strOut, QStringLiteral("--guid"), kGuid,
          QStringLiteral("--title=")}},
        {"title of 97 bytes",
         {QStringLiteral("make-book"), strOut, QStringLiteral("--guid"), kGuid,
          QStringLiteral("--title"), QString(94, u'x')}},
        {"Chinese title too long",
         base + QStringList{QStringLiteral("--title-chs"), QString(32, QChar(0x4E66))}},
        {"pages 0", base + QStringList{QStringLiteral("--pages"), QStringLiteral("0")}},
        {"pages 1001", base + QStringList{QStringLiteral("--pages"), QStringLiteral("1001")}},
        {"pages -1", base + QStringList{QStringLiteral("--pages=-1")}},
        {"pages not a number",
         base + QStringList{QStringLiteral("--pages"), QStringLiteral("many")}},
        {"span 0", base + QStringList{QStringLiteral("--span"), QStringLiteral("0")}},
        {"span 65536", base + QStringList{QStringLiteral("--span"), QStringLiteral("65536")}},
        {"date of 17 bytes", base + QStringList{QStringLiteral("--date"), QString(17, u'1')}},
        {"unknown option", base + QStringList{QStringLiteral("--colour"), QStringLiteral("red")}},
        {"book-info alone", {QStringLiteral("book-info")}},
        {"book-info of two files", {QStringLiteral("book-info"), strOut, strOut}},
        {"book-info with an unknown option",
         {QStringLiteral("book-info"), QStringLiteral("--all"), strOut}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        const CliRun run = RunCli(c.args);
        EXPECT_EQ(run.nExit, 2);
        // The first argument of every case is the command, so the usage text must be that
        // command's own and must go to the error output.
        EXPECT_TRUE(run.strErr.contains(QStringLiteral("usage: lexmora-cli ") + c.args.front()))
            << run.strErr.toStdString();
        // The cases share one output path, so a book written by one of them would also fail those
        // after it. Arguments have to be refused before anything is created.
        EXPECT_FALSE(QFile::exists(strOut));
    }
    // Help that was asked for is no error: it goes to standard output with exit code 0, unlike the
    // usage text after wrong arguments.
    for (const char* pCommand : {"make-book", "book-info"}) {
        const CliRun run = RunCli({QString::fromLatin1(pCommand), QStringLiteral("--help")});
        EXPECT_EQ(run.nExit, 0);
        EXPECT_TRUE(
            run.strOut.startsWith(QStringLiteral("usage: lexmora-cli ") + QLatin1String(pCommand)));
    }
}

// Here the arguments are well formed and the work itself fails, which gives 1 where wrong
// arguments give 2.
TEST_F(BookCommandsTest, FailuresExitWithOne) {
    const QString strText = Path(QStringLiteral("notes.txt"));
    ASSERT_TRUE(WriteTestFile(strText, QByteArray(2000, 'n')));
    CliRun run = RunCli({QStringLiteral("book-info"), strText});
    EXPECT_EQ(run.nExit, 1);
    EXPECT_EQ(run.strErr, QStringLiteral("lexmora-cli book-info: ") + strText +
                              QStringLiteral(": not a coordinate book or package\n"));
    EXPECT_TRUE(run.strOut.isEmpty());

    // A folder can't be read as a book, and it gets the same answer as a file of another kind.
    run = RunCli({QStringLiteral("book-info"), m_dir.path()});
    EXPECT_EQ(run.nExit, 1);
    EXPECT_TRUE(run.strErr.endsWith(QStringLiteral(": not a coordinate book or package\n")));

    run = RunCli({QStringLiteral("book-info"), Path(QStringLiteral("missing.dcb"))});
    EXPECT_EQ(run.nExit, 1);
    // Some message is required, but its wording is left open.
    EXPECT_FALSE(run.strErr.isEmpty());

    // The parent folders are not created on the way; the message has to name the full path that
    // was asked for.
    const QString strMissingFolder = Path(QStringLiteral("no/such/book.dcb"));
    run = RunCli({QStringLiteral("make-book"), strMissingFolder, QStringLiteral("--guid"), kGuid,
                  QStringLiteral("--title"), QStringLiteral("T")});
    EXPECT_EQ(run.nExit, 1);
    EXPECT_TRUE(run.strErr.startsWith(QStringLiteral("lexmora-cli make-book: ") + strMissingFolder))
        << run.strErr.toStdString();
    EXPECT_TRUE(run.strErr.contains(QStringLiteral("does not exist"))) << run.strErr.toStdString();

    run = RunCli({QStringLiteral("make-book"), m_dir.path(), QStringLiteral("--guid"), kGuid,
                  QStringLiteral("--title"), QStringLiteral("T")});
    EXPECT_EQ(run.nExit, 1);
    EXPECT_TRUE(run.strErr.contains(QStringLiteral("is a folder"))) << run.strErr.toStdString();

    // A pipe named for the book stays a pipe.
    const QString strPipe = Path(QStringLiteral("pipe.dcb"));
    // Nothing reads this pipe, and a plain open for writing would block until a reader came. The
    // command therefore has to look at the kind of file before it opens it, or this test would
    // hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(strPipe).constData(), 0600), 0);
    run = RunCli({QStringLiteral("make-book"), strPipe, QStringLiteral("--guid"), kGuid,
                  QStringLiteral("--title"), QStringLiteral("T")});
    EXPECT_EQ(run.nExit, 1);
    EXPECT_EQ(run.strErr, QStringLiteral("lexmora-cli make-book: Cannot write %1: it is a pipe, "
                                         "not a regular file.\n")
                              .arg(strPipe));
    struct stat st {};
    // lstat does not follow links, so a link put in the pipe's place would not pass. Its result is
    // tested first, so the mode is looked at only when the call filled it in.
    EXPECT_TRUE(::lstat(QFile::encodeName(strPipe).constData(), &st) == 0 && S_ISFIFO(st.st_mode));
}
