// The sound commands of lexmora-cli as a user runs them, with the real lame and mp3gain.
#include "platform/ProcessRunner.h"
#include "support/CliRun.h"
#include "support/TestFiles.h"
#include "support/ToneMp3.h"

#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <unistd.h>

#include "support/CliProjectTest.h"
#include "support/MountHelpers.h"

namespace {

using SoundCommandsTest = CliProjectTest;

// Text that lame refuses to read as a sound.
QByteArray NotASound() {
    // 24 characters 20 times, 480 bytes. The result is the same on each call, so the tests can
    // call it again to check that a file kept its bytes.
    return QByteArray("plain text, not a sound\n").repeated(20);
}

} // namespace

// Goes through import three times: into an empty group, over existing sounds without leave to
// replace them, and with --yes.
TEST_F(SoundCommandsTest, ImportQueuesTheNumberedFilesOnly) {
    const QString strIn = Path(QStringLiteral("in/"));
    // The first character of the name is the seed of the contents ('1' for 1.mp3, '0' for 0002
    // intro.mp3), so the checks below can tell which source went into which target.
    for (const char* pName : {"1.mp3", "0002 intro.mp3", "abc.mp3", "70000.mp3"})
        ASSERT_TRUE(WriteTestFile(strIn + QString::fromUtf8(pName), PatternMp3(4, pName[0])));
    CliRun run = Run({QStringLiteral("import"), Project(), strIn});
    ASSERT_EQ(run.nExit, 0) << run.strErr.toStdString();
    // The whole output is compared, so the order counts: files are taken by name, which puts "0002
    // intro.mp3" before "1.mp3", and the processing lines follow once all names are sorted into
    // queued and skipped. 70000 is a number but no valid OID.
    EXPECT_EQ(run.strOut,
              QStringLiteral("queued: 0002 intro.mp3 -> ") + Folder() +
                  QStringLiteral("00002.mp3\nqueued: 1.mp3 -> ") + Folder() +
                  QStringLiteral("00001.mp3\nskipped: 70000.mp3 (out of range)\n"
                                 "skipped: abc.mp3 (not a number)\n") +
                  strIn + QStringLiteral("0002 intro.mp3 is being processed(1/2)\n") + strIn +
                  QStringLiteral("1.mp3 is being processed(2/2)\nbulk import sources.\n"));
    EXPECT_EQ(ReadTestFile(Folder() + QStringLiteral("00001.mp3")), PatternMp3(4, '1'));
    EXPECT_EQ(ReadTestFile(Folder() + QStringLiteral("00002.mp3")), PatternMp3(4, '0'));

    // Again: the sounds exist; without --yes they are kept.
    ASSERT_TRUE(WriteTestFile(strIn + QStringLiteral("1.mp3"), PatternMp3(5, 'n')));
    run = Run({QStringLiteral("import"), Project(), strIn});
    EXPECT_TRUE(run.strOut.contains(QStringLiteral(
        "skipped: 00001.mp3 (OID 1, group A) exists already; source 1.mp3; --yes replaces it\n")))
        << run.strOut.toStdString();
    // The source now holds the 'n' pattern, so the old '1' pattern here proves that the sound was
    // kept and not merely written again.
    EXPECT_EQ(ReadTestFile(Folder() + QStringLiteral("00001.mp3")), PatternMp3(4, '1'));
    // Naming group A gives the same target as leaving the option out: 00001.mp3 in the project
    // folder itself.
    run = Run({QStringLiteral("import"), Project(), strIn, QStringLiteral("--yes"),
               QStringLiteral("--group"), QStringLiteral("A")});
    EXPECT_EQ(run.nExit, 0);
    EXPECT_EQ(ReadTestFile(Folder() + QStringLiteral("00001.mp3")), PatternMp3(5, 'n'));
}

TEST_F(SoundCommandsTest, ImportIntoGroupBWithNormalising) {
    const QString strSource = MakeToneMp3(Path(QStringLiteral("in/12.mp3")));
    // With the folder b already there, the sound for --group B must go into it and not into a
    // second folder named B, which a case-sensitive file system would allow.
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
    // Only the difference from the source shows that the normaliser worked on the copy; a plain
    // import would give equal bytes.
    EXPECT_NE(ReadTestFile(strTarget), ReadTestFile(strSource));
    EXPECT_FALSE(QFileInfo::exists(Folder() + QStringLiteral("00012.mp3")));
}

TEST_F(SoundCommandsTest, AddChecksTheOidAndAnExistingSound) {
    const QString strSource = Path(QStringLiteral("s.mp3"));
    ASSERT_TRUE(WriteTestFile(strSource, PatternMp3(2, 1)));
    // 0 and 65233 lie just outside the range on either side, and x is no number. All three get the
    // same message with the limits.
    for (const char* pOid : {"0", "65233", "x"}) {
        const CliRun run =
            Run({QStringLiteral("add"), Project(), QString::fromLatin1(pOid), strSource});
        EXPECT_EQ(run.nExit, 1) << pOid;
        EXPECT_TRUE(run.strErr.contains(QStringLiteral("1 to 65232")));
    }
    // 65232 is the highest OID allowed. Without normalising, the target is a byte copy of the
    // source, which the comparisons below depend on.
    CliRun run = Run({QStringLiteral("add"), Project(), QStringLiteral("65232"), strSource,
                      QStringLiteral("--no-normalize")});
    ASSERT_EQ(run.nExit, 0) << run.strErr.toStdString();
    // A single arg() call puts the path in both places, because it replaces every occurrence of
    // %1.
    EXPECT_EQ(run.strOut, QStringLiteral("Copying%1\nProcessing%1\nAdd sound successfully!\n")
                              .arg(Folder() + QStringLiteral("65232.mp3")));
    ASSERT_TRUE(WriteTestFile(strSource, PatternMp3(2, 2)));
    run = Run({QStringLiteral("add"), Project(), QStringLiteral("65232"), strSource,
               QStringLiteral("--no-normalize")});
    EXPECT_EQ(run.nExit, 1);
    EXPECT_TRUE(run.strErr.contains(QStringLiteral("--yes")));
    // The source holds pattern 2 by now, so pattern 1 in the project means that the refused add
    // did not touch the sound.
    EXPECT_EQ(ReadTestFile(Folder() + QStringLiteral("65232.mp3")), PatternMp3(2, 1));
    run = Run({QStringLiteral("add"), Project(), QStringLiteral("65232"), strSource,
               QStringLiteral("--no-normalize"), QStringLiteral("--yes")});
    EXPECT_EQ(run.nExit, 0);
    // A replaced sound is reported with "Update", a new one with "Add" as in the first run.
    EXPECT_TRUE(run.strOut.endsWith(QStringLiteral("Update sound successfully!\n")));
    EXPECT_EQ(ReadTestFile(Folder() + QStringLiteral("65232.mp3")), PatternMp3(2, 2));
}

TEST_F(SoundCommandsTest, AddNormalisesIntoGroupB) {
    const QString strSource = MakeToneMp3(Path(QStringLiteral("s.mp3")));
    // No option asks for normalising here: add does it unless --no-normalize is given, while
    // import does it only with --normalize.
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
    // Group A also has a sound with OID 1. Its bytes are kept to show at the end that converting
    // group B leaves the same OID in the other group alone.
    const QByteArray groupA = ReadTestFile(Folder() + QStringLiteral("00001.mp3"));
    // Two at once: still reported in their order.
    CliRun run = Run({QStringLiteral("convert"), Project(), QStringLiteral("--all"),
                      QStringLiteral("--bitrate"), QStringLiteral("128"), QStringLiteral("--rate"),
                      QStringLiteral("48.0"), QStringLiteral("--group"), QStringLiteral("B"),
                      QStringLiteral("--jobs"), QStringLiteral("2")});
    ASSERT_EQ(run.nExit, 0) << run.strErr.toStdString();
    // The count runs over the chosen sounds, not over OIDs: OID 5 is 2/2. With two jobs the sound
    // that is done first may be the second one, but the lines must still come in OID order.
    EXPECT_EQ(run.strOut,
              QStringLiteral("00001.mp3 is converted (1/2)\n00005.mp3 is converted (2/2)\n"
                             "Convert audio information successfully!\n"));
    // The list's bit rate and sample rate columns come from the files' frame headers.
    run = Run({QStringLiteral("info"), Project(), QStringLiteral("--group"), QStringLiteral("B")});
    // One line for each sound with columns parted by tabs; group B has two sounds, so the first
    // two lines are looked at.
    const QStringList lines = run.strOut.split(u'\n');
    ASSERT_GE(lines.size(), 2);
    for (const QString& strLine : lines.mid(0, 2)) {
        const QStringList columns = strLine.split(u'\t');
        // Must stop the test here, since reading columns 4 and 5 of a shorter list would be out of
        // bounds.
        ASSERT_GE(columns.size(), 6) << strLine.toStdString();
        EXPECT_EQ(columns[4], QStringLiteral("128"));
        EXPECT_EQ(columns[5], QStringLiteral("48.0"));
    }
    EXPECT_EQ(ReadTestFile(Folder() + QStringLiteral("00001.mp3")), groupA);

    // The volume step: the same sound converted with step 4 and with step 0 differs.
    ASSERT_TRUE(QFile::copy(Folder() + QStringLiteral("00001.mp3"),
                            Folder() + QStringLiteral("00002.mp3")));
    // 00002.mp3 was just copied from 00001.mp3, and both runs use 64 and 44.1. The volume step is
    // therefore the only thing that can make the two results differ.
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
    // OID 1 has a file and OID 7 has none; one unknown OID is enough to fail the run.
    CliRun run = Run({QStringLiteral("convert"), Project(), QStringLiteral("--oids"),
                      QStringLiteral("1,7"), QStringLiteral("--bitrate"), QStringLiteral("128"),
                      QStringLiteral("--rate"), QStringLiteral("48.0")});
    EXPECT_EQ(run.nExit, 1);
    EXPECT_TRUE(run.strErr.contains(QStringLiteral("7"))) << run.strErr.toStdString();
    EXPECT_EQ(ReadTestFile(Folder() + QStringLiteral("00001.mp3")), NotASound());
    // Each list has one fault: a bit rate that is not offered, a rate written 48 instead of 48.0,
    // neither --all nor --oids, a volume step of 5, no jobs, and a job count that is no number.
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
    // Wrong values exit with 2, in contrast to the 1 of a run whose values are right but whose
    // sounds cannot be converted.
    for (const QStringList& args : wrong)
        EXPECT_EQ(Run(QStringList{QStringLiteral("convert"), Project()} + args).nExit, 2)
            << args.join(u' ').toStdString();
    // A file lame refuses keeps its bytes, and the command says it was not converted.
    run = Run({QStringLiteral("convert"), Project(), QStringLiteral("--all"),
               QStringLiteral("--bitrate"), QStringLiteral("128"), QStringLiteral("--rate"),
               QStringLiteral("48.0")});
    EXPECT_EQ(run.nExit, 1);
    EXPECT_TRUE(run.strErr.contains(QStringLiteral("00001.mp3"))) << run.strErr.toStdString();
    EXPECT_EQ(ReadTestFile(Folder() + QStringLiteral("00001.mp3")), NotASound());
}

TEST_F(SoundCommandsTest, DeleteReportsEachSound) {
    // The same OID in both groups, and a name with upper-case letters in B: delete has to find
    // B/00004.MP3 by its OID and must not touch 00004.mp3 of group A.
    ASSERT_TRUE(WriteTestFile(Folder() + QStringLiteral("B/00004.MP3"), "x"));
    ASSERT_TRUE(WriteTestFile(Folder() + QStringLiteral("00004.mp3"), "y"));
    CliRun run = Run({QStringLiteral("delete"), Project(), QStringLiteral("4"),
                      QStringLiteral("--group"), QStringLiteral("B")});
    EXPECT_EQ(run.nExit, 0);
    // The path is printed as the file is really named, with its upper-case ending.
    EXPECT_EQ(run.strOut,
              Folder() + QStringLiteral("B/00004.MP3 Delete the sounds successfully!\n"));
    EXPECT_FALSE(QFileInfo::exists(Folder() + QStringLiteral("B/00004.MP3")));
    EXPECT_TRUE(QFileInfo::exists(Folder() + QStringLiteral("00004.mp3")));
    // OID 8 has no sound. The run fails with 1 for it, yet OID 4 is deleted and reported all the
    // same, so one missing sound does not hold up the others.
    run = Run({QStringLiteral("delete"), Project(), QStringLiteral("4"), QStringLiteral("8")});
    EXPECT_EQ(run.nExit, 1);
    EXPECT_EQ(run.strOut, Folder() + QStringLiteral("00004.mp3 Delete the sounds successfully!\n") +
                              Folder() + QStringLiteral("00008.mp3 Delete the sounds failed!\n"));
}

// The cover is title.mp3 in the project folder, whatever the source is called. It is set once
// under that name, then again after the file was renamed.
TEST_F(SoundCommandsTest, SetCoverKeepsTheRealName) {
    const QString strSource = Path(QStringLiteral("cover.mp3"));
    ASSERT_TRUE(WriteTestFile(strSource, PatternMp3(3, 5)));
    CliRun run = Run({QStringLiteral("set-cover"), Project(), strSource});
    ASSERT_EQ(run.nExit, 0) << run.strErr.toStdString();
    EXPECT_EQ(ReadTestFile(Folder() + QStringLiteral("title.mp3")), PatternMp3(3, 5));
    ASSERT_TRUE(QFile::rename(Folder() + QStringLiteral("title.mp3"),
                              Folder() + QStringLiteral("Title.MP3")));
    // New contents show that the second run wrote into Title.MP3 and did not just leave the
    // renamed file as it was.
    ASSERT_TRUE(WriteTestFile(strSource, PatternMp3(3, 6)));
    run = Run({QStringLiteral("set-cover"), Project(), strSource});
    ASSERT_EQ(run.nExit, 0) << run.strErr.toStdString();
    EXPECT_EQ(ReadTestFile(Folder() + QStringLiteral("Title.MP3")), PatternMp3(3, 6));
    // On a case-sensitive file system a second cover could come up beside the first, and the
    // project would then have two.
    EXPECT_FALSE(QFileInfo::exists(Folder() + QStringLiteral("title.mp3")));
    // A source that does not exist is a failure with exit 1, not a wrong call.
    EXPECT_EQ(Run({QStringLiteral("set-cover"), Project(), Path(QStringLiteral("none.mp3"))}).nExit,
              1);
}

namespace {

// Convert's arguments for every sound of group A.
QStringList ConvertAll(const QString& strProject) {
    // Without --group the command works on group A. Both values are ones that convert accepts, so
    // a failing run in the tests below comes from the sounds or the disk and not from the
    // arguments.
    return {QStringLiteral("convert"),   strProject,           QStringLiteral("--all"),
            QStringLiteral("--bitrate"), QStringLiteral("96"), QStringLiteral("--rate"),
            QStringLiteral("32.0")};
}

QStringList HiddenNames(const QString& strFolder) {
    QStringList hidden;
    // Qt leaves out dot files unless Hidden is set, and System adds links whose target is missing.
    // The names come sorted without regard to case, which the comparison in the last test has to
    // match; a folder that does not exist gives an empty list.
    for (const QString& strName : QDir(strFolder).entryList(QDir::AllEntries | QDir::Hidden |
                                                            QDir::System | QDir::NoDotAndDotDot)) {
        if (strName.startsWith(u'.'))
            hidden.append(strName);
    }
    return hidden;
}

} // namespace

// One good sound and two bad ones: the good one does not save the run, and each bad one gets a
// line of its own.
TEST_F(SoundCommandsTest, ConvertFailsForEachSoundItDidNotConvert) {
    MakeToneMp3(Folder() + QStringLiteral("00001.mp3"));
    ASSERT_TRUE(WriteTestFile(Folder() + QStringLiteral("00002.mp3"), NotASound()));
    // A tag header of 10 bytes with no audio after it. The length is given because the zero bytes
    // would otherwise end the string early.
    ASSERT_TRUE(WriteTestFile(Folder() + QStringLiteral("00003.mp3"),
                              QByteArray("ID3\x03\0\0\0\0\0\0", 10)));
    const CliRun run = Run(ConvertAll(Project()));
    EXPECT_EQ(run.nExit, 1);
    EXPECT_FALSE(run.strOut.contains(QStringLiteral("successfully"))) << run.strOut.toStdString();
    // Two lines for the refused sounds and one for the total. SkipEmptyParts drops the empty piece
    // after the last line break, which would make it four.
    const QStringList lines = run.strErr.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << run.strErr.toStdString();
    EXPECT_TRUE(
        lines[0].startsWith(QStringLiteral("lexmora-cli convert: 00002.mp3: not an MP3 sound")))
        << lines[0].toStdString();
    EXPECT_TRUE(
        lines[1].startsWith(QStringLiteral("lexmora-cli convert: 00003.mp3: not an MP3 sound")))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[2].contains(QStringLiteral("2 of 3"))) << lines[2].toStdString();
}

TEST_F(SoundCommandsTest, ConvertWithoutLameSaysTheEncoderIsMissing) {
    MakeToneMp3(Folder() + QStringLiteral("00001.mp3"));
    // PATH holds only the test's own folder, which has no lame in it, so the search fails even
    // where lame is installed.
    const CliRun run = RunCli(ConvertAll(Project()), {{QStringLiteral("TMPDIR"), m_tempRoot.path()},
                                                      {QStringLiteral("PATH"), m_dir.path()}});
    EXPECT_EQ(run.nExit, 1);
    EXPECT_TRUE(run.strErr.contains(QStringLiteral("lame was not found")))
        << run.strErr.toStdString();
    EXPECT_FALSE(run.strOut.contains(QStringLiteral("successfully")));
}

TEST_F(SoundCommandsTest, FullOrReadOnlyDisksFailTheSoundsNotDone) {
    // The project (or the private temporary folder) on a small file system of its own: read-only,
    // or full once the sounds are in. Every sound keeps its old bytes, and the run fails naming
    // them.
    enum class Disk { ReadOnlyProject, FullProject, FullTemporary };
    // Each round has its own root folder and mount, so nothing of one disk state reaches the next.
    for (Disk disk : {Disk::ReadOnlyProject, Disk::FullProject, Disk::FullTemporary}) {
        // The trace prints the number of the state: 0 for the read-only project, 1 for the full
        // project, 2 for the full temporary folder.
        SCOPED_TRACE(static_cast<int>(disk));
        QTemporaryDir root;
        const QString strMount = disk == Disk::FullTemporary
                                     ? root.path() + QStringLiteral("/tmp")
                                     : root.path() + QStringLiteral("/Book");
        ASSERT_TRUE(QDir().mkpath(strMount));
        // Mounting needs rights that an ordinary user lacks. The skip returns from the whole test,
        // so the other disk states are not tried either.
        if (!MountWorks(
                ::mount("tmpfs", QFile::encodeName(strMount).constData(), "tmpfs", 0, "size=2m"),
                QStringLiteral("a tmpfs on ") + strMount))
            GTEST_SKIP() << "mounting needs root";
        // Declared after root and therefore destroyed before it: a folder with a file system still
        // mounted in it cannot be removed.
        CMountGuard guard(strMount);
        const QString strFolder = root.path() + QStringLiteral("/Book/");
        const QString strTemp = disk == Disk::FullTemporary ? strMount : m_tempRoot.path();
        ASSERT_TRUE(
            WriteTestFile(strFolder + QStringLiteral("Book.lmp"), "[CONFIG]\r\nBOOKNAME=Full\r\n"));
        QList<QByteArray> before;
        for (int i = 1; i <= 3; ++i) {
            MakeToneMp3(strFolder + QStringLiteral("%1.mp3").arg(i, 5, 10, QLatin1Char('0')),
                        3000 + 1000 * i);
            before.append(
                ReadTestFile(strFolder + QStringLiteral("%1.mp3").arg(i, 5, 10, QLatin1Char('0'))));
        }
        // Lies in root beside the mount, so the import can read its source in every state and can
        // fail only when it writes.
        ASSERT_TRUE(WriteTestFile(root.path() + QStringLiteral("/in/7.mp3"), before[0]));
        if (disk == Disk::ReadOnlyProject) {
            // Only now, after the project and its sounds are written. A remount changes the flags
            // of the existing mount, so no source or file system type is needed.
            ASSERT_EQ(::mount(nullptr, QFile::encodeName(strMount).constData(), nullptr,
                              MS_REMOUNT | MS_RDONLY, nullptr),
                      0);
        } else {
            // The private temporary folder is made before the disk is full, as a run before did.
            const QByteArray privateFolder =
                QFile::encodeName(strTemp + QStringLiteral("/quorvi-%1").arg(::getuid()));
            ::mkdir(privateFolder.constData(), 0700);
            // Fill what is left.
            QFile filler(strMount + QStringLiteral("/.filler"));
            ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
            const QByteArray block(4096, 'f');
            // QFile buffers what is written, so write() alone would go on reporting success on a
            // full disk. The flush after each block brings the error out and ends the loop.
            while (filler.write(block) == block.size() && filler.flush()) {
            }
        }
        const QList<QPair<QString, QString>> environment{{QStringLiteral("TMPDIR"), strTemp}};
        CliRun run = RunCli(ConvertAll(strFolder + QStringLiteral("Book.lmp")), environment);
        EXPECT_EQ(run.nExit, 1) << run.strOut.toStdString();
        EXPECT_FALSE(run.strOut.contains(QStringLiteral("successfully")));
        // All three must be named: the failure of the first sound may not end the run without a
        // word on the others.
        for (const char* pName : {"00001.mp3", "00002.mp3", "00003.mp3"})
            EXPECT_TRUE(
                run.strErr.contains(QStringLiteral("convert: ") + QString::fromLatin1(pName)))
                << run.strErr.toStdString();
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(
                ReadTestFile(strFolder + QStringLiteral("%1.mp3").arg(i, 5, 10, QLatin1Char('0'))),
                before[i - 1]);
        // Tried only where the project's own disk cannot take the new file. With just the
        // temporary folder full, the project still has room.
        if (disk != Disk::FullTemporary) {
            run = RunCli({QStringLiteral("import"), strFolder + QStringLiteral("Book.lmp"),
                          root.path() + QStringLiteral("/in")},
                         environment);
            EXPECT_EQ(run.nExit, 1) << run.strOut.toStdString();
            EXPECT_TRUE(run.strErr.contains(QStringLiteral("import: ") + root.path() +
                                            QStringLiteral("/in/7.mp3")))
                << run.strErr.toStdString();
            // Not even a partly written sound may stand under the final name.
            EXPECT_FALSE(QFileInfo::exists(strFolder + QStringLiteral("00007.mp3")));
        }
        QStringList hidden = HiddenNames(strFolder);
        // The filler is the test's own file and is there only in the FullProject state; any other
        // dot file would be a temporary copy that the command left behind.
        hidden.removeAll(QStringLiteral(".filler"));
        EXPECT_EQ(hidden, QStringList());
    }
}

TEST_F(SoundCommandsTest, AnImportKilledWhileNormalisingLeavesNothingForTheNextRun) {
    // The normaliser kills the command while it works (as mp3gain does its work: its new file
    // written, the old one removed), three times; every sound stays whole, and
    // the next run on the project removes what the killed ones left beside the sounds.
    const QString strBin = Path(QStringLiteral("bin"));
    // The loop leaves the last argument, the sound, in f. ${f%.*} cuts the last ending off, so a
    // copy ending in .mp3 gives one ending in .TMP. Then the shell kills its parent, the command,
    // with signal 9, which no process can catch, so none of its clean-up code runs.
    ASSERT_TRUE(WriteTestFile(strBin + QStringLiteral("/mp3gain"),
                              "#!/bin/sh\nfor a; do f=\"$a\"; done\ncp \"$f\" \"${f%.*}.TMP\"\nrm "
                              "-f \"$f\"\nkill -9 $PPID\nsleep 1\n"));
    ASSERT_TRUE(QFile::setPermissions(strBin + QStringLiteral("/mp3gain"),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QByteArray old = PatternMp3(9, 4);
    ASSERT_TRUE(WriteTestFile(Folder() + QStringLiteral("00001.mp3"), old));
    ASSERT_TRUE(WriteTestFile(Folder() + QStringLiteral("B/00001.mp3"), old));
    MakeToneMp3(Path(QStringLiteral("in/1.mp3")));
    // The folder with the script comes first in PATH, so it is found before a real mp3gain. The
    // rest of PATH stays, as the script needs cp, rm and sleep.
    const QList<QPair<QString, QString>> environment{
        {QStringLiteral("TMPDIR"), m_tempRoot.path()},
        {QStringLiteral("PATH"), strBin + u':' + qEnvironmentVariable("PATH")}};
    // Group A comes twice, so that the third run also starts on a folder where a killed run left
    // its files. Both groups already hold OID 1, hence --yes.
    for (const char* pGroup : {"A", "B", "A"}) {
        const CliRun run = RunCli({QStringLiteral("import"), Project(), Path(QStringLiteral("in")),
                                   QStringLiteral("--yes"), QStringLiteral("--normalize"),
                                   QStringLiteral("--group"), QString::fromLatin1(pGroup)},
                                  environment);
        // The command was ended by the signal, which shows here as -1 and not as one of its own
        // exit codes.
        EXPECT_EQ(run.nExit, -1);
    }
    EXPECT_EQ(ReadTestFile(Folder() + QStringLiteral("00001.mp3")), old);
    EXPECT_EQ(ReadTestFile(Folder() + QStringLiteral("B/00001.mp3")), old);
    // At least one of the two folders must have leftovers now. Were both empty, the checks after
    // the next run would pass without anything having been removed.
    EXPECT_FALSE(HiddenNames(Folder()).isEmpty() &&
                 HiddenNames(Folder() + QStringLiteral("B")).isEmpty());
    // info without --group, a command that only lists sounds, is enough to clear both the project
    // folder and B. It runs without the script in its PATH.
    const CliRun run = Run({QStringLiteral("info"), Project()});
    EXPECT_EQ(run.nExit, 0) << run.strErr.toStdString();
    EXPECT_EQ(HiddenNames(Folder()), QStringList());
    EXPECT_EQ(HiddenNames(Folder() + QStringLiteral("B")), QStringList());
}

TEST_F(SoundCommandsTest, TheNextRunRemovesOnlyTheProgramsOwnLeftovers) {
    const QString strB = Folder() + QStringLiteral("B/");
    ASSERT_TRUE(QDir().mkpath(strB));
    // What interrupted runs leave: copies beside a sound or the cover, normalised copies and
    // the normaliser's own file, partial packages.
    const QStringList leftovers{
        QStringLiteral(".00001.mp3.aB3xY9"), QStringLiteral(".00002.MP3.Qw12Er.mp3"),
        QStringLiteral(".00002.MP3.Qw12Er.TMP"), QStringLiteral(".title.mp3.zz99AA"),
        QStringLiteral(".My Book.dab.k2J4l6")};
    // What is not the program's, or not a plain file, or still in use.
    const QStringList kept{QStringLiteral(".hidden"), QStringLiteral(".00001.mp3.abc"),
                           QStringLiteral(".00001.mp3.aB3xY9.txt"),
                           QStringLiteral(".notes.txt.aB3xY9"), QStringLiteral(".00003.mp3.lock")};
    // The leftovers are a dot, the real name, a dot and six characters, with .mp3 or .TMP after
    // them for the normaliser: .00002.MP3.Qw12Er.TMP. The kept names each miss that: no such parts
    // at all, three or four characters instead of six, a further .txt, or a name that is no sound,
    // cover or package.
    for (const QString& strName : leftovers) {
        ASSERT_TRUE(WriteTestFile(Folder() + strName, "x"));
        ASSERT_TRUE(WriteTestFile(strB + strName, "x"));
    }
    for (const QString& strName : kept)
        ASSERT_TRUE(WriteTestFile(Folder() + strName, "x"));
    // "folder" has six letters, so the name fits the pattern and only its being a folder keeps it.
    // The same goes for "linked" in the next name, which is a symbolic link.
    ASSERT_TRUE(QDir().mkpath(Folder() + QStringLiteral(".00004.mp3.folder")));
    ASSERT_TRUE(QFile::link(Folder() + QStringLiteral("Book.lmp"),
                            Folder() + QStringLiteral(".00005.mp3.linked")));
    const QString strLocked = Folder() + QStringLiteral(".00006.mp3.In2Use");
    ASSERT_TRUE(WriteTestFile(strLocked, "x"));
    // A flock lock belongs to the open file and lasts until its descriptor is closed, so this one
    // must stay open over the run. O_CLOEXEC keeps the command from inheriting it.
    const int nLocked = ::open(QFile::encodeName(strLocked).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(nLocked, 0);
    // LOCK_NB makes a lock that cannot be had fail at once instead of hanging the test.
    ASSERT_EQ(::flock(nLocked, LOCK_EX | LOCK_NB), 0);
    // A copy the normaliser works on, and its file, while the companion they are named after is
    // held by a running import.
    const QString strCompanion = Folder() + QStringLiteral(".00007.mp3.Cmp4ny");
    ASSERT_TRUE(WriteTestFile(strCompanion, ""));
    // These two are not locked themselves. They may stay only because the name without .mp3 or
    // .TMP, .00007.mp3.Cmp4ny, is locked.
    ASSERT_TRUE(WriteTestFile(strCompanion + QStringLiteral(".mp3"), "x"));
    ASSERT_TRUE(WriteTestFile(strCompanion + QStringLiteral(".TMP"), "x"));
    const int nCompanion =
        ::open(QFile::encodeName(strCompanion).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(nCompanion, 0);
    ASSERT_EQ(::flock(nCompanion, LOCK_EX | LOCK_NB), 0);
    // The private temporary folder: the program's own temporaries go as soon as no lock holds
    // them, anything else once it is older than a day.
    const QString strPrivate = m_tempRoot.path() + QStringLiteral("/quorvi-%1/").arg(::getuid());
    ASSERT_TRUE(QDir().mkpath(strPrivate));
    // The mode that mkpath gives depends on the umask, so it is set here to access for the owner
    // alone.
    ASSERT_TRUE(::chmod(QFile::encodeName(strPrivate).constData(), 0700) == 0);
    // What becomes of the six: both .covert files and .decoded go at any age, old.lns goes because
    // of its age, Brevlet.lns stays because it is new, and .speech stays because it is locked
    // below.
    for (const char* pName :
         {".covert.tmp.OLD123.mp3", ".covert.tmp.NEW123.mp3", ".decoded.wav.Ab12Cd.wav",
          "Brevlet.lns", "old.lns", ".speech.wav.Held12.wav"})
        ASSERT_TRUE(WriteTestFile(strPrivate + QLatin1String(pName), "x"));
    // Two days back puts both past the limit of one day. For old.lns that decides; the .covert
    // file would go without it, as its NEW123 twin does.
    for (const char* pName : {".covert.tmp.OLD123.mp3", "old.lns"}) {
        QFile old(strPrivate + QLatin1String(pName));
        // setFileTime works only on a file that is open.
        ASSERT_TRUE(old.open(QIODevice::ReadWrite));
        ASSERT_TRUE(old.setFileTime(QDateTime::currentDateTime().addDays(-2),
                                    QFileDevice::FileModificationTime));
    }
    // Made just now and with a name of the program's own, so the lock is the only thing that keeps
    // it.
    const int nHeld =
        ::open(QFile::encodeName(strPrivate + QStringLiteral(".speech.wav.Held12.wav")).constData(),
               O_RDONLY | O_CLOEXEC);
    ASSERT_GE(nHeld, 0);
    ASSERT_EQ(::flock(nHeld, LOCK_EX | LOCK_NB), 0);

    // The three descriptors are closed only after this run; closing them earlier would drop the
    // locks and the files would count as leftovers.
    const CliRun run = Run({QStringLiteral("info"), Project()});
    ::close(nLocked);
    ::close(nCompanion);
    ::close(nHeld);
    EXPECT_EQ(run.nExit, 0) << run.strErr.toStdString();
    QStringList expected = kept + QStringList{QStringLiteral(".00004.mp3.folder"),
                                              QStringLiteral(".00005.mp3.linked"),
                                              QStringLiteral(".00006.mp3.In2Use"),
                                              QStringLiteral(".00007.mp3.Cmp4ny"),
                                              QStringLiteral(".00007.mp3.Cmp4ny.TMP"),
                                              QStringLiteral(".00007.mp3.Cmp4ny.mp3")};
    // The same order as the listing, which ignores case. There .00007.mp3.Cmp4ny.mp3 comes before
    // .00007.mp3.Cmp4ny.TMP; comparing by character code would turn them round, as T is below m.
    std::sort(expected.begin(), expected.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    EXPECT_EQ(HiddenNames(Folder()), expected);
    // Only leftovers were put into B, so nothing hidden may remain there.
    EXPECT_EQ(HiddenNames(strB), QStringList());
    QStringList left = QDir(strPrivate).entryList(QDir::Files | QDir::Hidden);
    // This sort does go by character code: the dot comes before the B, so the locked .speech file
    // is first.
    left.sort();
    EXPECT_EQ(left, (QStringList{QStringLiteral(".speech.wav.Held12.wav"),
                                 QStringLiteral("Brevlet.lns")}));
    // The one still in use is named: it could not be removed.
    EXPECT_TRUE(run.strOut.contains(strLocked)) << run.strOut.toStdString();
}
