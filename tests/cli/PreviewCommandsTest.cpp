// play and check as a user runs them: a book heard (or written out) as the pen would play it, and a
// project's problems named in one list.
#include "platform/ProcessRunner.h"
#include "support/CliRun.h"
#include "support/MountHelpers.h"
#include "support/PulseServer.h"
#include "support/TestFiles.h"
#include "support/ToneMp3.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Whole MPEG-1 Layer III frames (128 kbit/s, 44.1 kHz: 417 bytes each), told apart by nSeed.
QByteArray WholeMp3(int nFrames, int nSeed) {
    // The seed fills all 417 bytes and the four header bytes are then written over it, so calls
    // with different seeds differ in the other 413 bytes of a frame. The length follows from the
    // header: 144 * 128000 / 44100 = 417.96, cut to 417 because the frame carries no padding.
    // Changing the header without the length would leave frames that no longer follow one another.
    QByteArray bytes;
    for (int i = 0; i < nFrames; ++i) {
        QByteArray frame(417, static_cast<char>(nSeed));
        frame[0] = '\xFF';
        frame[1] = '\xFB';
        frame[2] = '\x90';
        frame[3] = '\x64';
        bytes += frame;
    }
    return bytes;
}

// Gives each test a small project in a temporary folder of its own. Add() and Remove() change the
// disk and m_sounds together, so a test can look up there which bytes a book must give back. Files
// written in another way, as by MakeToneMp3() or mkfifo(), are unknown to the map. The ASSERT
// macros in the void helpers only leave the helper: the failure is recorded, but the calling test
// goes on.
class PreviewCommandsTest : public ::testing::Test {
protected:
    // Ends with a slash, so the other helpers append names such as "B/00002.mp3" directly.
    QString Folder() const { return m_dir.path() + QStringLiteral("/Book/"); }
    QString Project() const { return Folder() + QStringLiteral("Book.lmp"); }

    // The sounds differ in seed, so a mix-up of OIDs or groups shows in the bytes: group A holds
    // OIDs 1 to 3 with 6, 7 and 8 frames, group B the same OIDs with 4 frames each and seeds 11 to
    // 13. The project starts without a cover OID. The method is also called again by a test that
    // wants a fresh project, so it must not rely on running only once.
    void SetUp() override {
        WriteProject(QStringLiteral("My Book"), QString());
        for (int nOid = 1; nOid <= 3; ++nOid) {
            // Pads the OID with zeros to five digits: 1 becomes 00001.mp3.
            Add(QStringLiteral("%1.mp3").arg(nOid, 5, 10, QLatin1Char('0')),
                WholeMp3(5 + nOid, nOid));
            Add(QStringLiteral("B/%1.mp3").arg(nOid, 5, 10, QLatin1Char('0')),
                WholeMp3(4, 10 + nOid));
        }
        Add(QStringLiteral("title.mp3"), WholeMp3(3, 99));
    }

    // Writes the whole project file anew, so a later call replaces the name and the cover OID that
    // SetUp() gave and leaves the sounds alone.
    void WriteProject(const QString& strName, const QString& strCoverOid) {
        QByteArray text = "[CONFIG]\r\nBOOKNAME=" + strName.toUtf8() +
                          "\r\nBOOKGUID={01234567-89AB-CDEF-0123-456789ABCDEF}\r\n";
        // With an empty OID the key is left out altogether instead of being written without a
        // value.
        if (!strCoverOid.isEmpty())
            text += "BOOKOID=" + strCoverOid.toUtf8() + "\r\n";
        ASSERT_TRUE(WriteTestFile(Project(), text));
    }
    // The map entry goes only after the file is really gone; when the removal fails, the ASSERT
    // returns first and both still agree.
    void Remove(const QString& strName) {
        ASSERT_TRUE(QFile::remove(Folder() + strName));
        m_sounds.remove(strName);
    }
    void Add(const QString& strName, const QByteArray& bytes) {
        ASSERT_TRUE(WriteTestFile(Folder() + strName, bytes));
        m_sounds[strName] = bytes;
    }
    // The kind is also the file name, so books of several kinds lie side by side, while a second
    // build of one kind goes to the same path. A function that returns a value cannot use ASSERT,
    // so after a failed build the path is still returned and the failure is only recorded.
    QString Build(const QString& strKind) {
        const QString strBook =
            m_dir.path() + QStringLiteral("/") + strKind + QStringLiteral(".dab");
        const CliRun run = RunCli({QStringLiteral("build"), Project(), QStringLiteral("-o"),
                                   strBook, QStringLiteral("--kind"), strKind});
        EXPECT_EQ(run.nExit, 0) << run.strErr.toStdString();
        return strBook;
    }
    // play --out: the bytes written, or the run's error text when it failed.
    QByteArray PlayOut(const QString& strBook, int nOid, bool bSecond) {
        const QString strOut = m_dir.path() + QStringLiteral("/out.mp3");
        // Without this, a run that wrote nothing could pass with the bytes an earlier call left
        // behind.
        QFile::remove(strOut);
        QStringList args{QStringLiteral("play"), strBook, QString::number(nOid),
                         QStringLiteral("--out"), strOut};
        if (bSecond)
            args.append(QStringLiteral("--second"));
        const CliRun run = RunCli(args);
        // The error text takes the place of the sound, so the caller's comparison fails and prints
        // the reason.
        if (run.nExit != 0)
            return "failed: " + run.strErr.toUtf8();
        return ReadTestFile(strOut);
    }

    QTemporaryDir m_dir;
    QHash<QString, QByteArray> m_sounds;
};

// The problems check reports, as "weight file oid" lines in its order.
QStringList CheckedProblems(const CliRun& run) {
    // Turns the JSON into short lines that can be compared with a literal list. A problem without
    // an OID gives -1, and one without a file leaves its place empty, so "stops-build  -1" has two
    // spaces. Output that is no JSON gives an empty list.
    QStringList lines;
    const QJsonObject result = QJsonDocument::fromJson(run.strOut.toUtf8()).object();
    for (const QJsonValue& value : result.value(QStringLiteral("problems")).toArray()) {
        const QJsonObject problem = value.toObject();
        lines.append(QStringLiteral("%1 %2 %3")
                         .arg(problem.value(QStringLiteral("weight")).toString(),
                              problem.value(QStringLiteral("file")).toString())
                         .arg(problem.value(QStringLiteral("oid")).toInt(-1)));
    }
    return lines;
}

// The type of what has the name strPath itself (a link is a link), or 0 when nothing has it.
mode_t TypeOf(const QString& strPath) {
    // Uses lstat, since stat would follow a link and report the type of its target. The mask drops
    // the permission bits, so the result compares directly with constants such as S_IFLNK.
    struct stat st {};
    return ::lstat(QFile::encodeName(strPath).constData(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}

} // namespace

// Every refused target is checked three ways: the exact message, the type of the target
// afterwards, and the bytes of the book. The last part shows the opposite case, a link that may be
// written through.
TEST_F(PreviewCommandsTest, PlayOutWritesNeitherOverTheBookNorOverWhatIsNoRegularFile) {
    const QString strBook = Build(QStringLiteral("smart"));
    // Kept both as the expected content and to restore the book before each case, so damage done
    // by one case does not show up as a failure of the next.
    const QByteArray book = ReadTestFile(strBook);
    const QString strLink = m_dir.path() + QStringLiteral("/link.mp3");
    ASSERT_TRUE(QFile::link(strBook, strLink));
    const QString strPipe = m_dir.path() + QStringLiteral("/pipe.mp3");
    // Opening a pipe for writing waits until somebody reads it. Nobody does here, so play has to
    // look at the type before it opens the file.
    ASSERT_EQ(::mkfifo(QFile::encodeName(strPipe).constData(), 0600), 0);
    // A device: a null device of the test's own where it may make one (root), else /dev/null,
    // which a user other than root could not replace anyway.
    QString strDevice = m_dir.path() + QStringLiteral("/null");
    // The path ends up empty only for root without the right to make device nodes. The loop skips
    // that case, because a faulty run as root could replace the real /dev/null.
    if (::mknod(QFile::encodeName(strDevice).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        strDevice = ::geteuid() == 0 ? QString() : QStringLiteral("/dev/null");
    const QString strFolder = m_dir.path() + QStringLiteral("/folder.mp3");
    ASSERT_TRUE(QDir().mkpath(strFolder));

    // The link is expected to give the same reason as the book itself, naming the book's path: the
    // comparison is by file and not by name. Its type must still be S_IFLNK, so it may not be
    // replaced by a regular file either.
    const struct {
        QString strOut;
        QString strWhy;
        mode_t type; // what strOut still is afterwards
    } cases[] = {
        {strBook, QStringLiteral("it is the same file as %1, which would be lost").arg(strBook),
         S_IFREG},
        {strLink, QStringLiteral("it is the same file as %1, which would be lost").arg(strBook),
         S_IFLNK},
        {strPipe, QStringLiteral("it is a pipe, not a regular file"), S_IFIFO},
        {strDevice, QStringLiteral("it is a device, not a regular file"), S_IFCHR},
        {strFolder, QStringLiteral("it is a folder, not a regular file"), S_IFDIR},
    };
    for (const auto& c : cases) {
        if (c.strOut.isEmpty())
            continue; // root without the right to make a device node: /dev/null is not risked
        SCOPED_TRACE(c.strOut.toStdString());
        ASSERT_TRUE(WriteTestFile(strBook, book)); // whatever an earlier case did to it
        const CliRun run = RunCli({QStringLiteral("play"), strBook, QStringLiteral("1"),
                                   QStringLiteral("--out"), c.strOut},
                                  {}, 20000);
        EXPECT_EQ(run.nExit, 1);
        EXPECT_EQ(
            run.strErr,
            QStringLiteral("lexmora-cli play: Cannot write %1: %2.\n").arg(c.strOut, c.strWhy));
        EXPECT_TRUE(run.strOut.isEmpty()) << run.strOut.toStdString();
        // Catches an output that was moved into place over the target: the message alone would not
        // show that a pipe or link had become a regular file.
        EXPECT_EQ(TypeOf(c.strOut), c.type);
        EXPECT_EQ(ReadTestFile(strBook), book);
    }
    // The type check cannot tell whether the link was made anew with another target, nor whether
    // something was left inside the folder, so both are looked at here.
    EXPECT_EQ(QFile::symLinkTarget(strLink), strBook);
    EXPECT_TRUE(QDir(strFolder).isEmpty());

    // A link to a regular file that is no input is written through: the file gets the sound and
    // the link stays a link.
    const QString strOther = m_dir.path() + QStringLiteral("/other.mp3");
    ASSERT_TRUE(WriteTestFile(strOther, "old"));
    const QString strToOther = m_dir.path() + QStringLiteral("/to-other.mp3");
    ASSERT_TRUE(QFile::link(strOther, strToOther));
    const CliRun run = RunCli({QStringLiteral("play"), strBook, QStringLiteral("1"),
                               QStringLiteral("--out"), strToOther});
    EXPECT_EQ(run.nExit, 0) << run.strErr.toStdString();
    // Read through the target's own name, so the sound must have replaced "old" in that file.
    EXPECT_EQ(ReadTestFile(strOther), m_sounds.value(QStringLiteral("00001.mp3")));
    EXPECT_EQ(TypeOf(strToOther), S_IFLNK);
}

// Compares every sound byte for byte with what went into the project, for four kinds of book and
// for a copy installed on a pen. OIDs 1 to 3 have both groups, 4 only A, 5 only B, and 500 is the
// cover, which must play title.mp3.
TEST_F(PreviewCommandsTest, PlayOutGivesBackEverySoundOfEveryKindAndOfAnInstalledCopy) {
    // Must come before the builds and the installation, since each of them reads the project as it
    // is at that moment.
    WriteProject(QStringLiteral("My Book"), QStringLiteral("500"));
    Add(QStringLiteral("00004.mp3"), WholeMp3(2, 4));   // group A only
    Add(QStringLiteral("B/00005.mp3"), WholeMp3(2, 5)); // group B only
    const QString strPen = m_dir.path() + QStringLiteral("/pen");
    ASSERT_EQ(RunCli({QStringLiteral("make-pen"), strPen}).nExit, 0);
    ASSERT_EQ(RunCli({QStringLiteral("install"), Project(), QStringLiteral("--pen"), strPen,
                      QStringLiteral("--title"), QStringLiteral("7"), QStringLiteral("--kind"),
                      QStringLiteral("label-ex")})
                  .nExit,
              0);
    // Title 7 is stored under a name of three digits.
    const QString strInstalled = strPen + QStringLiteral("/USER/CUSTOM/007.das");
    ASSERT_TRUE(QFile::exists(strInstalled));

    // bTwo tells whether the kind keeps both groups apart. The installed copy was made as
    // label-ex, so it counts as one with two sounds. The books are built while this table is
    // filled, after all sounds have been added.
    const struct {
        QString strBook;
        bool bTwo;
    } books[] = {{Build(QStringLiteral("smart")), false},
                 {Build(QStringLiteral("diglossia")), true},
                 {Build(QStringLiteral("label")), false},
                 {Build(QStringLiteral("label-ex")), true},
                 {strInstalled, true}};
    for (const auto& book : books) {
        SCOPED_TRACE(book.strBook.toStdString());
        // For OID 5 there is no group A sound, so even play without --second must give
        // B/00005.mp3. For OID 4 there is no group B sound, so --second must give 00004.mp3.
        for (int nOid = 1; nOid <= 5; ++nOid) {
            SCOPED_TRACE(nOid);
            const QString strA = QStringLiteral("%1.mp3").arg(nOid, 5, 10, QLatin1Char('0'));
            const QString strB = QStringLiteral("B/") + strA;
            // The one sound of a row: A where there is one.
            const QByteArray first = m_sounds.value(m_sounds.contains(strA) ? strA : strB);
            EXPECT_EQ(PlayOut(book.strBook, nOid, false), first);
            // The second sound: B of a two-sound kind where there is one, else the only one.
            const QByteArray second =
                book.bTwo && m_sounds.contains(strB) ? m_sounds.value(strB) : first;
            EXPECT_EQ(PlayOut(book.strBook, nOid, true), second);
        }
        EXPECT_EQ(PlayOut(book.strBook, 500, false), m_sounds.value(QStringLiteral("title.mp3")));
    }
    // Playing never writes to the book.
    const QByteArray before = ReadTestFile(strInstalled);
    // The result is ignored: only the effect on the installed file matters, which is compared
    // whole.
    PlayOut(strInstalled, 1, false);
    EXPECT_EQ(ReadTestFile(strInstalled), before);
}

TEST_F(PreviewCommandsTest, PlayRefusesAnOidWithoutSoundAndADamagedBook) {
    // Leaves a wide gap between OIDs 3 and 40, so the message for 20 has a neighbour to name on
    // either side.
    Add(QStringLiteral("00040.mp3"), WholeMp3(2, 40));
    const QString strBook = Build(QStringLiteral("smart"));
    CliRun run = RunCli({QStringLiteral("play"), strBook, QStringLiteral("20"),
                         QStringLiteral("--out"), m_dir.path() + QStringLiteral("/x.mp3")});
    EXPECT_EQ(run.nExit, 1);
    EXPECT_EQ(run.strErr,
              QStringLiteral("lexmora-cli play: no sound for OID 20 (nearest: 3, 40)\n"));
    // A refused OID must not leave an empty output file behind.
    EXPECT_FALSE(QFile::exists(m_dir.path() + QStringLiteral("/x.mp3")));

    QByteArray bytes = ReadTestFile(strBook);
    // Losing only the last three bytes is enough: the book must be refused even though the sound
    // asked for is the first one.
    bytes.chop(3);
    ASSERT_TRUE(WriteTestFile(strBook, bytes));
    run = RunCli({QStringLiteral("play"), strBook, QStringLiteral("1"), QStringLiteral("--out"),
                  m_dir.path() + QStringLiteral("/x.mp3")});
    EXPECT_EQ(run.nExit, 1);
    EXPECT_TRUE(run.strErr.contains(QStringLiteral("file is truncated")))
        << run.strErr.toStdString();

    // A missing OID, one that is no number and one out of range are errors of usage and give 2,
    // where a failed run gives 1. The book is still the truncated one, so a run that accepted the
    // arguments would end with 1 instead.
    for (const QStringList& args :
         {QStringList{QStringLiteral("play"), strBook},
          QStringList{QStringLiteral("play"), strBook, QStringLiteral("x1")},
          QStringList{QStringLiteral("play"), strBook, QStringLiteral("70000")}}) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        EXPECT_EQ(RunCli(args).nExit, 2);
    }
}

// Checks real playback by recording the server's output. The sound has to be there once, whole and
// without breaks, which is judged from the number of loud samples and from the distance between
// the first and the last of them.
TEST_F(PreviewCommandsTest, PlayIsHeardOnTheSoundServerForTheSoundsLength) {
    CPulseServer server;
    START_PULSE_SERVER_OR_SKIP(server);
    MakeToneMp3(Folder() + QStringLiteral("00009.mp3"), 12000);
    const QString strBook = Build(QStringLiteral("smart"));
    CSinkMonitor monitor;
    // Has to listen before play starts, or the beginning of the tone would be missed and the
    // distance come out too short.
    ASSERT_TRUE(monitor.Start());
    const CliRun run = RunCli({QStringLiteral("play"), strBook, QStringLiteral("9")});
    ASSERT_EQ(run.nExit, 0) << run.strErr.toStdString();
    // The text stops after the first decimal, so the encoder may make the sound a little longer
    // than one second.
    EXPECT_TRUE(run.strOut.startsWith(QStringLiteral("OID 9: playing its sound (1.0")))
        << run.strOut.toStdString();
    const LoudSamples loud = CountLoudSamples(monitor.ListenFor(1500));
    // One second of a 440 Hz tone at 12000 is loud for nearly 90 % of its samples, from its
    // start to its end.
    EXPECT_GT(loud.nLoud, 44100 * 80 / 100) << loud.nFirst << " to " << loud.nLast;
    EXPECT_LT(loud.nLoud, 44100);
    // Counted from loud sample to loud sample, so silence before and after the tone does not
    // matter. The tolerance of 2000 samples is about 45 ms; a longer pause within the tone would
    // stretch the distance beyond it.
    EXPECT_NEAR(static_cast<double>(loud.nLast - loud.nFirst), 44100.0, 2000.0);
}

TEST_F(PreviewCommandsTest, PlayStreamsASoundLongerThanItsBufferWithoutAGap) {
    CPulseServer server;
    START_PULSE_SERVER_OR_SKIP(server);
    // Twelve seconds of a tone: more than the decoder may run ahead of the server.
    const QString strWave = m_dir.path() + QStringLiteral("/long.wav");
    // The tone is made here with sox and lame because it has to last twelve seconds; the other
    // tests take MakeToneMp3().
    CapturedOutput made =
        RunAndCapture(QStringLiteral("sox"),
                      {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("44100"),
                       QStringLiteral("-c"), QStringLiteral("1"), strWave, QStringLiteral("synth"),
                       QStringLiteral("12"), QStringLiteral("sine"), QStringLiteral("440"),
                       QStringLiteral("vol"), QStringLiteral("0.4")});
    ASSERT_EQ(made.nExitCode, 0) << made.strText.toStdString();
    made = RunAndCapture(QStringLiteral("lame"),
                         {QStringLiteral("--silent"), QStringLiteral("-b"), QStringLiteral("64"),
                          strWave, Folder() + QStringLiteral("00009.mp3")});
    ASSERT_EQ(made.nExitCode, 0) << made.strText.toStdString();
    const QString strBook = Build(QStringLiteral("smart"));
    CSinkMonitor monitor;
    ASSERT_TRUE(monitor.Start());
    // The monitor is read while the sound plays: it hears more than a pipe holds.
    QProcess play;
    play.start(QStringLiteral(LEXMORA_CLI), {QStringLiteral("play"), strBook, QStringLiteral("9")});
    ASSERT_TRUE(play.waitForStarted());
    const QDeadlineTimer deadline(30000);
    // waitForFinished(0) only asks whether play has ended; the reading sets the pace of the loop.
    // The deadline leaves 30 seconds for a sound of twelve, so a player that hangs does not hang
    // the test.
    while (!play.waitForFinished(0) && !deadline.hasExpired())
        monitor.Read(100);
    ASSERT_EQ(play.exitCode(), 0) << play.readAllStandardError().toStdString();
    EXPECT_TRUE(play.readAllStandardOutput().startsWith("OID 9: playing its sound (about 12."));
    const LoudSamples loud = CountLoudSamples(monitor.ListenFor(1500));
    // Loud from its start to its end, twelve seconds later, and for nearly all of them.
    EXPECT_NEAR(static_cast<double>(loud.nLast - loud.nFirst), 12 * 44100.0, 4000.0);
    // 85 % of 529200 samples is 449820. Together with the distance above this shows that the tone
    // neither paused nor was cut: a pause adds to the distance, missing sound lowers the count.
    EXPECT_GT(loud.nLoud, 12 * 44100 * 85 / 100);
}

TEST_F(PreviewCommandsTest, CheckOfACleanProjectSaysNoProblems) {
    MakeToneMp3(Folder() + QStringLiteral("00009.mp3"));
    // Needed for label-ex, which reports a sound that exists in one group only.
    MakeToneMp3(Folder() + QStringLiteral("B/00009.mp3"));
    for (const char* pKind : {"smart", "label-ex"}) {
        const CliRun run = RunCli(
            {QStringLiteral("check"), Project(), QStringLiteral("--kind"), QLatin1String(pKind)});
        EXPECT_EQ(run.nExit, 0) << run.strOut.toStdString();
        EXPECT_EQ(run.strOut, QStringLiteral("no problems\n"));
    }
}

TEST_F(PreviewCommandsTest, CheckTellsTheLengthOfTheBookNameTheFileHolds) {
    // The project keeps the first hundred characters of a name; the check counts the whole one.
    ASSERT_TRUE(WriteTestFile(Project(), "[CONFIG]\r\nBOOKNAME=" + QByteArray(3000, 'a') + "\r\n"));
    const CliRun run = RunCli({QStringLiteral("check"), Project()});
    EXPECT_EQ(run.nExit, 1);
    EXPECT_TRUE(run.strOut.contains(QStringLiteral("the book name takes 3000 bytes")))
        << run.strOut.toStdString();
}

// Each case breaks a fresh project in one way and names the full list expected, in order, so a
// problem too many fails as well as one too few. Every case runs twice, once with --json and once
// as text.
TEST_F(PreviewCommandsTest, CheckNamesExactlyTheProblemsOfEachBrokenProject) {
    const QString strPen = m_dir.path() + QStringLiteral("/pen");
    const struct {
        const char* pName;
        // Only stored here and called in the loop, after the project has been set up again; a
        // change made while the table is filled would be lost. The capture by reference gives
        // access to the fixture and to strPen.
        std::function<void()> breakIt;
        QStringList extra; // arguments after the project
        QStringList expected;
    } cases[] = {
        {"no frame",
         [&] { Add(QStringLiteral("00002.mp3"), QByteArray(3000, 'x')); },
         {},
         {QStringLiteral("misbehaves 00002.mp3 2")}},
        {"truncated",
         [&] { Add(QStringLiteral("B/00003.mp3"), WholeMp3(4, 13).chopped(100)); },
         {QStringLiteral("--kind"), QStringLiteral("diglossia")},
         {QStringLiteral("misbehaves B/00003.mp3 3")}},
        {"not a plain file",
         [&] {
             // The name must be free first, since mkfifo fails on an existing one. Remove() also
             // drops it from m_sounds, so the loop does not count the pipe among the sounds.
             Remove(QStringLiteral("00001.mp3"));
             ASSERT_EQ(
                 ::mkfifo(QFile::encodeName(Folder() + QStringLiteral("00001.mp3")).constData(),
                          0600),
                 0);
         },
         {},
         {QStringLiteral("stops-build 00001.mp3 1")}},
        {"names the list passes over or the pen does not play",
         [&] {
             // Six digits give no OID, hence -1, although the number would be 4. 65300 is taken as
             // an OID and only misbehaves, while 70000 stops the build. The entry without an OID
             // comes last in the list.
             Add(QStringLiteral("000004.mp3"), WholeMp3(2, 4));
             Add(QStringLiteral("65300.mp3"), WholeMp3(2, 5));
             Add(QStringLiteral("70000.mp3"), WholeMp3(2, 6));
         },
         {},
         {QStringLiteral("misbehaves 65300.mp3 65300"),
          QStringLiteral("stops-build 70000.mp3 70000"),
          QStringLiteral("misbehaves 000004.mp3 -1")}},
        {"letter case and a short name give the same OID",
         [&] {
             // 2.mp3 is read as OID 2, which 00002.mp3 already has. The upper-case ending gives no
             // OID, so that file is listed with -1 after it.
             Add(QStringLiteral("00001.MP3"), WholeMp3(2, 7));
             Add(QStringLiteral("2.mp3"), WholeMp3(2, 8));
         },
         {},
         {QStringLiteral("misbehaves 2.mp3 2"), QStringLiteral("misbehaves 00001.MP3 -1")}},
        {"book name too long",
         [&] { WriteProject(QString(96, u'x'), QString()); },
         {},
         {QStringLiteral("stops-build Book.lmp -1")}},
        {"cover OID without a cover sound",
         [&] {
             // The OID alone is not enough for a cover: with title.mp3 gone, the problem is
             // reported under the name of the missing file.
             WriteProject(QStringLiteral("My Book"), QStringLiteral("600"));
             Remove(QStringLiteral("title.mp3"));
         },
         {},
         {QStringLiteral("stops-build title.mp3 -1")}},
        {"cover OID of a sound",
         [&] { WriteProject(QStringLiteral("My Book"), QStringLiteral("2")); },
         {},
         {QStringLiteral("misbehaves 00002.mp3 2")}},
        {"a sound in one group only",
         [&] {
             // One gap in each direction: OID 2 is left in group A only and OID 8 is new in group
             // B only. Each problem names the file that exists, not the one that is absent.
             Remove(QStringLiteral("B/00002.mp3"));
             Add(QStringLiteral("B/00008.mp3"), WholeMp3(2, 8));
         },
         {QStringLiteral("--kind"), QStringLiteral("label-ex")},
         {QStringLiteral("misbehaves 00002.mp3 2"), QStringLiteral("misbehaves B/00008.mp3 8")}},
        {"leftovers of interrupted runs",
         [&] {
             // Hidden names with a random ending are only noted, and their content is not judged
             // as sound, even where the name ends in .mp3.
             Add(QStringLiteral(".00001.mp3.Ab12Cd"), "x");
             Add(QStringLiteral("B/.00002.mp3.Xy34Zw.mp3"), "x");
         },
         {},
         {QStringLiteral("note .00001.mp3.Ab12Cd -1"),
          QStringLiteral("note B/.00002.mp3.Xy34Zw.mp3 -1")}},
        {"a package the format cannot hold",
         [&] {
             // Written directly, because Add() would need all the bytes in memory and in m_sounds.
             // The size is 5,368,709,120 bytes, more than 32 bits can count, and the cast keeps
             // the shift from overflowing an int. After the one frame the file reads as zeros,
             // which gives the sound a problem of its own beside the one of the whole package.
             QFile file(Folder() + QStringLiteral("00009.mp3"));
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(WholeMp3(1, 9));
             ASSERT_TRUE(file.resize(std::int64_t{5} << 30)); // sparse: nothing is written
         },
         {},
         {QStringLiteral("misbehaves 00009.mp3 9"), QStringLiteral("stops-build  -1")}},
        {"a title number taken on the pen",
         [&] {
             // The pen has to be made within the case, since the loop removes its folder before
             // every case. Title 3 belongs to 003.das, so the existing file is what the note is
             // about.
             ASSERT_EQ(RunCli({QStringLiteral("make-pen"), strPen}).nExit, 0);
             ASSERT_TRUE(WriteTestFile(strPen + QStringLiteral("/USER/CUSTOM/003.das"), "old"));
         },
         {QStringLiteral("--pen"), strPen, QStringLiteral("--title"), QStringLiteral("3")},
         {QStringLiteral("note  -1")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        // Takes away what the case before left, pipes and the huge file included. m_sounds has to
        // be cleared before SetUp() fills it again, or the check at the end of the loop would look
        // for files of an earlier case.
        QDir(Folder()).removeRecursively();
        QDir(strPen).removeRecursively();
        m_sounds.clear();
        SetUp();
        c.breakIt();
        const CliRun run = RunCli(
            QStringList{QStringLiteral("check"), Project(), QStringLiteral("--json")} + c.extra);
        // Holds for every weight: a list with nothing but notes also ends with 1.
        EXPECT_EQ(run.nExit, 1) << run.strErr.toStdString();
        EXPECT_EQ(CheckedProblems(run), c.expected) << run.strOut.toStdString();
        // The same list for people, one line each, and nothing in the project removed.
        const CliRun text = RunCli(QStringList{QStringLiteral("check"), Project()} + c.extra);
        EXPECT_EQ(text.strOut.count(u'\n'), c.expected.size()) << text.strOut.toStdString();
        // Includes the leftovers of interrupted runs, which were added through Add(): check
        // reports them but must not clean them up.
        for (auto it = m_sounds.cbegin(); it != m_sounds.cend(); ++it)
            EXPECT_TRUE(QFile::exists(Folder() + it.key())) << it.key().toStdString();
    }
}

// Covers names that look like sounds but lead to none. Each has to be listed with its own reason,
// where a silent omission would only be noticed as a missing sound in the book.
TEST_F(PreviewCommandsTest, CheckNamesEverySoundNameBuildPassesOver) {
    // A relative target counts from the folder of the link, so B/00012.mp3 points to B/gone.mp3.
    // symlink() does not look at the target, which allows links to missing files and to
    // themselves.
    const auto link = [this](const char* pName, const char* pTo) {
        ASSERT_EQ(::symlink(pTo, QFile::encodeName(Folder() + QLatin1String(pName)).constData()),
                  0);
    };
    // One link to nothing, one to itself, and then a pair pointing at each other, which can only
    // be made because the first is created before its target exists.
    link("00004.mp3", "gone.mp3");
    link("00005.mp3", "00005.mp3");
    link("00006.mp3", "00007.mp3");
    link("00007.mp3", "00006.mp3");
    link("B/00012.mp3", "gone.mp3");
    ASSERT_TRUE(QDir().mkpath(Folder() + QStringLiteral("00010.mp3")));

    const CliRun run = RunCli({QStringLiteral("check"), Project()});
    EXPECT_EQ(run.nExit, 1);
    EXPECT_EQ(
        run.strOut,
        QStringLiteral("00004.mp3 (OID 4): a link to a missing file: Build leaves it out\n"
                       "00005.mp3 (OID 5): a link loop: Build leaves it out\n"
                       "00006.mp3 (OID 6): a link loop: Build leaves it out\n"
                       "00007.mp3 (OID 7): a link loop: Build leaves it out\n"
                       "00010.mp3 (OID 10): a folder, not a sound: Build leaves it out\n"
                       "B/00012.mp3 (OID 12): a link to a missing file: Build leaves it out\n"));
    const CliRun json = RunCli({QStringLiteral("check"), Project(), QStringLiteral("--json")});
    // The reasons differ in the text, but the weight is the same for all six: the book can be
    // built without them.
    EXPECT_EQ(CheckedProblems(json), (QStringList{QStringLiteral("misbehaves 00004.mp3 4"),
                                                  QStringLiteral("misbehaves 00005.mp3 5"),
                                                  QStringLiteral("misbehaves 00006.mp3 6"),
                                                  QStringLiteral("misbehaves 00007.mp3 7"),
                                                  QStringLiteral("misbehaves 00010.mp3 10"),
                                                  QStringLiteral("misbehaves B/00012.mp3 12")}));
}

TEST_F(PreviewCommandsTest, CheckNamesAGroupFolderItCannotRead) {
    const QByteArray folderB = QFile::encodeName(Folder() + QStringLiteral("B"));
    // Mode 0 forbids even the owner to list the folder. The rights are given back straight after
    // the run and before the results are checked, because a user other than root could not empty
    // the temporary folder otherwise. The skip below can leave earlier, since it is reached only
    // as root.
    ASSERT_EQ(::chmod(folderB.constData(), 0), 0);
    const QStringList args{QStringLiteral("check"), Project()};
    CliRun run;
    if (::geteuid() != 0) {
        run = RunCli(args);
    } else {
        // Root reads any folder: the check runs as nobody, as another user of the project would.
        if (!QFile::exists(QStringLiteral("/usr/bin/setpriv")))
            GTEST_SKIP() << "running as root without setpriv to run the check as another user";
        // QTemporaryDir makes its folder for the owner alone, so the other user could not even
        // reach the project and the check would fail for the wrong reason.
        ASSERT_EQ(::chmod(QFile::encodeName(m_dir.path()).constData(), 0755), 0);
        QProcess process;
        process.start(QStringLiteral("/usr/bin/setpriv"),
                      QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                  QStringLiteral("--clear-groups"), QStringLiteral(LEXMORA_CLI)} +
                          args);
        ASSERT_TRUE(process.waitForFinished(60000));
        // A crash becomes -1, so it cannot be taken for the expected exit code 1.
        run = {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
               QString::fromLocal8Bit(process.readAllStandardOutput()),
               QString::fromLocal8Bit(process.readAllStandardError())};
    }
    ::chmod(folderB.constData(), 0755);
    EXPECT_EQ(run.nExit, 1) << run.strErr.toStdString();
    // One line stands for the whole folder, and the readable sounds of group A bring no further
    // problem.
    EXPECT_EQ(run.strOut, QStringLiteral("B/: cannot be read: Permission denied: Build leaves out "
                                         "the sounds in it\n"));
}

TEST_F(PreviewCommandsTest, CheckSaysWhenThePackageWillNotFitOnThePen) {
    const QString strPen = m_dir.path() + QStringLiteral("/pen");
    ASSERT_TRUE(QDir().mkpath(strPen));
    // Mounted before make-pen runs, so the pen's files land on the small file system. Mounting may
    // not be permitted where the tests run, in which case there is nothing to test.
    if (!MountTmpfs(strPen, "64k"))
        GTEST_SKIP() << "no tmpfs";
    // A local object, so it is destroyed before the fixture's m_dir removes the folder.
    CMountGuard guard(strPen);
    ASSERT_EQ(RunCli({QStringLiteral("make-pen"), strPen}).nExit, 0);
    // 200 * 417 = 83400 bytes against the 65536 of the whole file system, so this sound alone is
    // too big.
    Add(QStringLiteral("00007.mp3"), WholeMp3(200, 7)); // about 83 KB
    // A sound of silence: its loudness notes are not what this is about.
    const CliRun run = RunCli({QStringLiteral("check"), Project(), QStringLiteral("--pen"), strPen,
                               QStringLiteral("--json"), QStringLiteral("--no-loudness")});
    EXPECT_EQ(run.nExit, 1);
    // The book itself can be built, so only the installation is stopped. The problem belongs to no
    // file, hence the two spaces.
    EXPECT_EQ(CheckedProblems(run), QStringList{QStringLiteral("stops-install  -1")})
        << run.strOut.toStdString();
}
