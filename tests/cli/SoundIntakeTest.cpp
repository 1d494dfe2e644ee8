// What goes into a project through each way in, tried with what users really hand over: pictures,
// notes and empty files named like sounds, recordings of no length, sounds the program made
// itself, and several runs at once. The real lame, mp3gain, ffmpeg and sox.
#include "authoring/project/Mp3StreamInfo.h"
#include "platform/ProcessRunner.h"
#include "support/CliProjectTest.h"
#include "support/CliRun.h"
#include "support/MountHelpers.h"
#include "support/TestFiles.h"
#include "support/ToneMp3.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// Makes a sound file with sox: strEffects after the output, as sox takes them ("trim 0 0" for
// none at all, "synth 1 sine 440" for a second of a tone).
void Sox(const QString& strPath, const QStringList& effects, int nChannels = 1, int nRate = 44100) {
    // Callers may name a file in a folder that does not exist yet, such as "in/silent.wav". sox
    // does not make folders itself.
    QDir().mkpath(QFileInfo(strPath).absolutePath());
    // "-n" gives sox no input at all, so what is heard comes from the effects. The rate and the
    // channel count stand between it and the path because sox applies format options to the file
    // that follows them, here the output.
    QStringList args{QStringLiteral("-n"), QStringLiteral("-r"),       QString::number(nRate),
                     QStringLiteral("-c"), QString::number(nChannels), strPath};
    args << effects;
    const CapturedOutput output = RunAndCapture(QStringLiteral("sox"), args);
    // ASSERT_EQ returns from this helper, not from the test that called it. The failure is
    // recorded, but the caller goes on to its next line without the sound file.
    ASSERT_EQ(output.nExitCode, 0) << output.strText.toStdString();
}

// A real picture, as ffmpeg's PNG encoder writes it.
void MakePng(const QString& strPath) {
    QDir().mkpath(QFileInfo(strPath).absolutePath());
    // ffmpeg would otherwise choose the output format by the ending of the name. "-f image2" with
    // "-c:v png" forces a picture even into a path such as "in/picture.mp3", which is what
    // MakeNoSounds needs.
    const CapturedOutput output = RunAndCapture(
        QStringLiteral("ffmpeg"),
        {QStringLiteral("-nostdin"), QStringLiteral("-loglevel"), QStringLiteral("error"),
         QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
         QStringLiteral("color=red:size=32x32"), QStringLiteral("-frames:v"), QStringLiteral("1"),
         QStringLiteral("-f"), QStringLiteral("image2"), QStringLiteral("-c:v"),
         QStringLiteral("png"), QStringLiteral("-y"), strPath});
    ASSERT_EQ(output.nExitCode, 0) << output.strText.toStdString();
    // Checks the PNG signature in the bytes, since the name says nothing here: the file may well
    // be called ".mp3".
    ASSERT_TRUE(ReadTestFile(strPath).startsWith("\x89PNG"));
}

// Adds two things to the CLI project fixture: runs with a time limit, which turn a hang into a
// failure, and a set of files that carry the name of a sound but hold none. The files exist after
// a test has called MakeNoSounds; kNoSounds is just their names, so the two have to be changed
// together.
class SoundIntakeTest : public CliProjectTest {
protected:
    // A run that must end within nSeconds: one that does not is killed and fails.
    CliRun RunWithin(const QStringList& args, int nSeconds) {
        // TMPDIR points below the test's own root, so what a run puts in the temporary folder
        // stays out of the system's and can be looked at. The limit goes on in milliseconds: 20
        // seconds become 20000.
        return RunCli(args, {{QStringLiteral("TMPDIR"), m_tempRoot.path()}}, nSeconds * 1000);
    }

    // What users hand over that is no sound, each named as a sound.
    void MakeNoSounds() {
        MakePng(Path(QStringLiteral("in/picture.mp3")));
        WriteFile(Path(QStringLiteral("in/notes.mp3")), "Page 3: the lion roars.\n");
        WriteFile(Path(QStringLiteral("in/empty.mp3")), "");
        // "trim 0 0" keeps a stretch of length zero. The result is a well-formed WAV without a
        // single sample, which a check of the header alone would take for a sound.
        Sox(Path(QStringLiteral("in/silent.wav")),
            {QStringLiteral("trim"), QStringLiteral("0"), QStringLiteral("0")});
        Sox(Path(QStringLiteral("in/silent.flac")),
            {QStringLiteral("trim"), QStringLiteral("0"), QStringLiteral("0")});
    }
    // The order counts: the batch in WhatIsNoSoundNeverReplacesOne numbers the files by their
    // place here, so "silent.wav" at index 3 becomes "4 silent.wav" and is aimed at 00004.mp3.
    const QStringList kNoSounds{QStringLiteral("picture.mp3"), QStringLiteral("notes.mp3"),
                                QStringLiteral("empty.mp3"), QStringLiteral("silent.wav"),
                                QStringLiteral("silent.flac")};
};

} // namespace

// Sends a sound the program has already normalised back in through add, import and convert, each
// under a time limit, because a tool that finds nothing to change must not leave the program
// waiting.
TEST_F(SoundIntakeTest, ASoundTheProgramMadeIsNormalisedAgainWithoutHanging) {
    Sox(Path(QStringLiteral("tone.wav")), {QStringLiteral("synth"), QStringLiteral("2"),
                                           QStringLiteral("sine"), QStringLiteral("440")});
    // Made and normalised by the program: normalising it again finds nothing to change.
    CliRun run = RunWithin(
        {QStringLiteral("add"), Project(), QStringLiteral("1"), Path(QStringLiteral("tone.wav"))},
        60);
    ASSERT_EQ(run.nExit, 0) << run.strErr.toStdString();
    const QString strMade = Folder() + QStringLiteral("00001.mp3");
    // Group B puts the copy in a subfolder, so the source, itself a sound of this project, is not
    // also the target.
    run = RunWithin({QStringLiteral("add"), Project(), QStringLiteral("1"), strMade,
                     QStringLiteral("--group"), QStringLiteral("B")},
                    30);
    EXPECT_EQ(run.nExit, 0) << run.strErr.toStdString();
    EXPECT_TRUE(IsPlayableMp3(Folder() + QStringLiteral("B/00001.mp3")));

    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("again"))));
    // Both numbers get the same sound. 00001.mp3 is already there from the first add while
    // 00002.mp3 is new, so the import meets an existing sound as well as a free number.
    ASSERT_TRUE(QFile::copy(strMade, Path(QStringLiteral("again/2.mp3"))));
    ASSERT_TRUE(QFile::copy(strMade, Path(QStringLiteral("again/1.mp3"))));
    run = RunWithin({QStringLiteral("import"), Project(), Path(QStringLiteral("again")),
                     QStringLiteral("--normalize"), QStringLiteral("--yes")},
                    30);
    EXPECT_EQ(run.nExit, 0) << run.strErr.toStdString();
    // Exit code 0 alone would not tell whether a sound went in unnormalised, so the output is
    // searched for the words as well.
    EXPECT_FALSE(run.strOut.contains(QStringLiteral("without normalising")))
        << run.strOut.toStdString();

    // The second pass meets files that the first has already brought to 64 and 44.1, so it repeats
    // a conversion whose target is reached.
    for (int nPass = 0; nPass < 2; ++nPass) {
        run =
            RunWithin({QStringLiteral("convert"), Project(), QStringLiteral("--all"),
                       QStringLiteral("--bitrate"), QStringLiteral("64"), QStringLiteral("--rate"),
                       QStringLiteral("44.1"), QStringLiteral("--volume"), QStringLiteral("2")},
                      30);
        EXPECT_EQ(run.nExit, 0) << run.strErr.toStdString();
    }
    for (const char* pName : {"00001.mp3", "00002.mp3"})
        EXPECT_TRUE(IsPlayableMp3(Folder() + QLatin1String(pName))) << pName;
    // Nothing of the work is left beside the sounds.
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("00001.mp3"), QStringLiteral("00002.mp3"),
                           QStringLiteral("Book.lmp")}));
}

// Tries the same five files through add, import, import-table and set-cover, and a text without
// words through say. Wherever a good sound stands at the target, its bytes are compared before and
// after, which also catches a file that was rewritten and is still playable.
TEST_F(SoundIntakeTest, WhatIsNoSoundNeverReplacesOne) {
    MakeNoSounds();
    const QString strGood = MakeToneMp3(Folder() + QStringLiteral("00006.mp3"));
    const QByteArray good = ReadTestFile(strGood);
    for (const QString& strName : kNoSounds) {
        // Normalising and plain copying are both tried, which makes ten runs against the same
        // 00006.mp3. The good sound is not renewed in between, so damage done by one run shows in
        // the following ones too.
        for (const bool bNormalize : {true, false}) {
            SCOPED_TRACE(strName.toStdString() + (bNormalize ? " normalised" : " copied"));
            QStringList args{QStringLiteral("add"), Project(), QStringLiteral("6"),
                             Path(QStringLiteral("in/")) + strName, QStringLiteral("--yes")};
            if (!bNormalize)
                args << QStringLiteral("--no-normalize");
            const CliRun run = Run(args);
            EXPECT_EQ(run.nExit, 1);
            EXPECT_TRUE(run.strErr.contains(strName + QStringLiteral(": not a sound")))
                << run.strErr.toStdString();
            EXPECT_FALSE(run.strOut.contains(QStringLiteral("successfully")))
                << run.strOut.toStdString();
            EXPECT_EQ(ReadTestFile(strGood), good);
        }
    }

    // The same files in a folder of numbered sounds, each over a good sound.
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("batch"))));
    for (int i = 0; i < kNoSounds.size(); ++i) {
        const QString strName = kNoSounds[i];
        // The leading number chooses the target: for i = 0 the copy is "1 picture.mp3", meant for
        // 00001.mp3.
        ASSERT_TRUE(QFile::copy(Path(QStringLiteral("in/")) + strName,
                                Path(QStringLiteral("batch/%1 %2").arg(i + 1).arg(strName))));
        // QFile::copy fails if the target exists, so numbers 1 to 5 must still be free here; the
        // good sound was made as number 6 for that reason too. The fixed "0000" gives five digits
        // up to number 9, so a list longer than that needs real padding.
        ASSERT_TRUE(QFile::copy(strGood, Folder() + QStringLiteral("0000%1.mp3").arg(i + 1)));
    }
    // The switch works the other way round than for add: import normalises when asked with
    // --normalize, add unless told --no-normalize.
    for (const bool bNormalize : {true, false}) {
        QStringList args{QStringLiteral("import"), Project(), Path(QStringLiteral("batch")),
                         QStringLiteral("--yes")};
        if (bNormalize)
            args << QStringLiteral("--normalize");
        const CliRun run = Run(args);
        EXPECT_EQ(run.nExit, 1);
        for (int i = 0; i < kNoSounds.size(); ++i) {
            // The message has to carry the name of the source, such as "2 notes.mp3", and not that
            // of the sound it was aimed at.
            EXPECT_TRUE(run.strErr.contains(
                QStringLiteral("%1 %2: not a sound").arg(i + 1).arg(kNoSounds[i])))
                << run.strErr.toStdString();
            EXPECT_EQ(ReadTestFile(Folder() + QStringLiteral("0000%1.mp3").arg(i + 1)), good);
        }
    }

    // A table's rows, and a text with nothing to say.
    WriteFile(Path(QStringLiteral("in/table.csv")),
              "oid,group,file\n7,A,notes.mp3\n8,A,empty.mp3\n9,A,silent.wav\n");
    CliRun run =
        Run({QStringLiteral("import-table"), Project(), Path(QStringLiteral("in/table.csv"))});
    EXPECT_EQ(run.nExit, 1) << run.strOut.toStdString();
    // The rows name their files without a folder, and they are found beside the table in "in/".
    for (const char* pName : {"notes.mp3", "empty.mp3", "silent.wav"})
        EXPECT_TRUE(run.strErr.contains(QLatin1String(pName) + QStringLiteral(": not a sound")))
            << run.strErr.toStdString();
    // Numbers 7 to 9 had no sound before, so this is the other half of the rule: a refused file
    // does not leave a new sound behind either.
    for (const char* pName : {"00007.mp3", "00008.mp3", "00009.mp3"})
        EXPECT_FALSE(QFile::exists(Folder() + QLatin1String(pName))) << pName;
    // Two control characters are a text that is not empty but has nothing to speak. It is aimed at
    // number 6 with --yes, so leave to replace the good sound is given and it must survive all the
    // same.
    run = Run({QStringLiteral("say"), Project(), QStringLiteral("6"), QStringLiteral("\x01\x02"),
               QStringLiteral("--yes"), QStringLiteral("--voice"), QStringLiteral("en")});
    EXPECT_EQ(run.nExit, 1);
    EXPECT_EQ(ReadTestFile(strGood), good);

    // The cover is taken the same way.
    const QString strCover = MakeToneMp3(Folder() + QStringLiteral("title.mp3"));
    // title.mp3 in the project folder is the cover. Its bytes are kept for comparison, as with the
    // numbered sound above.
    const QByteArray cover = ReadTestFile(strCover);
    for (const QString& strName : kNoSounds) {
        SCOPED_TRACE(strName.toStdString());
        run = Run({QStringLiteral("set-cover"), Project(), Path(QStringLiteral("in/")) + strName});
        EXPECT_EQ(run.nExit, 1);
        EXPECT_TRUE(run.strErr.contains(strName + QStringLiteral(": not a sound")))
            << run.strErr.toStdString();
        EXPECT_EQ(ReadTestFile(strCover), cover);
    }
    // Nothing of any attempt is left beside the sounds.
    EXPECT_EQ(QDir(Folder())
                  .entryList(QDir::Hidden | QDir::Files)
                  .filter(QRegularExpression(QStringLiteral("^\\."))),
              QStringList());
}

// Takes recordings in other formats, one of them under a false ".mp3" name, and reads the MP3
// header of the result. A source copied unchanged would fail there, whatever the file is called.
TEST_F(SoundIntakeTest, OtherFormatsUnderAnyNameBecomeMp3sAsTheCoverToo) {
    Sox(Path(QStringLiteral("tone.wav")), {QStringLiteral("synth"), QStringLiteral("1"),
                                           QStringLiteral("sine"), QStringLiteral("440")});
    Sox(Path(QStringLiteral("voice.flac")), {QStringLiteral("synth"), QStringLiteral("1.5"),
                                             QStringLiteral("sine"), QStringLiteral("300")});
    // A recording renamed to ".mp3" by hand.
    ASSERT_TRUE(QFile::copy(Path(QStringLiteral("tone.wav")), Path(QStringLiteral("renamed.mp3"))));
    CliRun run = Run({QStringLiteral("add"), Project(), QStringLiteral("3"),
                      Path(QStringLiteral("renamed.mp3"))});
    ASSERT_EQ(run.nExit, 0) << run.strErr.toStdString();
    const std::optional<Mp3StreamInfo> info = ReadMp3Header(Folder() + QStringLiteral("00003.mp3"));
    ASSERT_TRUE(info);
    // No bit rate was given to add, so 64 is what it uses by itself. The covers below ask for 96,
    // which shows that the option reaches the encoder.
    EXPECT_EQ(info->nBitRate, 64);
    EXPECT_TRUE(IsPlayableMp3(Folder() + QStringLiteral("00003.mp3")));

    // The second round runs with the title.mp3 of the first already in place.
    for (const char* pSource : {"tone.wav", "voice.flac"}) {
        SCOPED_TRACE(pSource);
        run = Run({QStringLiteral("set-cover"), Project(), Path(QLatin1String(pSource)),
                   QStringLiteral("--bitrate"), QStringLiteral("96")});
        ASSERT_EQ(run.nExit, 0) << run.strErr.toStdString();
        const QString strCover = Folder() + QStringLiteral("title.mp3");
        const std::optional<Mp3StreamInfo> cover = ReadMp3Header(strCover);
        ASSERT_TRUE(cover);
        EXPECT_EQ(cover->nBitRate, 96);
        EXPECT_TRUE(IsPlayableMp3(strCover));
    }
}

// Runs one long import while short runs keep opening the same project. If one of them removed a
// normalised copy the import still needs, a sound would be missing or taken without normalising.
TEST_F(SoundIntakeTest, TheCleanUpOfOtherRunsNeverTakesANormalisedCopy) {
    const QString strTone = MakeToneMp3(Path(QStringLiteral("in/tone.mp3")));
    QByteArray table("oid,group,file\n");
    // Many rows of one small sound keep the import busy long enough for a good number of other
    // runs to fall within it.
    constexpr int kRows = 200;
    for (int nOid = 1; nOid <= kRows; ++nOid)
        table += QByteArray::number(nOid) + ",A,tone.mp3\n";
    WriteFile(Path(QStringLiteral("in/table.csv")), table);

    // Started directly because Run comes back when its program has ended, and here both have to
    // run at the same time.
    QProcess import;
    // setProcessEnvironment replaces the whole environment, so it starts from the current one;
    // otherwise PATH and the rest would be lost to the import.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), m_tempRoot.path());
    import.setProcessEnvironment(environment);
    import.start(QStringLiteral(LEXMORA_CLI),
                 {QStringLiteral("import-table"), Project(), Path(QStringLiteral("in/table.csv")),
                  QStringLiteral("--normalize")});
    ASSERT_TRUE(import.waitForStarted());
    // Every other run cleans the project folder up as it opens the project.
    int nInfos = 0;
    // A wait of 0 returns at once, so info runs follow each other without a pause for as long as
    // the import lasts.
    while (!import.waitForFinished(0)) {
        const CliRun info = Run({QStringLiteral("info"), Project()});
        EXPECT_EQ(info.nExit, 0) << info.strErr.toStdString();
        ++nInfos;
    }
    const QString strOut = QString::fromLocal8Bit(import.readAllStandardOutput());
    const QString strErr = QString::fromLocal8Bit(import.readAllStandardError());
    // With an import that ended too soon, hardly any run would have overlapped it and the checks
    // below would prove little.
    EXPECT_GT(nInfos, 3);
    EXPECT_EQ(import.exitCode(), 0) << strErr.toStdString();
    EXPECT_FALSE(QString(strOut + strErr).contains(QStringLiteral("without normalising")))
        << strErr.toStdString();
    // The number is padded to five digits: 7 gives 00007.mp3 and 200 gives 00200.mp3. ASSERT stops
    // at the first missing one.
    for (int nOid = 1; nOid <= kRows; ++nOid)
        ASSERT_TRUE(
            QFile::exists(Folder() + QStringLiteral("%1.mp3").arg(nOid, 5, 10, QChar(u'0'))))
            << nOid;
}

namespace {

// The program's files in a folder (hidden ones too), with their sizes.
QMap<QString, qint64> FilesIn(const QString& strFolder) {
    // A folder that does not exist gives an empty map, the same as one without files. Subfolders
    // are not looked into.
    QMap<QString, qint64> files;
    for (const QFileInfo& info :
         QDir(strFolder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        files.insert(info.fileName(), info.size());
    return files;
}

// A file of /proc, which says it is empty and is read to its end all the same.
QByteArray ReadProcFile(const QString& strPath) {
    QByteArray bytes;
    const int nFd = ::open(QFile::encodeName(strPath).constData(), O_RDONLY | O_CLOEXEC);
    // An empty result is normal here: a process can end between being listed and being read.
    if (nFd < 0)
        return bytes;
    char buffer[4096];
    // Reads in pieces of up to 4096 bytes until read gives 0 at the end or -1 on an error. In the
    // second case what was read so far is returned.
    for (ssize_t n; (n = ::read(nFd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, n);
    ::close(nFd);
    return bytes;
}

// The processes nPid started that still run.
QList<qint64> ChildrenOf(qint64 nPid) {
    QList<qint64> children;
    // Linux lists children by the thread that started them, so every entry below task is visited;
    // the main thread's list alone could miss a tool started elsewhere.
    for (const QFileInfo& task : QDir(QStringLiteral("/proc/%1/task").arg(nPid))
                                     .entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QByteArray list = ReadProcFile(task.filePath() + QStringLiteral("/children"));
        // The numbers are separated by spaces and may end with one: "412 415 " splits into "412",
        // "415" and an empty piece, which is skipped.
        for (const QByteArray& pid : list.split(' ')) {
            if (!pid.trimmed().isEmpty())
                children.append(pid.trimmed().toLongLong());
        }
    }
    return children;
}

bool IsRunning(qint64 nPid) {
    // A zombie has ended; only its parent's wait is missing.
    const QByteArray status = ReadProcFile(QStringLiteral("/proc/%1/stat").arg(nPid));
    // The program name stands in brackets and may itself hold spaces or a ")", so the last one is
    // sought and the state letter lies two places on. In "412 (sox) S 1" the bracket is at 8 and
    // the state at 10. If the process is gone the text is empty, lastIndexOf gives -1 and the
    // answer is false.
    const qsizetype nClose = status.lastIndexOf(')');
    return nClose > 0 && status.size() > nClose + 2 && status[nClose + 2] != 'Z';
}

} // namespace

TEST_F(SoundIntakeTest, LongSourcesStreamWithinTheirBoundAndTheRestIsRefusedBeforeDecoding) {
    // Three hours of silence: a small FLAC that decodes to almost 2 GB of samples at 44.1 kHz.
    Sox(Path(QStringLiteral("long.flac")),
        {QStringLiteral("trim"), QStringLiteral("0"), QStringLiteral("3:00:00")}, 1, 8000);
    // For user 1000 this is "quorvi-1000/" below TMPDIR. The name must match the one the program
    // uses, because FilesIn reports a folder that is not there as empty.
    const QString strPrivate = m_tempRoot.path() + QStringLiteral("/quorvi-%1/").arg(::getuid());
    // The default bound of 60 minutes applies. The short time limit belongs to the check: the
    // length must be known without decoding three hours of sound.
    CliRun run = RunWithin(
        {QStringLiteral("add"), Project(), QStringLiteral("1"), Path(QStringLiteral("long.flac"))},
        20);
    EXPECT_EQ(run.nExit, 1);
    EXPECT_TRUE(run.strErr.contains(
        QStringLiteral("long.flac lasts 3:00:00, longer than the 60 minutes a sound may last")))
        << run.strErr.toStdString();
    // 179 is one minute less than the source lasts, so the option must be what is compared, and
    // the message must name it instead of the default.
    run = RunWithin({QStringLiteral("add"), Project(), QStringLiteral("1"),
                     Path(QStringLiteral("long.flac")), QStringLiteral("--max-minutes"),
                     QStringLiteral("179")},
                    20);
    EXPECT_EQ(run.nExit, 1);
    EXPECT_TRUE(run.strErr.contains(QStringLiteral("longer than the 179 minutes")))
        << run.strErr.toStdString();
    EXPECT_FALSE(QFile::exists(Folder() + QStringLiteral("00001.mp3")));
    run = Run({QStringLiteral("add"), Project(), QStringLiteral("1"),
               Path(QStringLiteral("long.flac")), QStringLiteral("--max-minutes"),
               QStringLiteral("0")});
    // A bound of 0 ends with 2, not with the 1 of a sound that is too long, so the caller can tell
    // a bad option from a bad source.
    EXPECT_EQ(run.nExit, 2);

    // Twelve minutes within the bound: made while nothing grows in the temporary folder, and as
    // long as the source. Long enough that making it takes over the second after which progress
    // shows, also on a fast machine (four minutes took 1.7 s here, its progress seen only at
    // times).
    Sox(Path(QStringLiteral("talk.flac")),
        {QStringLiteral("synth"), QStringLiteral("12:00"), QStringLiteral("sine"),
         QStringLiteral("300")},
        2);
    // The table aims the same source at number 3, so the batch further down does not meet the
    // sound made as number 2.
    WriteFile(Path(QStringLiteral("talk.csv")), "oid,group,file\n3,A,talk.flac\n");
    QProcess add;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), m_tempRoot.path());
    add.setProcessEnvironment(environment);
    add.start(QStringLiteral(LEXMORA_CLI), {QStringLiteral("add"), Project(), QStringLiteral("2"),
                                            Path(QStringLiteral("talk.flac")),
                                            QStringLiteral("--max-minutes"), QStringLiteral("15")});
    ASSERT_TRUE(add.waitForStarted());
    qint64 nLargest = 0;
    // Looks into the folder about every 20 ms while the program works and keeps the largest size
    // seen. Iterating over the map yields its values, the sizes.
    while (!add.waitForFinished(20)) {
        for (const qint64 nSize : FilesIn(strPrivate))
            nLargest = std::max(nLargest, nSize);
    }
    EXPECT_EQ(add.exitCode(), 0) << add.readAllStandardError().toStdString();
    // Decoded to 16-bit stereo at 44.1 kHz, twelve minutes take 44100 * 4 * 720 bytes, about 127
    // MB, and even an MP3 at 64 kbit/s takes 5.76 MB. Either one written there in full would go
    // far beyond this limit.
    EXPECT_LT(nLargest, 1024 * 1024);
    // Progress was shown on the way.
    EXPECT_TRUE(add.readAllStandardOutput().contains("Decoding talk.flac: "));
    const CapturedOutput length =
        RunAndCapture(QStringLiteral("ffprobe"),
                      {QStringLiteral("-v"), QStringLiteral("error"),
                       QStringLiteral("-show_entries"), QStringLiteral("format=duration"),
                       QStringLiteral("-of"), QStringLiteral("default=noprint_wrappers=1:nokey=1"),
                       Folder() + QStringLiteral("00002.mp3")});
    // 12 * 60 = 720 seconds. A stream cut short between decoder and encoder would still be a
    // playable MP3, but too short.
    EXPECT_NEAR(length.strText.trimmed().toDouble(), 720.0, 0.1) << length.strText.toStdString();
    // A batch shows the same while a long sound of it is being made.
    const CliRun batch =
        Run({QStringLiteral("import-table"), Project(), Path(QStringLiteral("talk.csv")),
             QStringLiteral("--max-minutes"), QStringLiteral("15")});
    EXPECT_EQ(batch.nExit, 0) << batch.strErr.toStdString();
    EXPECT_TRUE(batch.strOut.contains(QStringLiteral("Decoding talk.flac: ")))
        << batch.strOut.toStdString();
    EXPECT_TRUE(FilesIn(strPrivate).isEmpty())
        << FilesIn(strPrivate).keys().join(u' ').toStdString();
}

// Stops the program with two signals in three commands, six runs in all, at a moment when two of
// its tools are working. Afterwards the tools must be gone and neither the project folder nor the
// temporary one may hold anything of the work.
TEST_F(SoundIntakeTest, AnInterruptedRunEndsItsToolsAndLeavesNothing) {
    Sox(Path(QStringLiteral("long.flac")),
        {QStringLiteral("synth"), QStringLiteral("30:00"), QStringLiteral("sine"),
         QStringLiteral("300")},
        1, 8000);
    // A run started in the background of a shell ignores Ctrl-C, and so would the program.
    std::signal(SIGINT, SIG_DFL);
    // 35 characters 400 times make a text of 14000, enough to keep the synthesiser busy until the
    // signal comes.
    ASSERT_TRUE(WriteTestFile(Path(QStringLiteral("words.txt")),
                              QByteArray("The lion roars and the bird sings. ").repeated(400)));
    const QString strPrivate = m_tempRoot.path() + QStringLiteral("/quorvi-%1/").arg(::getuid());
    const QStringList commands[] = {
        {QStringLiteral("add"), Project(), QStringLiteral("1"), Path(QStringLiteral("long.flac")),
         QStringLiteral("--max-minutes"), QStringLiteral("40")},
        {QStringLiteral("add"), Project(), QStringLiteral("1"), Path(QStringLiteral("long.flac")),
         QStringLiteral("--max-minutes"), QStringLiteral("40"), QStringLiteral("--no-normalize")},
        {QStringLiteral("say"), Project(), QStringLiteral("2"),
         QString::fromUtf8(ReadTestFile(Path(QStringLiteral("words.txt")))),
         QStringLiteral("--voice"), QStringLiteral("en")},
    };
    for (const QStringList& args : commands) {
        for (const int nSignal : {SIGTERM, SIGINT}) {
            SCOPED_TRACE(args.mid(0, 1).join(u' ').toStdString() + " " + std::to_string(nSignal));
            QProcess run;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("TMPDIR"), m_tempRoot.path());
            run.setProcessEnvironment(environment);
            run.start(QStringLiteral(LEXMORA_CLI), args);
            ASSERT_TRUE(run.waitForStarted());
            // Until the decoder (or synthesiser) and the encoder run side by side.
            QList<qint64> children;
            QDeadlineTimer deadline(30000);
            // Polls until two children are seen at once. A signal sent earlier could arrive before
            // there is a tool to end.
            while (!deadline.hasExpired() && children.size() < 2) {
                QThread::msleep(20);
                children = ChildrenOf(run.processId());
            }
            ASSERT_EQ(children.size(), 2) << "the tools never ran side by side";
            // Gives the tools time to get into their work, so the signal meets half-made output.
            QThread::msleep(300);
            ::kill(static_cast<pid_t>(run.processId()), nSignal);
            ASSERT_TRUE(run.waitForFinished(10000));
            // QProcess reports CrashExit for a program ended by a signal. Cleaning up and then
            // leaving with an ordinary exit code would fail here: the program must still die of
            // the signal, as a shell or script expects.
            EXPECT_EQ(run.exitStatus(), QProcess::CrashExit);
            // One deadline of 5 seconds covers both tools together. They are not children of the
            // test, so it cannot wait for them and asks /proc instead.
            QDeadlineTimer gone(5000);
            for (const qint64 nChild : children) {
                while (IsRunning(nChild) && !gone.hasExpired())
                    QThread::msleep(20);
                EXPECT_FALSE(IsRunning(nChild)) << nChild;
            }
            // With just the project file left, the next round also starts from a clean folder.
            EXPECT_EQ(QDir(Folder()).entryList(QDir::Files | QDir::Hidden),
                      QStringList{QStringLiteral("Book.lmp")});
            EXPECT_TRUE(FilesIn(strPrivate).isEmpty())
                << FilesIn(strPrivate).keys().join(u' ').toStdString();
        }
    }
}

TEST_F(SoundIntakeTest, MessagesNameTheUsersOwnFile) {
    // A recording that is none, a pipe, a folder: each named as the user named it.
    WriteFile(Path(QStringLiteral("00005.wav")), "RIFF but nothing of a wave\n");
    // Opening a pipe for reading blocks until somebody writes to it, and nobody does here. The
    // kind of file has to be found out first, or the run goes into its time limit.
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path(QStringLiteral("pipe.wav"))).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("folder.mp3"))));
    // pSays is the start of the error output, with the name as the user gave it and without the
    // folder.
    const struct {
        const char* pSource;
        const char* pSays;
    } cases[] = {
        {"00005.wav", "lexmora-cli add: 00005.wav: ffmpeg could not decode the sound"},
        {"pipe.wav", "lexmora-cli add: pipe.wav: not a regular file"},
        {"folder.mp3", "lexmora-cli add: folder.mp3: a folder, not a sound file"},
        {"missing.mp3", "lexmora-cli add: missing.mp3: No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pSource);
        // Number 10 makes the target 00010.mp3, a name that none of the sources has, so it can be
        // told apart in the message.
        const CliRun run = RunWithin({QStringLiteral("add"), Project(), QStringLiteral("10"),
                                      Path(QLatin1String(c.pSource))},
                                     20);
        EXPECT_EQ(run.nExit, 1);
        // The output must begin with the message, so a tool's own words may not come before it.
        EXPECT_TRUE(run.strErr.startsWith(QLatin1String(c.pSays))) << run.strErr.toStdString();
        EXPECT_FALSE(run.strErr.contains(QStringLiteral("00010.mp3:"))) << run.strErr.toStdString();
        EXPECT_FALSE(QFile::exists(Folder() + QStringLiteral("00010.mp3")));
    }
}

// Fills a small disk of its own around an existing sound and then replaces that sound. The run
// must give the lack of room as the reason and leave the old file whole.
TEST_F(SoundIntakeTest, AFullProjectFolderIsNamedAsTheReason) {
    const QString strDisk = Path(QStringLiteral("disk"));
    ASSERT_TRUE(QDir().mkpath(strDisk));
    // Mounting needs rights that not every machine gives, so the test is skipped there instead of
    // failing.
    if (!MountTmpfs(strDisk, "256k"))
        GTEST_SKIP();
    // Named so that it lives to the end of the test. Declared before filler, it is destroyed after
    // it.
    const CMountGuard unmount(strDisk);
    const QString strProject = strDisk + QStringLiteral("/Book.lmp");
    // The project and the old sound have to be written before the disk is filled, as there is no
    // room for them later.
    WriteFile(strProject, "[CONFIG]\r\nBOOKNAME=Full\r\n");
    const QString strOld = MakeToneMp3(strDisk + QStringLiteral("/00001.mp3"));
    const QByteArray old = ReadTestFile(strOld);
    // What is left of the disk, filled.
    QFile filler(strDisk + QStringLiteral("/filler"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    // Ends at the first piece not taken in full. With a disk of 256 KB that is after roughly 64
    // pieces of 4096 bytes.
    while (filler.write(QByteArray(4096, 'x')) == 4096) {
    }
    filler.close();
    const CliRun run =
        Run({QStringLiteral("say"), strProject, QStringLiteral("1"),
             QStringLiteral("A long sentence to speak, long enough to need room."),
             QStringLiteral("--voice"), QStringLiteral("en"), QStringLiteral("--yes")});
    EXPECT_EQ(run.nExit, 1);
    // The text is taken from the C library for ENOSPC, since its wording is the system's and not
    // the program's.
    EXPECT_TRUE(run.strErr.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))))
        << run.strErr.toStdString();
    // --yes allowed the replacing, so the old sound is still there because the new one failed, not
    // because a question went unanswered.
    EXPECT_EQ(ReadTestFile(strOld), old);
}
