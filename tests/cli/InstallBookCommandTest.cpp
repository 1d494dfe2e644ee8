// lexmora-cli install-book as a user runs it, on coordinate books and pen folders.
#include "pen/Mirvane.h"
#include "pen/PenList.h"
#include "pen/TaliInfo.h"
#include "support/CliRun.h"
#include "support/MountHelpers.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <map>

namespace {

const QString kGuid = QStringLiteral("0123456789abcdefABCDEF0123456789");
const QString kCheck = QStringLiteral("C0FFEE");
const QString kCorrupted = QStringLiteral("DCB file is corrupted, please re-download file!");
const QString kPlainPen = QStringLiteral("No support Common Reading Pen!");
const QString kGeneralMode = QStringLiteral("Do not support the general mode of installation!");
const QString kPaperUsed =
    QStringLiteral("Coordinate paper has been used, please write the number of idle!");
const QString kBeyond = QStringLiteral("Beyond the limit of the number of coordinate paper!");
const QString kNoBook = QStringLiteral("Book files does not exist, check!");

// The pens the tests install on.
enum class Pen { Plain, Reading, GeneralFirst };

class InstallBookCommandTest : public ::testing::Test {
protected:
    QString Path(const QString& strName) const { return m_dir.path() + u'/' + strName; }

    // A book of nPages pages and span 100, as a download brings it.
    QString Book(int nPages) {
        const QString strBook = Path(QStringLiteral("book%1.dcb").arg(nPages));
        EXPECT_TRUE(CMirvane::WriteCoordinateBook(
            strBook, kGuid, {QString(), QString(), QStringLiteral("DCBMaths")},
            QStringLiteral("2024-03-01"), nPages, 100));
        return strBook;
    }

    // A fresh pen folder of the kind asked for; its root ends with "/".
    QString MakeTestPen(Pen kind) {
        const QString strRoot = Path(QStringLiteral("pen%1/").arg(++m_nPens));
        PenSettings settings;
        settings.strCheckNum = kCheck;
        if (kind == Pen::Reading)
            settings.nSpecial = -1;
        if (kind == Pen::GeneralFirst) {
            settings.nSpecial = 3;
            settings.strModules = QStringLiteral("GENERAL:0|VARUDIRI:1");
            settings.nCurrent = 0;
        }
        const Result made = MakePen(strRoot, settings);
        EXPECT_TRUE(made) << made.strError.toStdString();
        return strRoot;
    }

    static QString Custom(const QString& strRoot, const QString& strName) {
        return strRoot + QStringLiteral("USER/CUSTOM/") + strName;
    }

    static int CurrentModule(const QString& strRoot) {
        QString strList;
        return CTaliInfo::GetModule(strRoot, strList, 0, 0);
    }

    static CliRun Install(const QString& strBook, const QString& strRoot,
                          const QStringList& extra) {
        return RunCli(
            QStringList{QStringLiteral("install-book"), strBook, QStringLiteral("--pen"), strRoot} +
            extra);
    }

    QTemporaryDir m_dir;
    int m_nPens = 0;
};

} // namespace

TEST_F(InstallBookCommandTest, InstallsPreparedWithThePageTable) {
    const struct {
        const char* pName;
        Pen pen;
        int nPages;
        QStringList args;
        std::map<int, std::int32_t> entries; // every other entry of the stored table is 0
        QString strPaperLines;               // what book-info shows of the table
    } cases[] = {
        {"as it comes",
         Pen::Plain,
         3,
         {},
         {{0, 650}, {1, 753}, {2, 856}},
         QStringLiteral("paper 1: 650\npaper 2: 753\npaper 3: 856\n")},
        {"page 2 on paper 5",
         Pen::Plain,
         3,
         {QStringLiteral("--paper"), QStringLiteral("2=5")},
         {{0, 650}, {4, 753}, {2, 856}},
         QStringLiteral("paper 1: 650\npaper 3: 856\npaper 5: 753\n")},
        {"shifted, then paper 1 is free",
         Pen::Plain,
         3,
         {QStringLiteral("--shift"), QStringLiteral("+1"), QStringLiteral("--paper=2=1")},
         {{1, 650}, {0, 753}, {3, 856}},
         QStringLiteral("paper 1: 753\npaper 2: 650\npaper 4: 856\n")},
        {"shifted to the last paper",
         Pen::Plain,
         5,
         {QStringLiteral("--shift=+95")},
         {{95, 650}, {96, 753}, {97, 856}, {98, 959}, {99, 1062}},
         QStringLiteral(
             "paper 96: 650\npaper 97: 753\npaper 98: 856\npaper 99: 959\npaper 100: 1062\n")},
        {"shifted back",
         Pen::Plain,
         3,
         {QStringLiteral("--shift"), QStringLiteral("+10"), QStringLiteral("--shift"),
          QStringLiteral("-09")},
         {{1, 650}, {2, 753}, {3, 856}},
         QStringLiteral("paper 2: 650\npaper 3: 753\npaper 4: 856\n")},
        {"module chosen",
         Pen::GeneralFirst,
         3,
         {QStringLiteral("--module"), QStringLiteral("VARUDIRI")},
         {{0, 650}, {1, 753}, {2, 856}},
         QStringLiteral("paper 1: 650\npaper 2: 753\npaper 3: 856\n")},
        {"module chosen by its shown name",
         Pen::GeneralFirst,
         3,
         {QStringLiteral("--module"), QStringLiteral("Speical")},
         {{0, 650}, {1, 753}, {2, 856}},
         QStringLiteral("paper 1: 650\npaper 2: 753\npaper 3: 856\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        const QString strRoot = MakeTestPen(c.pen);
        const CliRun run = Install(Book(c.nPages), strRoot, c.args);
        ASSERT_EQ(run.nExit, 0) << run.strErr.toStdString();
        EXPECT_TRUE(run.strOut.startsWith(QStringLiteral("Maths [2024-03-01][")));
        EXPECT_TRUE(run.strOut.contains(
            QStringLiteral("\nTitle label 001\nInstalling Ruvare's book ...\n")));
        EXPECT_TRUE(run.strOut.endsWith(QStringLiteral("\n100%\nBook file add successful!\n"
                                                       "installed as USER/CUSTOM/001.dcs on ") +
                                        strRoot + u'\n'))
            << run.strOut.toStdString();
        EXPECT_TRUE(run.strErr.isEmpty()) << run.strErr.toStdString();

        const QString strCopy = Custom(strRoot, QStringLiteral("001.dcs"));
        const auto prepared = CMirvane::GetPreparedFor(strCopy);
        ASSERT_TRUE(prepared.has_value());
        EXPECT_EQ(prepared->strCheckNum, kCheck);
        EXPECT_EQ(prepared->nTitleNumber, 1);
        const QList<std::int32_t> table = CMirvane::GetRuvareBookPageInfo(strCopy);
        ASSERT_EQ(table.size(), 150);
        for (int i = 0; i < 150; ++i) {
            const auto found = c.entries.find(i);
            EXPECT_EQ(table[i], found == c.entries.end() ? 0 : found->second) << "entry " << i;
        }
        const CliRun info = RunCli({QStringLiteral("book-info"), strCopy});
        ASSERT_EQ(info.nExit, 0);
        EXPECT_TRUE(info.strOut.endsWith(
            QStringLiteral("prepared for check value: C0FFEE\ntitle number: 1\n") +
            c.strPaperLines))
            << info.strOut.toStdString();
        if (c.pen == Pen::GeneralFirst) {
            EXPECT_EQ(CurrentModule(strRoot), 1);
        }
    }
}

TEST_F(InstallBookCommandTest, TitleLabelsAndReplacing) {
    const QString strBook = Book(3);
    const QString strRoot = MakeTestPen(Pen::Plain);
    const QByteArray older = PatternBytes(2000, 7);
    ASSERT_TRUE(WriteTestFile(Custom(strRoot, QStringLiteral("001.dcs")), older));
    ASSERT_TRUE(WriteTestFile(Custom(strRoot, QStringLiteral("002.dcs")), older));

    const struct {
        QStringList args;
        QString strInstalled;
        int nTitle;
    } installs[] = {
        {{}, QStringLiteral("003.dcs"), 3},
        {{QStringLiteral("--title"), QStringLiteral("7")}, QStringLiteral("007.dcs"), 7},
        {{QStringLiteral("--title=1"), QStringLiteral("--yes")}, QStringLiteral("001.dcs"), 1},
    };
    for (const auto& install : installs) {
        SCOPED_TRACE(install.strInstalled.toStdString());
        if (install.nTitle == 1) {
            // Without --yes the book there stays as it was.
            const CliRun run =
                Install(strBook, strRoot, {QStringLiteral("--title"), QStringLiteral("1")});
            EXPECT_EQ(run.nExit, 1);
            EXPECT_EQ(
                run.strErr,
                QStringLiteral("Title label already exist, and whether the cover of the book? "
                               "(use --yes to replace it)\n"));
            EXPECT_EQ(ReadTestFile(Custom(strRoot, QStringLiteral("001.dcs"))), older);
        }
        const CliRun run = Install(strBook, strRoot, install.args);
        ASSERT_EQ(run.nExit, 0) << run.strErr.toStdString();
        EXPECT_TRUE(
            run.strOut.contains(QStringLiteral("installed as USER/CUSTOM/") + install.strInstalled))
            << run.strOut.toStdString();
        const auto prepared = CMirvane::GetPreparedFor(Custom(strRoot, install.strInstalled));
        ASSERT_TRUE(prepared.has_value());
        EXPECT_EQ(prepared->strCheckNum, kCheck);
        EXPECT_EQ(prepared->nTitleNumber, install.nTitle);
    }
    EXPECT_EQ(ReadTestFile(Custom(strRoot, QStringLiteral("002.dcs"))), older);
    EXPECT_EQ(QDir(Custom(strRoot, QString())).entryList(QDir::Files | QDir::Hidden).size(), 4);
}

TEST_F(InstallBookCommandTest, RefusalsLeaveThePenAsItWas) {
    const QString strBook3 = Book(3);
    const QString strBook5 = Book(5);
    // A book whose identifier has 31 characters.
    const QString strShortId = Path(QStringLiteral("short.dcb"));
    ASSERT_TRUE(QFile::copy(strBook3, strShortId));
    {
        QFile file(strShortId);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.seek(8 + 31) &&
                    file.write("\0", 1) == 1);
    }

    const struct {
        const char* pName;
        QString strBook;
        Pen pen;
        QStringList args;
        int nExit;
        QString strError; // the beginning of standard error
    } cases[] = {
        {"identifier of 31", strShortId, Pen::Plain, {}, 1, kCorrupted},
        {"no such book", Path(QStringLiteral("missing.dcb")), Pen::Plain, {}, 1, kNoBook},
        {"plain reading pen", strBook3, Pen::Reading, {}, 1, kPlainPen},
        {"general mode current", strBook3, Pen::GeneralFirst, {}, 1, kGeneralMode},
        {"general mode chosen",
         strBook3,
         Pen::GeneralFirst,
         {QStringLiteral("--module=general")},
         1,
         kGeneralMode},
        {"paper in use",
         strBook3,
         Pen::Plain,
         {QStringLiteral("--paper"), QStringLiteral("2=1")},
         1,
         kPaperUsed},
        {"paper in use before the shift",
         strBook3,
         Pen::Plain,
         {QStringLiteral("--paper"), QStringLiteral("2=1"), QStringLiteral("--shift"),
          QStringLiteral("+1")},
         1,
         kPaperUsed},
        {"beyond paper 100",
         strBook5,
         Pen::Plain,
         {QStringLiteral("--shift"), QStringLiteral("+96")},
         1,
         kBeyond},
        {"below paper 1",
         strBook5,
         Pen::Plain,
         {QStringLiteral("--shift"), QStringLiteral("-1")},
         1,
         kBeyond},
        {"title 1000",
         strBook3,
         Pen::Plain,
         {QStringLiteral("--title"), QStringLiteral("1000")},
         2,
         {}},
        {"title 0",
         strBook3,
         Pen::Plain,
         {QStringLiteral("--title"), QStringLiteral("000")},
         2,
         {}},
        {"paper of page 0",
         strBook3,
         Pen::Plain,
         {QStringLiteral("--paper"), QStringLiteral("0=3")},
         2,
         {}},
        {"paper of page 4 of 3",
         strBook3,
         Pen::Plain,
         {QStringLiteral("--paper"), QStringLiteral("4=9")},
         2,
         {}},
        {"paper 101",
         strBook3,
         Pen::Plain,
         {QStringLiteral("--paper"), QStringLiteral("2=101")},
         2,
         {}},
        {"paper 0",
         strBook3,
         Pen::Plain,
         {QStringLiteral("--paper"), QStringLiteral("2=0")},
         2,
         {}},
        {"paper without page",
         strBook3,
         Pen::Plain,
         {QStringLiteral("--paper"), QStringLiteral("5")},
         2,
         {}},
        {"shift without sign",
         strBook3,
         Pen::Plain,
         {QStringLiteral("--shift"), QStringLiteral("5")},
         2,
         {}},
        {"shift of three digits",
         strBook3,
         Pen::Plain,
         {QStringLiteral("--shift"), QStringLiteral("+100")},
         2,
         {}},
        {"title without value", strBook3, Pen::Plain, {QStringLiteral("--title")}, 2, {}},
        {"unknown module",
         strBook3,
         Pen::GeneralFirst,
         {QStringLiteral("--module"), QStringLiteral("NOPE")},
         2,
         {}},
        {"module on a pen without modules",
         strBook3,
         Pen::Plain,
         {QStringLiteral("--module"), QStringLiteral("VARUDIRI")},
         2,
         {}},
        {"unknown option", strBook3, Pen::Plain, {QStringLiteral("--force")}, 2, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        const QString strRoot = MakeTestPen(c.pen);
        const CliRun run = Install(c.strBook, strRoot, c.args);
        EXPECT_EQ(run.nExit, c.nExit);
        if (c.nExit == 2) {
            EXPECT_TRUE(run.strErr.startsWith(QStringLiteral("lexmora-cli install-book: ")) &&
                        run.strErr.contains(QStringLiteral("\n\nusage: lexmora-cli install-book")))
                << run.strErr.toStdString();
        } else {
            EXPECT_TRUE(run.strErr.startsWith(c.strError + u'\n')) << run.strErr.toStdString();
        }
        EXPECT_TRUE(QDir(Custom(strRoot, QString()))
                        .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        if (c.pen == Pen::GeneralFirst) {
            EXPECT_EQ(CurrentModule(strRoot), 0);
        }
    }
    const CliRun unknown =
        Install(strBook3, MakeTestPen(Pen::GeneralFirst), {QStringLiteral("--module=NOPE")});
    EXPECT_TRUE(unknown.strErr.contains(QStringLiteral("only: GENERAL, VARUDIRI (Speical)")))
        << unknown.strErr.toStdString();
    const QString strFull = MakeTestPen(Pen::Plain);
    for (int n = 1; n <= 999; ++n)
        ASSERT_TRUE(
            WriteTestFile(Custom(strFull, TitleNumberText(n) + QStringLiteral(".dcs")), {}));
    const CliRun full = Install(strBook3, strFull, {});
    EXPECT_EQ(full.nExit, 1);
    EXPECT_TRUE(full.strErr.contains(QStringLiteral("every title label from 001 to 999 is taken")))
        << full.strErr.toStdString();
    EXPECT_EQ(ReadTestFile(Custom(strFull, QStringLiteral("001.dcs"))), QByteArray());
    const CliRun notAPen = Install(strBook3, m_dir.path(), {});
    EXPECT_EQ(notAPen.nExit, 1);
    EXPECT_TRUE(notAPen.strErr.contains(QStringLiteral(": no pen there (no TALIPEN.INI)")))
        << notAPen.strErr.toStdString();
}

// A pen folder cannot be ejected: the book is installed all the same, and the failure says so.
TEST_F(InstallBookCommandTest, EjectFailureKeepsTheBook) {
    const QString strRoot = MakeTestPen(Pen::Plain);
    const CliRun run = Install(Book(3), strRoot, {QStringLiteral("--eject")});
    EXPECT_EQ(run.nExit, 1);
    EXPECT_TRUE(run.strOut.contains(QStringLiteral("installed as USER/CUSTOM/001.dcs")))
        << run.strOut.toStdString();
    EXPECT_TRUE(
        run.strErr.startsWith(QStringLiteral("Eject Hardware failure, please try again later! ")))
        << run.strErr.toStdString();
    EXPECT_TRUE(run.strErr.endsWith(QStringLiteral("The book stays installed as ") +
                                    Custom(strRoot, QStringLiteral("001.dcs")) +
                                    QStringLiteral(".\n")))
        << run.strErr.toStdString();
    EXPECT_TRUE(CMirvane::GetPreparedFor(Custom(strRoot, QStringLiteral("001.dcs"))).has_value());
}

// A title label is digits in range or nothing: a typo never picks another book's label, which
// --yes would replace.
TEST_F(InstallBookCommandTest, TitleLabelsAreTakenOnlyWhole) {
    const QString strBook = Book(3);
    const QString strRoot = MakeTestPen(Pen::Plain);
    const QByteArray older = PatternBytes(2000, 7);
    ASSERT_TRUE(WriteTestFile(Custom(strRoot, QStringLiteral("007.dcs")), older));
    for (const char* pTitle : {"1e3", "7abc", "", " 7", "+7", "0x10", "0", "1000", "99999999999"}) {
        SCOPED_TRACE(pTitle);
        const CliRun run = Install(
            strBook, strRoot,
            {QStringLiteral("--title"), QString::fromLatin1(pTitle), QStringLiteral("--yes")});
        EXPECT_EQ(run.nExit, 2);
        EXPECT_TRUE(run.strErr.startsWith(
            QStringLiteral("lexmora-cli install-book: --title takes a title label "
                           "from 1 to 999 (digits only), not \"") +
            QString::fromLatin1(pTitle) + QStringLiteral("\"\n")))
            << run.strErr.toStdString();
        EXPECT_EQ(QDir(Custom(strRoot, QString())).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("007.dcs")});
    }
    EXPECT_EQ(ReadTestFile(Custom(strRoot, QStringLiteral("007.dcs"))), older);
}

// A book whose page count is damaged is no book to install: refused before the pen is touched,
// as Brevlet refuses it at start-up.
TEST_F(InstallBookCommandTest, ADamagedPageCountIsRefusedBeforeThePenIsTouched) {
    const QString strRoot = MakeTestPen(Pen::Plain);
    const QByteArray older = PatternBytes(2000, 7);
    ASSERT_TRUE(WriteTestFile(Custom(strRoot, QStringLiteral("001.dcs")), older));
    for (const std::uint32_t nPages : {0u, 1001u, 0x80000000u}) {
        SCOPED_TRACE(nPages);
        QByteArray bytes = ReadTestFile(Book(3));
        for (int i = 0; i < 4; ++i)
            bytes[40 + i] = static_cast<char>((nPages >> (8 * i)) & 0xFF);
        const QString strDamaged = Path(QStringLiteral("damaged.dcb"));
        ASSERT_TRUE(WriteTestFile(strDamaged, bytes));
        const CliRun run =
            Install(strDamaged, strRoot,
                    {QStringLiteral("--title"), QStringLiteral("1"), QStringLiteral("--yes")});
        EXPECT_EQ(run.nExit, 1);
        EXPECT_EQ(run.strErr, kCorrupted + u'\n');
        EXPECT_EQ(ReadTestFile(Custom(strRoot, QStringLiteral("001.dcs"))), older);
        EXPECT_EQ(QDir(Custom(strRoot, QString())).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("001.dcs")});
    }
}

// Re-installing a book from the pen onto its own title label, on a pen with no room for a
// second copy: refused with the reason, and the book stays.
TEST_F(InstallBookCommandTest, ReinstallingFromThePenOntoItsOwnLabelKeepsTheBook) {
    const QString strBig = Path(QStringLiteral("big.dcb"));
    ASSERT_TRUE(CMirvane::WriteCoordinateBook(
        strBig, kGuid, {QString(), QString(), QStringLiteral("DCBBig")},
        QStringLiteral("2024-03-01"), 3, 100, 2 * 1024 * 1024));
    const QString strRoot = Path(QStringLiteral("small/"));
    ASSERT_TRUE(QDir().mkpath(strRoot));
    if (!MountTmpfs(strRoot, "4m"))
        GTEST_SKIP();
    const CMountGuard unmount(strRoot);
    PenSettings settings;
    settings.strCheckNum = kCheck;
    ASSERT_TRUE(MakePen(strRoot, settings));
    ASSERT_EQ(Install(strBig, strRoot, {QStringLiteral("--title"), QStringLiteral("1")}).nExit, 0);
    const QString strOnPen = Custom(strRoot, QStringLiteral("001.dcs"));
    const QByteArray installed = ReadTestFile(strOnPen);

    const CliRun run =
        Install(strOnPen, strRoot,
                {QStringLiteral("--title"), QStringLiteral("1"), QStringLiteral("--yes"),
                 QStringLiteral("--paper"), QStringLiteral("2=9")});
    EXPECT_EQ(run.nExit, 1);
    EXPECT_TRUE(run.strErr.startsWith(
        QStringLiteral("Tali insufficient space, allow enough space to store the "
                       "book! The book to install is the very book it would replace")))
        << run.strErr.toStdString();
    EXPECT_EQ(ReadTestFile(strOnPen), installed);
    EXPECT_EQ(QDir(Custom(strRoot, QString())).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("001.dcs")});
}

// What a book says of itself is shown, not obeyed: every command prints its control characters
// escaped, each line stays one line.
TEST_F(InstallBookCommandTest, BookTextIsPrintedWithControlCharactersEscaped) {
    const QString strBook = Path(QStringLiteral("evil.dcb"));
    ASSERT_TRUE(CMirvane::WriteCoordinateBook(
        strBook, kGuid, {QString(), QString(), QStringLiteral("DCBEvil\nLine\x1b[31mRed\rX\tY")},
        QStringLiteral("2024\x1b]0;"), 3, 100));
    const QString strShown = QStringLiteral("Evil\\nLine\\x1b[31mRed\\rX\\tY");
    const QString strRoot = MakeTestPen(Pen::Plain);
    const CliRun install = Install(strBook, strRoot, {QStringLiteral("--verify")});
    ASSERT_EQ(install.nExit, 0) << install.strErr.toStdString();
    EXPECT_TRUE(install.strOut.startsWith(strShown + QStringLiteral(" [2024\\x1b]0;][5.00 KB]\n")))
        << install.strOut.toStdString();
    EXPECT_TRUE(
        install.strOut.contains(QStringLiteral("verified: coordinate book \"") + strShown + u'"'))
        << install.strOut.toStdString();

    const QString strCopy = Custom(strRoot, QStringLiteral("001.dcs"));
    const CliRun info = RunCli({QStringLiteral("book-info"), strCopy});
    ASSERT_EQ(info.nExit, 0) << info.strErr.toStdString();
    EXPECT_TRUE(info.strOut.contains(QStringLiteral("\ntitle (English): DCB") + strShown + u'\n'))
        << info.strOut.toStdString();
    EXPECT_TRUE(info.strOut.contains(QStringLiteral("\ndate: 2024\\x1b]0;\n")))
        << info.strOut.toStdString();

    const CliRun books = RunCli({QStringLiteral("books"), QStringLiteral("--pen"), strRoot});
    ASSERT_EQ(books.nExit, 0) << books.strErr.toStdString();
    EXPECT_TRUE(books.strOut.startsWith(QStringLiteral("001\tcoordinate book\t") + strShown +
                                        QStringLiteral("\t5120 bytes\tprepared for this "
                                                       "pen\twhole\n\nroom: ")))
        << books.strOut.toStdString();

    const CliRun verify =
        RunCli({QStringLiteral("verify-book"), strCopy, QStringLiteral("--against"), strBook});
    ASSERT_EQ(verify.nExit, 0) << verify.strErr.toStdString();
    EXPECT_EQ(verify.strOut.count(u'\n'), 1) << verify.strOut.toStdString();
    EXPECT_TRUE(verify.strOut.contains(strShown)) << verify.strOut.toStdString();
    for (const CliRun* pRun : {&install, &info, &books, &verify})
        EXPECT_FALSE(pRun->strOut.contains(QChar(0x1b)) || pRun->strOut.contains(u'\r'));
}

// The example that ./run.sh --brevlet prints (and the README's) works on the demo book, run as
// printed.
TEST_F(InstallBookCommandTest, ThePrintedExampleWorksOnTheDemoBook) {
    const QString strScript = QStringLiteral(LEXMORA_SOURCE_DIR "/scripts/brevlet-example");
    const QString strBook = Path(QStringLiteral("demo/Farm.dcb"));
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("demo"))));
    QProcess make;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LEXMORA_CLI"), QStringLiteral(LEXMORA_CLI));
    make.setProcessEnvironment(environment);
    make.start(QStringLiteral("bash"), {strScript, QStringLiteral("make-book"), strBook});
    ASSERT_TRUE(make.waitForFinished(60000));
    ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();

    const QString strPen = Path(QStringLiteral("pen"));
    QProcess print;
    print.start(QStringLiteral("bash"), {strScript, QStringLiteral("commands"), strBook, strPen});
    ASSERT_TRUE(print.waitForFinished(60000));
    ASSERT_EQ(print.exitCode(), 0) << print.readAllStandardError().toStdString();
    QList<QStringList> commands;
    for (const QString& strLine : QString::fromUtf8(print.readAllStandardOutput()).split(u'\n')) {
        if (strLine.trimmed().isEmpty())
            continue;
        const QStringList words = QProcess::splitCommand(strLine);
        ASSERT_FALSE(words.isEmpty());
        ASSERT_EQ(words.front(), QStringLiteral("build/bin/lexmora-cli")) << strLine.toStdString();
        commands.append(words.mid(1));
    }
    ASSERT_GE(commands.size(), 4);

    // The README shows the same install with its own names for the book and the pen.
    const QString strReadme =
        QString::fromUtf8(ReadTestFile(QStringLiteral(LEXMORA_SOURCE_DIR "/README.md")));
    static const QRegularExpression readmeInstall(
        QStringLiteral("`build/bin/lexmora-cli (install-book [^`]*)`"));
    int nReadme = 0;
    for (const QRegularExpressionMatch& match : readmeInstall.globalMatch(strReadme)) {
        QStringList words = QProcess::splitCommand(match.captured(1));
        for (QString& strWord : words) {
            if (strWord.endsWith(QLatin1String(".dcb"), Qt::CaseInsensitive))
                strWord = strBook;
            else if (strWord == QLatin1String("/tmp/pen"))
                strWord = strPen;
        }
        commands.append(words);
        ++nReadme;
    }
    EXPECT_GE(nReadme, 2);

    for (const QStringList& args : commands) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const CliRun run = RunCli(args);
        EXPECT_EQ(run.nExit, 0) << run.strErr.toStdString();
    }
    EXPECT_EQ(CMirvane::GetRuvareBookPageInfo(strPen + QStringLiteral("/USER/CUSTOM/001.dcs"))[19],
              753);
}
