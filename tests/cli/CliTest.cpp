// lexmora-cli as a user runs it: a real process, its output and its exit status.
#include "platform/ProcessRunner.h"
#include "support/CliRun.h"
#include "support/PipeWatchdog.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

class CliTest : public ::testing::Test {
protected:
    // The project lives one level below the temporary folder, so packages and links put directly
    // into that folder stay out of it.
    QString Folder() const { return m_dir.path() + QStringLiteral("/Book/"); }
    QString Project() const { return Folder() + QStringLiteral("Book.lmp"); }

    void SetUp() override {
        ASSERT_TRUE(WriteTestFile(
            Project(),
            "[CONFIG]\r\nBOOKNAME=My Book\r\nBOOKGUID={01234567-89AB-CDEF-0123-456789ABCDEF}\r\n"));
        Add(QStringLiteral("00001.mp3"), Mp3Frames(1000000));
        Add(QStringLiteral("00002.mp3"), QByteArray(3000, 'x')); // no frame header: no information
        Add(QStringLiteral("B/00002.mp3"), PatternBytes(4000, 3));
        Add(QStringLiteral("B/00003.mp3"), Mp3Frames(2000, 0xF3, 0x80, 0xC4));
        Add(QStringLiteral("title.mp3"), PatternBytes(500, 4));
    }

    void Add(const QString& strName, const QByteArray& bytes) {
        ASSERT_TRUE(WriteTestFile(Folder() + strName, bytes));
        m_sounds[strName] = bytes;
    }

    QTemporaryDir m_dir;
    // The bytes of each sound and of the cover, under their path in the project folder with B/
    // included. Tests compare extracted files with them and check that a build left the originals
    // alone. The project file is not among them.
    QHash<QString, QByteArray> m_sounds;
};

} // namespace

TEST_F(CliTest, InfoListsTheRowsAndTheTotals) {
    CliRun run = RunCli({QStringLiteral("info"), Project()});
    ASSERT_EQ(run.nExit, 0) << run.strErr.toStdString();
    EXPECT_EQ(run.strOut,
              QStringLiteral(
                  "00001\t√\t\t976.56 KB\t128\t44.1\tJoint\t01:02\n"
                  "00002\t√\t√\t\t\t\t\t\n"
                  "00003\t\t√\t\t\t\t\t\n"
                  "Current project have 3 sounds, total size is 985.35 KB, total time is 01:02\n"));
    run =
        RunCli({QStringLiteral("info"), QStringLiteral("--group"), QStringLiteral("B"), Project()});
    ASSERT_EQ(run.nExit, 0);
    EXPECT_TRUE(run.strOut.contains(QStringLiteral("00003\t\t√\t1.95 KB\t64\t22.1\tMono\t00:00\n")))
        << run.strOut.toStdString();
}

TEST_F(CliTest, WrongArgumentsAndMissingFiles) {
    const struct {
        QStringList args;
        int nExit;
    } cases[] = {
        {{}, 2},
        {{QStringLiteral("nonsense")}, 2},
        {{QStringLiteral("info")}, 2},
        {{QStringLiteral("info"), QStringLiteral("--group"), QStringLiteral("C"),
          QStringLiteral("x.lmp")},
         2},
        {{QStringLiteral("info"), QStringLiteral("--bogus"), QStringLiteral("x.lmp")}, 2},
        {{QStringLiteral("build"), QStringLiteral("x.lmp")}, 2},
        {{QStringLiteral("build"), QStringLiteral("x.lmp"), QStringLiteral("-o"),
          QStringLiteral("o.dab"), QStringLiteral("--kind"), QStringLiteral("big")},
         2},
        {{QStringLiteral("build"), QStringLiteral("x.lmp"), QStringLiteral("-o"),
          QStringLiteral("o.dab"), QStringLiteral("--seed"), QStringLiteral("abc")},
         2},
        {{QStringLiteral("inspect")}, 2},
        {{QStringLiteral("info"), QStringLiteral("/no/such/project.lmp")}, 1},
        {{QStringLiteral("inspect"), QStringLiteral("/no/such/book.dab")}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const CliRun run = RunCli(c.args);
        EXPECT_EQ(run.nExit, c.nExit);
        EXPECT_FALSE(run.strErr.isEmpty());
    }
    for (const char* pCommand : {"info", "build", "inspect"}) {
        const CliRun run = RunCli({QString::fromLatin1(pCommand), QStringLiteral("--help")});
        EXPECT_EQ(run.nExit, 0);
        EXPECT_TRUE(
            run.strOut.startsWith(QStringLiteral("usage: lexmora-cli ") + QLatin1String(pCommand)));
    }
}

TEST_F(CliTest, BuildInspectAndExtractRoundTrip) {
    const QString strBook = m_dir.path() + QStringLiteral("/book.dab");
    // The diglossia kind takes the sounds of both groups, so all the project's sounds must come
    // out again byte for byte.
    CliRun run = RunCli({QStringLiteral("build"), Project(), QStringLiteral("-o"), strBook,
                         QStringLiteral("--kind"), QStringLiteral("diglossia")});
    ASSERT_EQ(run.nExit, 0) << run.strErr.toStdString();
    EXPECT_TRUE(run.strOut.startsWith(QStringLiteral("Generate Smart Tali file\n")));
    EXPECT_TRUE(run.strOut.contains(QStringLiteral("Importing00002.mp3\n")));
    EXPECT_TRUE(run.strOut.endsWith(QStringLiteral("Generate Smart Tali file successfully!\n")));

    const QString strOut = m_dir.path() + QStringLiteral("/extracted");
    run = RunCli({QStringLiteral("inspect"), strBook, QStringLiteral("--extract"), strOut});
    ASSERT_EQ(run.nExit, 0) << run.strErr.toStdString();
    EXPECT_TRUE(run.strOut.contains(QStringLiteral("diglossia")));
    EXPECT_TRUE(run.strOut.contains(QStringLiteral("My Book")));
    // The first or only sound of an OID comes out in the main folder, a second record under B/.
    QHash<QString, QByteArray> expected = m_sounds;
    // 00003 has a sound only under B/, which therefore comes out in the main folder. take() also
    // removes the old key, so the loop does not look for it under B/.
    expected[QStringLiteral("00003.mp3")] = expected.take(QStringLiteral("B/00003.mp3"));
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        EXPECT_EQ(ReadTestFile(strOut + u'/' + it.key()), it.value());
    }
    EXPECT_FALSE(QFile::exists(strOut + QStringLiteral("/B/00003.mp3")));
}

TEST_F(CliTest, ASeedGivesIdenticalPackages) {
    const QString strFirst = m_dir.path() + QStringLiteral("/1.dab");
    const QString strSecond = m_dir.path() + QStringLiteral("/2.dab");
    ASSERT_EQ(RunCli({QStringLiteral("build"), Project(), QStringLiteral("-o"), strFirst,
                      QStringLiteral("--seed"), QStringLiteral("42")})
                  .nExit,
              0);
    ASSERT_EQ(RunCli({QStringLiteral("build"), Project(), QStringLiteral("--seed=42"),
                      QStringLiteral("-o"), strSecond})
                  .nExit,
              0);
    EXPECT_EQ(ReadTestFile(strFirst), ReadTestFile(strSecond));
    EXPECT_TRUE(ReadTestFile(strFirst).mid(391, 37) ==
                QByteArray("Create by Lexmora 2000-01-01 00:00:00"));
}

TEST_F(CliTest, BuildNeedsTheCover) {
    // The numbered sounds are still there, so the missing cover alone stops the build.
    ASSERT_TRUE(QFile::remove(Folder() + QStringLiteral("title.mp3")));
    const QString strBook = m_dir.path() + QStringLiteral("/book.dab");
    const CliRun run = RunCli({QStringLiteral("build"), Project(), QStringLiteral("-o"), strBook});
    EXPECT_EQ(run.nExit, 1);
    EXPECT_EQ(run.strErr, QStringLiteral("Please set the cover of the sound!\n"));
    EXPECT_FALSE(QFile::exists(strBook));
}

TEST_F(CliTest, ADamagedPackageIsReportedNotFatal) {
    const QString strBook = m_dir.path() + QStringLiteral("/book.dab");
    ASSERT_EQ(RunCli({QStringLiteral("build"), Project(), QStringLiteral("-o"), strBook}).nExit, 0);
    QByteArray bytes = ReadTestFile(strBook);
    // The package loses its last five bytes while its start stays whole. inspect has to report
    // that with status 1 and the file's name.
    bytes.chop(5);
    ASSERT_TRUE(WriteTestFile(strBook, bytes));
    const CliRun run = RunCli({QStringLiteral("inspect"), strBook});
    EXPECT_EQ(run.nExit, 1);
    EXPECT_TRUE(run.strErr.contains(QStringLiteral("book.dab"))) << run.strErr.toStdString();
}

TEST_F(CliTest, APipeNamedLikeASoundOrAPackageIsAnErrorNotAWait) {
    // A run that waits on the pipe is killed after a while and counts as a failure.
    constexpr int kPatience = 20000;
    const QString strBook = m_dir.path() + QStringLiteral("/book.dab");
    const struct {
        const char* pPipe;
        QStringList args;
        int nExit;
        const char* pError; // the start of standard error; null: the run succeeds
    } cases[] = {
        // The list shows the pipe as a sound without information; the build refuses it.
        {"Book/00004.mp3", {QStringLiteral("info"), Project()}, 0, nullptr},
        {"Book/00004.mp3",
         {QStringLiteral("build"), Project(), QStringLiteral("-o"), strBook},
         1,
         "Open the sound fail00004.mp3: Cannot open "},
        {"Book/title.mp3",
         {QStringLiteral("build"), Project(), QStringLiteral("-o"), strBook},
         1,
         "Unable to open the cover sound."},
        {"pipe.dab",
         {QStringLiteral("inspect"), m_dir.path() + QStringLiteral("/pipe.dab")},
         1,
         "lexmora-cli inspect: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const QString strPipe = m_dir.path() + u'/' + QLatin1String(c.pPipe);
        QFile::remove(strPipe);
        ASSERT_TRUE(MakePipe(strPipe));
        const CliRun run = RunCli(c.args, {}, kPatience);
        EXPECT_EQ(run.nExit, c.nExit) << run.strErr.toStdString();
        if (c.pError) {
            EXPECT_TRUE(run.strErr.startsWith(QString::fromUtf8(c.pError)))
                << run.strErr.toStdString();
        }
        EXPECT_FALSE(QFile::exists(strBook));
        QFile::remove(strPipe);
    }
}

TEST_F(CliTest, BuildNeverWritesOverTheProjectOrItsSounds) {
    const QString strLink = m_dir.path() + QStringLiteral("/link.dab");
    // The link lies outside the project under a name of its own, so only following it shows that
    // the output is one of the sounds.
    ASSERT_TRUE(QFile::link(Folder() + QStringLiteral("00002.mp3"), strLink));
    const QString strSame = QStringLiteral("it is the same file as %1, which would be lost");
    const struct {
        QString strOutput;
        QString strWhy;
    } cases[] = {
        {Project(), strSame.arg(Project())},
        {Folder() + QStringLiteral("00001.mp3"),
         strSame.arg(Folder() + QStringLiteral("00001.mp3"))},
        // A sound of the group the kind does not read is the project's all the same.
        {Folder() + QStringLiteral("B/00002.mp3"),
         strSame.arg(Folder() + QStringLiteral("B/00002.mp3"))},
        {Folder() + QStringLiteral("title.mp3"),
         strSame.arg(Folder() + QStringLiteral("title.mp3"))},
        {strLink, strSame.arg(Folder() + QStringLiteral("00002.mp3"))},
        {Folder() + QStringLiteral("B"), QStringLiteral("it is a folder, not a regular file")},
    };
    // Kept apart because m_sounds does not hold the project file.
    const QByteArray project = ReadTestFile(Project());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.strOutput.toStdString());
        const CliRun run =
            RunCli({QStringLiteral("build"), Project(), QStringLiteral("-o"), c.strOutput});
        EXPECT_EQ(run.nExit, 1);
        // The two-argument arg() fills both places in one pass, so a percent sign and digit inside
        // a path is not taken for a place to fill.
        EXPECT_EQ(run.strErr, QStringLiteral("Cannot write %1: %2.\n").arg(c.strOutput, c.strWhy));
        EXPECT_EQ(ReadTestFile(Project()), project);
        for (auto it = m_sounds.cbegin(); it != m_sounds.cend(); ++it)
            EXPECT_EQ(ReadTestFile(Folder() + it.key()), it.value()) << it.key().toStdString();
        // The five are Book.lmp, 00001.mp3, 00002.mp3, title.mp3 and the folder B. Hidden entries
        // count too, so a temporary file left beside them shows up.
        EXPECT_EQ(
            QDir(Folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(),
            5);
    }
    // The refused build has not put a regular file in the link's place.
    EXPECT_TRUE(QFileInfo(strLink).isSymLink());
}

TEST_F(CliTest, BuildWritesThroughALinkToAnotherFile) {
    const QString strPlain = m_dir.path() + QStringLiteral("/plain.dab");
    const QString strReal = m_dir.path() + QStringLiteral("/real.dab");
    const QString strLink = m_dir.path() + QStringLiteral("/link.dab");
    ASSERT_TRUE(WriteTestFile(strReal, "old"));
    ASSERT_TRUE(QFile::link(strReal, strLink));
    // plain.dab is the measure: the same project and seed give the same bytes, so what arrives
    // through the link can be compared with it.
    for (const QString& strOutput : {strPlain, strLink}) {
        const CliRun run = RunCli({QStringLiteral("build"), Project(), QStringLiteral("-o"),
                                   strOutput, QStringLiteral("--seed"), QStringLiteral("7")});
        ASSERT_EQ(run.nExit, 0) << run.strErr.toStdString();
    }
    // Moving a finished file over the output name would replace the link and leave the old content
    // in real.dab; the two checks together rule that out.
    EXPECT_EQ(QFile::symLinkTarget(strLink), strReal);
    EXPECT_EQ(ReadTestFile(strReal), ReadTestFile(strPlain));
}

TEST_F(CliTest, ExtractWritesNeitherOverTheBookNorOverWhatIsNoRegularFile) {
    const QString strBuilt = m_dir.path() + QStringLiteral("/book.dab");
    ASSERT_EQ(RunCli({QStringLiteral("build"), Project(), QStringLiteral("-o"), strBuilt}).nExit,
              0);
    const QByteArray book = ReadTestFile(strBuilt);
    const QString strSame = QStringLiteral("it is the same file as %1, which would be lost");
    const struct {
        QString strName;   // the book's own name, in the folder extracted into ("" : book.dab)
        QString strLinked; // a link in that folder to the book
        QString strPipe;   // a pipe in that folder
        QString strTarget; // the file refused, in that folder
        bool bSameAsBook;
    } cases[] = {
        {QStringLiteral("00001.mp3"), {}, {}, QStringLiteral("00001.mp3"), true},
        {QStringLiteral("title.mp3"), {}, {}, QStringLiteral("title.mp3"), true},
        {{}, QStringLiteral("00003.mp3"), {}, QStringLiteral("00003.mp3"), true},
        {{}, {}, QStringLiteral("00002.mp3"), QStringLiteral("00002.mp3"), false},
    };
    int nCase = 0;
    for (const auto& c : cases) {
        // A folder for each case keeps the copy, link or pipe of one out of the next.
        const QString strFolder = m_dir.path() + QStringLiteral("/out%1").arg(++nCase);
        SCOPED_TRACE(strFolder.toStdString());
        ASSERT_TRUE(QDir().mkpath(strFolder));
        // The book lies outside the folder unless the case gives it the name of a file to be
        // extracted. Then a copy inside is inspected, which its own extraction would overwrite.
        QString strBook = strBuilt;
        if (!c.strName.isEmpty()) {
            strBook = strFolder + u'/' + c.strName;
            ASSERT_TRUE(QFile::copy(strBuilt, strBook));
        }
        // The file to be written is a link to the book here, so writing through it would destroy
        // the book.
        if (!c.strLinked.isEmpty())
            ASSERT_TRUE(QFile::link(strBook, strFolder + u'/' + c.strLinked));
        if (!c.strPipe.isEmpty())
            ASSERT_EQ(::mkfifo(QFile::encodeName(strFolder + u'/' + c.strPipe).constData(), 0600),
                      0);
        // Taken once the copy, link or pipe is in place. Without QDir::System entryList() would
        // leave out the pipe.
        const QStringList before = QDir(strFolder).entryList(QDir::AllEntries | QDir::Hidden |
                                                             QDir::System | QDir::NoDotAndDotDot);

        // The last argument limits the run, since opening the pipe could wait for a partner that
        // never comes.
        const CliRun run =
            RunCli({QStringLiteral("inspect"), strBook, QStringLiteral("--extract"), strFolder}, {},
                   20000);
        EXPECT_EQ(run.nExit, 1);
        const QString strTarget = strFolder + u'/' + c.strTarget;
        // The first path is the file refused, the second the book as the command line names it,
        // also where a link joins the two.
        EXPECT_EQ(run.strErr,
                  QStringLiteral("lexmora-cli inspect: Cannot write %1: %2.\n")
                      .arg(strTarget, c.bSameAsBook
                                          ? strSame.arg(strBook)
                                          : QStringLiteral("it is a pipe, not a regular file")));
        EXPECT_EQ(ReadTestFile(strBook), book);
        // Nothing is written before every file to be written has been found fit.
        EXPECT_EQ(QDir(strFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                            QDir::NoDotAndDotDot),
                  before);
    }
}
