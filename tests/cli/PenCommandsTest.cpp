// The pen commands of lexmora-cli, run as processes on pen folders.
#include "pen/Mirvane.h"
#include "support/CliRun.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class PenCommandsTest : public ::testing::Test {
protected:
    QString PenRoot() const { return m_dir.path() + QStringLiteral("/pen/"); }
    QString Project() const { return m_dir.path() + QStringLiteral("/Book/Book.lmp"); }

    void SetUp() override {
        ASSERT_TRUE(WriteTestFile(Project(), "[CONFIG]\r\nBOOKNAME=My Book\r\n"));
        ASSERT_TRUE(
            WriteTestFile(m_dir.path() + QStringLiteral("/Book/00001.mp3"), PatternBytes(3000, 1)));
        ASSERT_TRUE(
            WriteTestFile(m_dir.path() + QStringLiteral("/Book/title.mp3"), PatternBytes(300, 2)));
    }

    // The variable is set on every run, and empty unless a test passes a folder, so a value from
    // the tester's own environment does not change the result.
    CliRun Run(const QStringList& args, const QString& strPenRoots = {}) {
        return RunCli(args, {{QStringLiteral("TALI_PEN_ROOTS"), strPenRoots}});
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(PenCommandsTest, MakePenThenListIt) {
    CliRun run = Run({QStringLiteral("pens")});
    EXPECT_EQ(run.nExit, 0);
    EXPECT_EQ(run.strOut, QStringLiteral("Please connect Tali!\n"));

    run = Run({QStringLiteral("make-pen"), PenRoot(), QStringLiteral("--name"),
               QStringLiteral("Reader"), QStringLiteral("--version"), QStringLiteral("2.1"),
               QStringLiteral("--check"), QStringLiteral("ABC"), QStringLiteral("--modules"),
               QStringLiteral("A:1|VARUDIRI:1"), QStringLiteral("--current"), QStringLiteral("1")});
    ASSERT_EQ(run.nExit, 0) << run.strErr.toStdString();
    run = Run({QStringLiteral("pens")}, PenRoot());
    EXPECT_EQ(run.strOut, PenRoot() + QStringLiteral(" Reader (2.1)\t") + PenRoot() + u'\n');

    const struct {
        QStringList args;
        int nExit;
    } cases[] = {
        {{QStringLiteral("make-pen")}, 2},
        {{QStringLiteral("make-pen"), PenRoot(), QStringLiteral("--special"), QStringLiteral("x")},
         2},
        {{QStringLiteral("make-pen"), PenRoot(), QStringLiteral("--modules"), QStringLiteral("A")},
         1},
        {{QStringLiteral("pens"), QStringLiteral("extra")}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        EXPECT_EQ(Run(c.args).nExit, c.nExit);
    }
}

TEST_F(PenCommandsTest, InstallProposesTheNumberAndAsksBeforeReplacing) {
    ASSERT_EQ(Run({QStringLiteral("make-pen"), PenRoot(), QStringLiteral("--check"),
                   QStringLiteral("C0FFEE")})
                  .nExit,
              0);
    CliRun run = Run({QStringLiteral("install"), Project(), QStringLiteral("--pen"), PenRoot()});
    ASSERT_EQ(run.nExit, 0) << run.strErr.toStdString();
    EXPECT_TRUE(run.strOut.startsWith(QStringLiteral("Title number 001\n")))
        << run.strOut.toStdString();
    EXPECT_TRUE(run.strOut.contains(QStringLiteral("\n100%\n")));
    EXPECT_TRUE(run.strOut.contains(QStringLiteral("Install Smart Tali file successfully.\n")));
    EXPECT_TRUE(run.strOut.endsWith(QStringLiteral("Next free title number 002\n")));
    const auto prepared =
        CMirvane::GetPreparedFor(PenRoot() + QStringLiteral("USER/CUSTOM/001.das"));
    ASSERT_TRUE(prepared.has_value());
    EXPECT_EQ(prepared->strCheckNum, QStringLiteral("C0FFEE"));

    run = Run({QStringLiteral("install"), Project(), QStringLiteral("--pen"), PenRoot(),
               QStringLiteral("--title"), QStringLiteral("1")});
    EXPECT_EQ(run.nExit, 1);
    EXPECT_TRUE(run.strErr.contains(QStringLiteral("--yes"))) << run.strErr.toStdString();
    run = Run({QStringLiteral("install"), Project(), QStringLiteral("--pen"), PenRoot(),
               QStringLiteral("--title=1"), QStringLiteral("--yes")});
    EXPECT_EQ(run.nExit, 0) << run.strErr.toStdString();

    const struct {
        QStringList args;
        int nExit;
        const char* pError;
    } cases[] = {
        {{QStringLiteral("install"), Project(), QStringLiteral("--pen"), PenRoot(),
          QStringLiteral("--title"), QStringLiteral("101")},
         2,
         "--title takes a title number from 1 to 100 (digits only), not \"101\""},
        {{QStringLiteral("install"), Project(), QStringLiteral("--pen"), m_dir.path()},
         1,
         "no pen there"},
        {{QStringLiteral("install"), Project()}, 2, "--pen"},
        {{QStringLiteral("install"), Project(), QStringLiteral("--pen"), PenRoot(),
          QStringLiteral("--kind"), QStringLiteral("x")},
         2,
         "unknown book kind"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        run = Run(c.args);
        EXPECT_EQ(run.nExit, c.nExit);
        EXPECT_TRUE(run.strErr.contains(QString::fromLatin1(c.pError))) << run.strErr.toStdString();
    }
}

TEST_F(PenCommandsTest, AFolderCannotBeEjected) {
    ASSERT_EQ(Run({QStringLiteral("make-pen"), PenRoot()}).nExit, 0);
    const CliRun run = Run({QStringLiteral("eject"), PenRoot()});
    EXPECT_EQ(run.nExit, 1);
    EXPECT_TRUE(
        run.strErr.startsWith(QStringLiteral("Eject hardware failure, please try again later!")));
    EXPECT_TRUE(run.strErr.contains(QStringLiteral("not a mounted volume")))
        << run.strErr.toStdString();
}

TEST_F(PenCommandsTest, FilesTooLargeForIniFilesAreRefusedWithTheReason) {
    const QByteArray tooLarge =
        QByteArray("[CONFIG]\r\nBOOKNAME=Big\r\n") + QByteArray(1024 * 1024, ';');
    const QString strBigProject = m_dir.path() + QStringLiteral("/Big/Big.lmp");
    const QString strBigPen = m_dir.path() + QStringLiteral("/bigpen/");
    ASSERT_TRUE(WriteTestFile(strBigProject, tooLarge));
    ASSERT_TRUE(WriteTestFile(strBigPen + QStringLiteral("TALIPEN.INI"), tooLarge));

    CliRun run = Run({QStringLiteral("pens")}, strBigPen);
    EXPECT_EQ(run.nExit, 0);
    EXPECT_EQ(run.strOut, QStringLiteral("Please connect Tali!\n")) << "no pen";

    const struct {
        QStringList args;
        const char* pError;
    } cases[] = {
        {{QStringLiteral("info"), strBigProject}, "lexmora-cli info: Cannot read "},
        {{QStringLiteral("install"), Project(), QStringLiteral("--pen"), strBigPen},
         "no pen there (Cannot read "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        run = Run(c.args);
        EXPECT_EQ(run.nExit, 1);
        EXPECT_TRUE(run.strErr.contains(QString::fromLatin1(c.pError))) << run.strErr.toStdString();
        EXPECT_TRUE(run.strErr.contains(QLatin1String("larger than 1024 KiB")))
            << run.strErr.toStdString();
    }
}

// A title number is digits in range or nothing: a typo never picks another book's number, which
// --yes would replace.
TEST_F(PenCommandsTest, InstallTakesOnlyWholeTitleNumbers) {
    ASSERT_EQ(Run({QStringLiteral("make-pen"), PenRoot(), QStringLiteral("--check"),
                   QStringLiteral("C0FFEE")})
                  .nExit,
              0);
    const QString strSeven = PenRoot() + QStringLiteral("USER/CUSTOM/007.das");
    ASSERT_TRUE(WriteTestFile(strSeven, "another book"));
    for (const char* pTitle : {"1e3", "7abc", "", " 7", "+7", "0x10", "0", "101", "99999999999"}) {
        SCOPED_TRACE(pTitle);
        const CliRun run =
            Run({QStringLiteral("install"), Project(), QStringLiteral("--pen"), PenRoot(),
                 QStringLiteral("--title"), QString::fromLatin1(pTitle), QStringLiteral("--yes")});
        EXPECT_EQ(run.nExit, 2);
        EXPECT_TRUE(run.strErr.startsWith(
            QStringLiteral("lexmora-cli install: --title takes a title number from 1 "
                           "to 100 (digits only), not \"") +
            QString::fromLatin1(pTitle) + QStringLiteral("\"\n")))
            << run.strErr.toStdString();
        EXPECT_EQ(
            QDir(PenRoot() + QStringLiteral("USER/CUSTOM")).entryList(QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("007.das")});
    }
    EXPECT_EQ(ReadTestFile(strSeven), QByteArray("another book"));
    const CliRun run = Run({QStringLiteral("install"), Project(), QStringLiteral("--pen"),
                            PenRoot(), QStringLiteral("--title=007"), QStringLiteral("--yes")});
    EXPECT_EQ(run.nExit, 0) << run.strErr.toStdString();
    EXPECT_EQ(CMirvane::GetPreparedFor(strSeven)->nTitleNumber, 7);
}

// What a pen says of itself is shown, not obeyed: control characters come out escaped.
TEST_F(PenCommandsTest, PensShowsControlCharactersEscaped) {
    ASSERT_EQ(Run({QStringLiteral("make-pen"), PenRoot(), QStringLiteral("--name"),
                   QStringLiteral("Tali\x1b[2J\tX")})
                  .nExit,
              0);
    const CliRun run = Run({QStringLiteral("pens")}, PenRoot());
    EXPECT_EQ(run.strOut,
              PenRoot() + QStringLiteral(" Tali\\x1b[2J\\tX (1.0)\t") + PenRoot() + u'\n');
}
