// The sound commands of lexmora-cli as a user runs them, with the real lame and mp3gain.
#include "CliRun.h"
#include "ProcessRunner.h"
#include "TestFiles.h"
#include "ToneMp3.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

class SoundCommandsTest : public ::testing::Test {
protected:
    QString Folder() const { return m_dir.path() + QStringLiteral("/Book/"); }
    QString Project() const { return Folder() + QStringLiteral("Book.lmp"); }
    QString Path(const QString& strName) const { return m_dir.path() + u'/' + strName; }

    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_tempRoot.isValid());
        ASSERT_TRUE(WriteTestFile(Project(), "[CONFIG]\r\nBOOKNAME=My Book\r\n"));
    }

    // Each run gets its own temporary folder, so covert.tmp is never shared with another test.
    CliRun Run(const QStringList& args) {
        return RunCli(args, {{QStringLiteral("TMPDIR"), m_tempRoot.path()}});
    }


    QTemporaryDir m_dir;
    QTemporaryDir m_tempRoot;
};

// Text that lame refuses to read as a sound.
QByteArray NotASound() {
    return QByteArray("plain text, not a sound\n").repeated(20);
}

} // namespace

TEST_F(SoundCommandsTest, ImportQueuesTheNumberedFilesOnly) {
    const QString strIn = Path(QStringLiteral("in/"));
    for (const char* pName : {"1.mp3", "0002 intro.mp3", "abc.mp3", "70000.mp3"})
        ASSERT_TRUE(WriteTestFile(strIn + QString::fromUtf8(pName), PatternBytes(900, pName[0])));
    CliRun run = Run({QStringLiteral("import"), Project(), strIn});
    ASSERT_EQ(run.nExit, 0) << run.strErr.toStdString();
    EXPECT_EQ(run.strOut,
              QStringLiteral("queued: 0002 intro.mp3 -> ") + Folder() +
                  QStringLiteral("00002.mp3\nqueued: 1.mp3 -> ") + Folder() +
                  QStringLiteral("00001.mp3\nskipped: 70000.mp3 (out of range)\n"
                                 "skipped: abc.mp3 (not a number)\n") +
                  strIn + QStringLiteral("0002 intro.mp3 is being processed(1/2)\n") + strIn +
                  QStringLiteral("1.mp3 is being processed(2/2)\nbulk import sources.\n"));
    EXPECT_EQ(ReadTestFile(Folder() + QStringLiteral("00001.mp3")), PatternBytes(900, '1'));
    EXPECT_EQ(ReadTestFile(Folder() + QStringLiteral("00002.mp3")), PatternBytes(900, '0'));

    // Again: the sounds exist; without --yes they are kept.
    ASSERT_TRUE(WriteTestFile(strIn + QStringLiteral("1.mp3"), "new"));
    run = Run({QStringLiteral("import"), Project(), strIn});
    EXPECT_TRUE(
        run.strOut.contains(QStringLiteral("skipped: 1.mp3 (exists already; --yes replaces it)")));
    EXPECT_EQ(ReadTestFile(Folder() + QStringLiteral("00001.mp3")), PatternBytes(900, '1'));
    run = Run({QStringLiteral("import"), Project(), strIn, QStringLiteral("--yes"),
               QStringLiteral("--group"), QStringLiteral("A")});
    EXPECT_EQ(run.nExit, 0);
    EXPECT_EQ(ReadTestFile(Folder() + QStringLiteral("00001.mp3")), QByteArray("new"));
}

TEST_F(SoundCommandsTest, ImportIntoGroupBWithNormalising) {
    const QString strSource = MakeToneMp3(Path(QStringLiteral("in/12.mp3")));
    ASSERT_TRUE(QDir().mkpath(Folder() + QStringLiteral("b"))); // the real name in another case
    const CliRun run =
        Run({QStringLiteral("import"), Project(), Path(QStringLiteral("in")),
             QStringLiteral("--group"), QStringLiteral("B"), QStringLiteral("--normalize"),
             QStringLiteral("--jobs"), QStringLiteral("3")});
    ASSERT_EQ(run.nExit, 0) << run.strErr.toStdString();
    EXPECT_TRUE(run.strOut.contains(strSource + QStringLiteral(" is being processed(1/1)")))
        << run.strOut.toStdString();
    const QString strTarget = Folder() + QStringLiteral("b/00012.mp3");
    ASSERT_TRUE(QFileInfo::exists(strTarget));
    EXPECT_NE(ReadTestFile(strTarget), ReadTestFile(strSource));
    EXPECT_FALSE(QFileInfo::exists(Folder() + QStringLiteral("00012.mp3")));
}

TEST_F(SoundCommandsTest, AddChecksTheOidAndAnExistingSound) {
    const QString strSource = Path(QStringLiteral("s.mp3"));
    ASSERT_TRUE(WriteTestFile(strSource, PatternBytes(600, 1)));
    for (const char* pOid : {"0", "65233", "x"}) {
        const CliRun run =
            Run({QStringLiteral("add"), Project(), QString::fromLatin1(pOid), strSource});
        EXPECT_EQ(run.nExit, 1) << pOid;
        EXPECT_TRUE(run.strErr.contains(QStringLiteral("1 to 65232")));
    }
    CliRun run = Run({QStringLiteral("add"), Project(), QStringLiteral("65232"), strSource,
                      QStringLiteral("--no-normalize")});
    ASSERT_EQ(run.nExit, 0) << run.strErr.toStdString();
    EXPECT_EQ(run.strOut, QStringLiteral("Copying%1\nProcessing%1\nAdd sound successfully!\n")
                              .arg(Folder() + QStringLiteral("65232.mp3")));
    ASSERT_TRUE(WriteTestFile(strSource, PatternBytes(600, 2)));
    run = Run({QStringLiteral("add"), Project(), QStringLiteral("65232"), strSource,
               QStringLiteral("--no-normalize")});
    EXPECT_EQ(run.nExit, 1);
    EXPECT_TRUE(run.strErr.contains(QStringLiteral("--yes")));
    EXPECT_EQ(ReadTestFile(Folder() + QStringLiteral("65232.mp3")), PatternBytes(600, 1));
    run = Run({QStringLiteral("add"), Project(), QStringLiteral("65232"), strSource,
               QStringLiteral("--no-normalize"), QStringLiteral("--yes")});
    EXPECT_EQ(run.nExit, 0);
    EXPECT_TRUE(run.strOut.endsWith(QStringLiteral("Update sound successfully!\n")));
    EXPECT_EQ(ReadTestFile(Folder() + QStringLiteral("65232.mp3")), PatternBytes(600, 2));
}

TEST_F(SoundCommandsTest, AddNormalisesIntoGroupB) {
    const QString strSource = MakeToneMp3(Path(QStringLiteral("s.mp3")));
    const CliRun run = Run({QStringLiteral("add"), Project(), QStringLiteral("3"), strSource,
                            QStringLiteral("--group"), QStringLiteral("B")});
    ASSERT_EQ(run.nExit, 0) << run.strErr.toStdString();
    const QString strTarget = Folder() + QStringLiteral("B/00003.mp3");
    ASSERT_TRUE(QFileInfo::exists(strTarget));
    EXPECT_NE(ReadTestFile(strTarget), ReadTestFile(strSource));
}

TEST_F(SoundCommandsTest, ConvertReencodesTheChosenGroup) {
    MakeToneMp3(Folder() + QStringLiteral("00001.mp3"));
    MakeToneMp3(Folder() + QStringLiteral("B/00001.mp3"));
    MakeToneMp3(Folder() + QStringLiteral("B/00005.mp3"));
    const QByteArray groupA = ReadTestFile(Folder() + QStringLiteral("00001.mp3"));
    // Two at once: still reported in their order.
    CliRun run = Run({QStringLiteral("convert"), Project(), QStringLiteral("--all"),
                      QStringLiteral("--bitrate"), QStringLiteral("128"), QStringLiteral("--rate"),
                      QStringLiteral("48.0"), QStringLiteral("--group"), QStringLiteral("B"),
                      QStringLiteral("--jobs"), QStringLiteral("2")});
    ASSERT_EQ(run.nExit, 0) << run.strErr.toStdString();
    EXPECT_EQ(run.strOut,
              QStringLiteral("00001.mp3 is converted (1/2)\n00005.mp3 is converted (2/2)\n"
                             "Convert audio information successfully!\n"));
    // The list's bit rate and sample rate columns come from the files' frame headers.
    run = Run({QStringLiteral("info"), Project(), QStringLiteral("--group"), QStringLiteral("B")});
    const QStringList lines = run.strOut.split(u'\n');
    ASSERT_GE(lines.size(), 2);
    for (const QString& strLine : lines.mid(0, 2)) {
        const QStringList columns = strLine.split(u'\t');
        ASSERT_GE(columns.size(), 6) << strLine.toStdString();
        EXPECT_EQ(columns[4], QStringLiteral("128"));
        EXPECT_EQ(columns[5], QStringLiteral("48.0"));
    }
    EXPECT_EQ(ReadTestFile(Folder() + QStringLiteral("00001.mp3")), groupA);

    // The volume step: the same sound converted with step 4 and with step 0 differs.
    ASSERT_TRUE(QFile::copy(Folder() + QStringLiteral("00001.mp3"),
                            Folder() + QStringLiteral("00002.mp3")));
    run = Run({QStringLiteral("convert"), Project(), QStringLiteral("--oids"), QStringLiteral("1"),
               QStringLiteral("--bitrate"), QStringLiteral("64"), QStringLiteral("--rate"),
               QStringLiteral("44.1"), QStringLiteral("--volume"), QStringLiteral("4")});
    ASSERT_EQ(run.nExit, 0) << run.strErr.toStdString();
    run = Run({QStringLiteral("convert"), Project(), QStringLiteral("--oids"), QStringLiteral("2"),
               QStringLiteral("--bitrate"), QStringLiteral("64"), QStringLiteral("--rate"),
               QStringLiteral("44.1"), QStringLiteral("--volume"), QStringLiteral("0")});
    ASSERT_EQ(run.nExit, 0) << run.strErr.toStdString();
    EXPECT_NE(ReadTestFile(Folder() + QStringLiteral("00001.mp3")),
              ReadTestFile(Folder() + QStringLiteral("00002.mp3")));
}

TEST_F(SoundCommandsTest, ConvertRefusesUnknownOidsAndWrongValues) {
    ASSERT_TRUE(WriteTestFile(Folder() + QStringLiteral("00001.mp3"), NotASound()));
    CliRun run = Run({QStringLiteral("convert"), Project(), QStringLiteral("--oids"),
                      QStringLiteral("1,7"), QStringLiteral("--bitrate"), QStringLiteral("128"),
                      QStringLiteral("--rate"), QStringLiteral("48.0")});
    EXPECT_EQ(run.nExit, 1);
    EXPECT_TRUE(run.strErr.contains(QStringLiteral("7"))) << run.strErr.toStdString();
    EXPECT_EQ(ReadTestFile(Folder() + QStringLiteral("00001.mp3")), NotASound());
    const QStringList wrong[] = {
        {QStringLiteral("--all"), QStringLiteral("--bitrate"), QStringLiteral("100"),
         QStringLiteral("--rate"), QStringLiteral("48.0")},
        {QStringLiteral("--all"), QStringLiteral("--bitrate"), QStringLiteral("128"),
         QStringLiteral("--rate"), QStringLiteral("48")},
        {QStringLiteral("--bitrate"), QStringLiteral("128"), QStringLiteral("--rate"),
         QStringLiteral("48.0")},
        {QStringLiteral("--all"), QStringLiteral("--bitrate"), QStringLiteral("128"),
         QStringLiteral("--rate"), QStringLiteral("48.0"), QStringLiteral("--volume"),
         QStringLiteral("5")},
        {QStringLiteral("--all"), QStringLiteral("--bitrate"), QStringLiteral("128"),
         QStringLiteral("--rate"), QStringLiteral("48.0"), QStringLiteral("--jobs"),
         QStringLiteral("0")},
        {QStringLiteral("--all"), QStringLiteral("--bitrate"), QStringLiteral("128"),
         QStringLiteral("--rate"), QStringLiteral("48.0"), QStringLiteral("--jobs"),
         QStringLiteral("two")},
    };
    for (const QStringList& args : wrong)
        EXPECT_EQ(Run(QStringList{QStringLiteral("convert"), Project()} + args).nExit, 2)
            << args.join(u' ').toStdString();
    // A file lame refuses keeps its bytes.
    run = Run({QStringLiteral("convert"), Project(), QStringLiteral("--all"),
               QStringLiteral("--bitrate"), QStringLiteral("128"), QStringLiteral("--rate"),
               QStringLiteral("48.0")});
    EXPECT_EQ(run.nExit, 0);
    EXPECT_EQ(ReadTestFile(Folder() + QStringLiteral("00001.mp3")), NotASound());
}

TEST_F(SoundCommandsTest, DeleteReportsEachSound) {
    ASSERT_TRUE(WriteTestFile(Folder() + QStringLiteral("B/00004.MP3"), "x"));
    ASSERT_TRUE(WriteTestFile(Folder() + QStringLiteral("00004.mp3"), "y"));
    CliRun run = Run({QStringLiteral("delete"), Project(), QStringLiteral("4"),
                      QStringLiteral("--group"), QStringLiteral("B")});
    EXPECT_EQ(run.nExit, 0);
    EXPECT_EQ(run.strOut,
              Folder() + QStringLiteral("B/00004.MP3 Delete the sounds successfully!\n"));
    EXPECT_FALSE(QFileInfo::exists(Folder() + QStringLiteral("B/00004.MP3")));
    EXPECT_TRUE(QFileInfo::exists(Folder() + QStringLiteral("00004.mp3")));
    run = Run({QStringLiteral("delete"), Project(), QStringLiteral("4"), QStringLiteral("8")});
    EXPECT_EQ(run.nExit, 1);
    EXPECT_EQ(run.strOut, Folder() + QStringLiteral("00004.mp3 Delete the sounds successfully!\n") +
                              Folder() + QStringLiteral("00008.mp3 Delete the sounds failed!\n"));
}

TEST_F(SoundCommandsTest, SetCoverKeepsTheRealName) {
    const QString strSource = Path(QStringLiteral("cover.mp3"));
    ASSERT_TRUE(WriteTestFile(strSource, PatternBytes(800, 5)));
    CliRun run = Run({QStringLiteral("set-cover"), Project(), strSource});
    ASSERT_EQ(run.nExit, 0) << run.strErr.toStdString();
    EXPECT_EQ(ReadTestFile(Folder() + QStringLiteral("title.mp3")), PatternBytes(800, 5));
    ASSERT_TRUE(QFile::rename(Folder() + QStringLiteral("title.mp3"),
                              Folder() + QStringLiteral("Title.MP3")));
    ASSERT_TRUE(WriteTestFile(strSource, PatternBytes(800, 6)));
    run = Run({QStringLiteral("set-cover"), Project(), strSource});
    ASSERT_EQ(run.nExit, 0) << run.strErr.toStdString();
    EXPECT_EQ(ReadTestFile(Folder() + QStringLiteral("Title.MP3")), PatternBytes(800, 6));
    EXPECT_FALSE(QFileInfo::exists(Folder() + QStringLiteral("title.mp3")));
    EXPECT_EQ(Run({QStringLiteral("set-cover"), Project(), Path(QStringLiteral("none.mp3"))}).nExit,
              1);
}
