// What goes into a project through each way in, tried with what users really hand over: pictures,
// notes and empty files named like sounds, recordings of no length, sounds the program made
// itself, and several runs at once. The real lame, mp3gain, ffmpeg and sox.
#include "authoring/project/Mp3StreamInfo.h"
#include "platform/ProcessRunner.h"
#include "support/CliProjectTest.h"
#include "support/CliRun.h"
#include "support/TestFiles.h"
#include "support/ToneMp3.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Makes a sound file with sox: strEffects after the output, as sox takes them ("trim 0 0" for
// none at all, "synth 1 sine 440" for a second of a tone).
void Sox(const QString& strPath, const QStringList& effects, int nChannels = 1) {
    QDir().mkpath(QFileInfo(strPath).absolutePath());
    QStringList args{QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("44100"),
                     QStringLiteral("-c"), QString::number(nChannels), strPath};
    args << effects;
    const CapturedOutput output = RunAndCapture(QStringLiteral("sox"), args);
    ASSERT_EQ(output.nExitCode, 0) << output.strText.toStdString();
}

// A real picture, as ffmpeg's PNG encoder writes it.
void MakePng(const QString& strPath) {
    QDir().mkpath(QFileInfo(strPath).absolutePath());
    const CapturedOutput output = RunAndCapture(
        QStringLiteral("ffmpeg"),
        {QStringLiteral("-nostdin"), QStringLiteral("-loglevel"), QStringLiteral("error"),
         QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
         QStringLiteral("color=red:size=32x32"), QStringLiteral("-frames:v"), QStringLiteral("1"),
         QStringLiteral("-f"), QStringLiteral("image2"), QStringLiteral("-c:v"),
         QStringLiteral("png"), QStringLiteral("-y"), strPath});
    ASSERT_EQ(output.nExitCode, 0) << output.strText.toStdString();
    ASSERT_TRUE(ReadTestFile(strPath).startsWith("\x89PNG"));
}

class SoundIntakeTest : public CliProjectTest {
protected:
    // A run that must end within nSeconds: one that does not is killed and fails.
    CliRun RunWithin(const QStringList& args, int nSeconds) {
        return RunCli(args, {{QStringLiteral("TMPDIR"), m_tempRoot.path()}}, nSeconds * 1000);
    }

    // What users hand over that is no sound, each named as a sound.
    void MakeNoSounds() {
        MakePng(Path(QStringLiteral("in/picture.mp3")));
        WriteFile(Path(QStringLiteral("in/notes.mp3")), "Page 3: the lion roars.\n");
        WriteFile(Path(QStringLiteral("in/empty.mp3")), "");
        Sox(Path(QStringLiteral("in/silent.wav")), {QStringLiteral("trim"), QStringLiteral("0"),
                                                    QStringLiteral("0")});
        Sox(Path(QStringLiteral("in/silent.flac")), {QStringLiteral("trim"), QStringLiteral("0"),
                                                     QStringLiteral("0")});
    }
    const QStringList kNoSounds{QStringLiteral("picture.mp3"), QStringLiteral("notes.mp3"),
                                QStringLiteral("empty.mp3"), QStringLiteral("silent.wav"),
                                QStringLiteral("silent.flac")};
};

} // namespace

TEST_F(SoundIntakeTest, ASoundTheProgramMadeIsNormalisedAgainWithoutHanging) {
    Sox(Path(QStringLiteral("tone.wav")),
        {QStringLiteral("synth"), QStringLiteral("2"), QStringLiteral("sine"), QStringLiteral("440")});
    // Made and normalised by the program: normalising it again finds nothing to change.
    CliRun run = RunWithin({QStringLiteral("add"), Project(), QStringLiteral("1"),
                            Path(QStringLiteral("tone.wav"))},
                           60);
    ASSERT_EQ(run.nExit, 0) << run.strErr.toStdString();
    const QString strMade = Folder() + QStringLiteral("00001.mp3");
    run = RunWithin({QStringLiteral("add"), Project(), QStringLiteral("1"), strMade,
                     QStringLiteral("--group"), QStringLiteral("B")},
                    30);
    EXPECT_EQ(run.nExit, 0) << run.strErr.toStdString();
    EXPECT_TRUE(IsPlayableMp3(Folder() + QStringLiteral("B/00001.mp3")));

    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("again"))));
    ASSERT_TRUE(QFile::copy(strMade, Path(QStringLiteral("again/2.mp3"))));
    ASSERT_TRUE(QFile::copy(strMade, Path(QStringLiteral("again/1.mp3"))));
    run = RunWithin({QStringLiteral("import"), Project(), Path(QStringLiteral("again")),
                     QStringLiteral("--normalize"), QStringLiteral("--yes")},
                    30);
    EXPECT_EQ(run.nExit, 0) << run.strErr.toStdString();
    EXPECT_FALSE(run.strOut.contains(QStringLiteral("without normalising"))) << run.strOut.toStdString();

    for (int nPass = 0; nPass < 2; ++nPass) {
        run = RunWithin({QStringLiteral("convert"), Project(), QStringLiteral("--all"),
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

TEST_F(SoundIntakeTest, WhatIsNoSoundNeverReplacesOne) {
    MakeNoSounds();
    const QString strGood = MakeToneMp3(Folder() + QStringLiteral("00006.mp3"));
    const QByteArray good = ReadTestFile(strGood);
    for (const QString& strName : kNoSounds) {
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
            EXPECT_FALSE(run.strOut.contains(QStringLiteral("successfully"))) << run.strOut.toStdString();
            EXPECT_EQ(ReadTestFile(strGood), good);
        }
    }

    // The same files in a folder of numbered sounds, each over a good sound.
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("batch"))));
    for (int i = 0; i < kNoSounds.size(); ++i) {
        const QString strName = kNoSounds[i];
        ASSERT_TRUE(QFile::copy(Path(QStringLiteral("in/")) + strName,
                                Path(QStringLiteral("batch/%1 %2").arg(i + 1).arg(strName))));
        ASSERT_TRUE(QFile::copy(strGood, Folder() + QStringLiteral("0000%1.mp3").arg(i + 1)));
    }
    for (const bool bNormalize : {true, false}) {
        QStringList args{QStringLiteral("import"), Project(), Path(QStringLiteral("batch")),
                         QStringLiteral("--yes")};
        if (bNormalize)
            args << QStringLiteral("--normalize");
        const CliRun run = Run(args);
        EXPECT_EQ(run.nExit, 1);
        for (int i = 0; i < kNoSounds.size(); ++i) {
            EXPECT_TRUE(run.strErr.contains(QStringLiteral("%1 %2: not a sound")
                                                .arg(i + 1)
                                                .arg(kNoSounds[i])))
                << run.strErr.toStdString();
            EXPECT_EQ(ReadTestFile(Folder() + QStringLiteral("0000%1.mp3").arg(i + 1)), good);
        }
    }

    // A table's rows, and a text with nothing to say.
    WriteFile(Path(QStringLiteral("in/table.csv")),
              "oid,group,file\n7,A,notes.mp3\n8,A,empty.mp3\n9,A,silent.wav\n");
    CliRun run = Run({QStringLiteral("import-table"), Project(), Path(QStringLiteral("in/table.csv"))});
    EXPECT_EQ(run.nExit, 1) << run.strOut.toStdString();
    for (const char* pName : {"notes.mp3", "empty.mp3", "silent.wav"})
        EXPECT_TRUE(run.strErr.contains(QLatin1String(pName) + QStringLiteral(": not a sound")))
            << run.strErr.toStdString();
    for (const char* pName : {"00007.mp3", "00008.mp3", "00009.mp3"})
        EXPECT_FALSE(QFile::exists(Folder() + QLatin1String(pName))) << pName;
    run = Run({QStringLiteral("say"), Project(), QStringLiteral("6"), QStringLiteral("\x01\x02"),
               QStringLiteral("--yes"), QStringLiteral("--voice"), QStringLiteral("en")});
    EXPECT_EQ(run.nExit, 1);
    EXPECT_EQ(ReadTestFile(strGood), good);

    // The cover is taken the same way.
    const QString strCover = MakeToneMp3(Folder() + QStringLiteral("title.mp3"));
    const QByteArray cover = ReadTestFile(strCover);
    for (const QString& strName : kNoSounds) {
        SCOPED_TRACE(strName.toStdString());
        run = Run({QStringLiteral("set-cover"), Project(), Path(QStringLiteral("in/")) + strName});
        EXPECT_EQ(run.nExit, 1);
        EXPECT_TRUE(run.strErr.contains(strName + QStringLiteral(": not a sound"))) << run.strErr.toStdString();
        EXPECT_EQ(ReadTestFile(strCover), cover);
    }
    // Nothing of any attempt is left beside the sounds.
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Hidden | QDir::Files).filter(QRegularExpression(
                  QStringLiteral("^\\."))),
              QStringList());
}

TEST_F(SoundIntakeTest, OtherFormatsUnderAnyNameBecomeMp3sAsTheCoverToo) {
    Sox(Path(QStringLiteral("tone.wav")),
        {QStringLiteral("synth"), QStringLiteral("1"), QStringLiteral("sine"), QStringLiteral("440")});
    Sox(Path(QStringLiteral("voice.flac")),
        {QStringLiteral("synth"), QStringLiteral("1.5"), QStringLiteral("sine"), QStringLiteral("300")});
    // A recording renamed to ".mp3" by hand.
    ASSERT_TRUE(QFile::copy(Path(QStringLiteral("tone.wav")), Path(QStringLiteral("renamed.mp3"))));
    CliRun run = Run({QStringLiteral("add"), Project(), QStringLiteral("3"),
                      Path(QStringLiteral("renamed.mp3"))});
    ASSERT_EQ(run.nExit, 0) << run.strErr.toStdString();
    const std::optional<Mp3StreamInfo> info = ReadMp3Header(Folder() + QStringLiteral("00003.mp3"));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->nBitRate, 64);
    EXPECT_TRUE(IsPlayableMp3(Folder() + QStringLiteral("00003.mp3")));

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

TEST_F(SoundIntakeTest, TheCleanUpOfOtherRunsNeverTakesANormalisedCopy) {
    const QString strTone = MakeToneMp3(Path(QStringLiteral("in/tone.mp3")));
    QByteArray table("oid,group,file\n");
    constexpr int kRows = 200;
    for (int nOid = 1; nOid <= kRows; ++nOid)
        table += QByteArray::number(nOid) + ",A,tone.mp3\n";
    WriteFile(Path(QStringLiteral("in/table.csv")), table);

    QProcess import;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), m_tempRoot.path());
    import.setProcessEnvironment(environment);
    import.start(QStringLiteral(LEXMORA_CLI),
                 {QStringLiteral("import-table"), Project(), Path(QStringLiteral("in/table.csv")),
                  QStringLiteral("--normalize")});
    ASSERT_TRUE(import.waitForStarted());
    // Every other run cleans the project folder up as it opens the project.
    int nInfos = 0;
    while (!import.waitForFinished(0)) {
        const CliRun info = Run({QStringLiteral("info"), Project()});
        EXPECT_EQ(info.nExit, 0) << info.strErr.toStdString();
        ++nInfos;
    }
    const QString strOut = QString::fromLocal8Bit(import.readAllStandardOutput());
    const QString strErr = QString::fromLocal8Bit(import.readAllStandardError());
    EXPECT_GT(nInfos, 3);
    EXPECT_EQ(import.exitCode(), 0) << strErr.toStdString();
    EXPECT_FALSE(QString(strOut + strErr).contains(QStringLiteral("without normalising"))) << strErr.toStdString();
    for (int nOid = 1; nOid <= kRows; ++nOid)
        ASSERT_TRUE(QFile::exists(Folder() + QStringLiteral("%1.mp3").arg(nOid, 5, 10, QChar(u'0'))))
            << nOid;
}
