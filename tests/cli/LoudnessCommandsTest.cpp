// lexmora-cli even and trim as a user runs them, with the real mp3gain, ffmpeg and lame, on
// sounds sox makes for each test.
#include "authoring/project/SoundLoudness.h"
#include "platform/ProcessRunner.h"
#include "support/CliProjectTest.h"
#include "support/TestFiles.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

class LoudnessCommandsTest : public CliProjectTest {
protected:
    // A 1 kHz tone of dVolume lasting dSeconds, with dPadStart and dPadEnd seconds of silence
    // around it, encoded by lame at 64 kbit/s into the project's sound strName.
    void MakeSound(const QString& strName, double dVolume, double dSeconds = 2,
                   double dPadStart = 0, double dPadEnd = 0) {
        const QString strWave = Path(QStringLiteral("made.wav"));
        for (const auto& [strTool, args] :
             {std::pair{QStringLiteral("sox"),
                        QStringList{QStringLiteral("-n"), QStringLiteral("-r"),
                                    QStringLiteral("44100"), QStringLiteral("-c"),
                                    QStringLiteral("1"), strWave, QStringLiteral("synth"),
                                    QString::number(dSeconds), QStringLiteral("sine"),
                                    QStringLiteral("1000"), QStringLiteral("vol"),
                                    QString::number(dVolume), QStringLiteral("pad"),
                                    QString::number(dPadStart), QString::number(dPadEnd)}},
              std::pair{QStringLiteral("lame"),
                        QStringList{QStringLiteral("--quiet"), QStringLiteral("-b"),
                                    QStringLiteral("64"), strWave, Folder() + strName}}}) {
            const CapturedOutput output = RunAndCapture(strTool, args);
            ASSERT_TRUE(output.bStarted && output.nExitCode == 0)
                << strTool.toStdString() << ": " << output.strText.toStdString();
        }
    }

    static LoudnessFigures Measure(const QString& strPath) {
        const ResultOf<LoudnessFigures> measured = MeasureLoudness(strPath);
        EXPECT_TRUE(measured) << strPath.toStdString() << ": " << measured.strError.toStdString();
        return measured.value;
    }

    // The settings and the loudness cache of the run are this test's own.
    CliRun RunHere(const QStringList& args) {
        return Run(args, {{QStringLiteral("XDG_CONFIG_HOME"), Path(QStringLiteral("config"))},
                          {QStringLiteral("XDG_CACHE_HOME"), Path(QStringLiteral("cache"))}});
    }
};

} // namespace

TEST_F(LoudnessCommandsTest, EvenBringsEverySoundToTheMedianOfTheBook) {
    ASSERT_NO_FATAL_FAILURE(MakeSound(QStringLiteral("00001.mp3"), 0.02));
    ASSERT_NO_FATAL_FAILURE(MakeSound(QStringLiteral("00002.mp3"), 0.05));
    ASSERT_NO_FATAL_FAILURE(MakeSound(QStringLiteral("00003.mp3"), 0.3));
    const double dMedian = Measure(Folder() + QStringLiteral("00002.mp3")).dIntegrated;
    const CliRun run = RunHere({QStringLiteral("even"), Project(), QStringLiteral("--all"),
                                QStringLiteral("--jobs"), QStringLiteral("2")});
    ASSERT_EQ(run.nExit, 0) << run.strErr.toStdString();
    EXPECT_TRUE(run.strErr.isEmpty()) << run.strErr.toStdString();
    const QStringList lines = run.strOut.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << run.strOut.toStdString();
    EXPECT_EQ(
        lines[0],
        QStringLiteral("target: %1 (the median of the book's sounds)").arg(LufsText(dMedian)));
    const QRegularExpression changed(
        QStringLiteral("^0000[13]\\.mp3: -[0-9.]+ LUFS -> -[0-9.]+ LUFS, [-+][0-9.]+ dB, "
                       "(global gain|re-encoded)$"));
    EXPECT_TRUE(changed.match(lines[1]).hasMatch()) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("00001.mp3: ")));
    EXPECT_EQ(lines[2], QStringLiteral("00002.mp3: %1, unchanged").arg(LufsText(dMedian)));
    EXPECT_TRUE(changed.match(lines[3]).hasMatch()) << lines[3].toStdString();
    for (const char* pName : {"00001.mp3", "00003.mp3"})
        EXPECT_NEAR(Measure(Folder() + QString::fromLatin1(pName)).dIntegrated, dMedian, 0.75)
            << pName;
}

TEST_F(LoudnessCommandsTest, TrimTakesTheSilenceOffTheChosenSounds) {
    ASSERT_NO_FATAL_FAILURE(MakeSound(QStringLiteral("00001.mp3"), 0.3, 1, 1.5, 2));
    ASSERT_NO_FATAL_FAILURE(MakeSound(QStringLiteral("00002.mp3"), 0.3, 1, 1.5, 2));
    const QByteArray untouched = ReadTestFile(Folder() + QStringLiteral("00002.mp3"));
    const CliRun run =
        RunHere({QStringLiteral("trim"), Project(), QStringLiteral("--oids"), QStringLiteral("1"),
                 QStringLiteral("--margin"), QStringLiteral("0.25"), QStringLiteral("--threshold"),
                 QStringLiteral("-50")});
    ASSERT_EQ(run.nExit, 0) << run.strErr.toStdString();
    EXPECT_EQ(run.strOut,
              QStringLiteral("00001.mp3: 1.25 s cut at the start, 1.75 s at the end\n"));
    const LoudnessFigures trimmed = Measure(Folder() + QStringLiteral("00001.mp3"));
    EXPECT_LE(trimmed.dLeadingSilence, 0.3);
    EXPECT_LE(trimmed.dTrailingSilence, 0.3);
    EXPECT_NEAR(trimmed.dSeconds, 1.5, 0.05);
    EXPECT_EQ(ReadTestFile(Folder() + QStringLiteral("00002.mp3")), untouched);
}

TEST_F(LoudnessCommandsTest, ASoundThatFailsIsNamedAndTheExitIsOne) {
    ASSERT_NO_FATAL_FAILURE(MakeSound(QStringLiteral("00001.mp3"), 0.05));
    const QByteArray text = QByteArray("plain text, not a sound\n").repeated(40);
    ASSERT_TRUE(WriteTestFile(Folder() + QStringLiteral("00002.mp3"), text));
    for (const char* pCommand : {"even", "trim"}) {
        SCOPED_TRACE(pCommand);
        const CliRun run = RunHere({QString::fromLatin1(pCommand), Project(),
                                    QStringLiteral("--oids"), QStringLiteral("1,2")});
        EXPECT_EQ(run.nExit, 1);
        EXPECT_TRUE(run.strErr.contains(
            QStringLiteral("lexmora-cli %1: 00002.mp3: not an MP3 sound").arg(pCommand)))
            << run.strErr.toStdString();
        EXPECT_TRUE(run.strErr.contains(QStringLiteral("1 of 2 sounds failed")));
        EXPECT_TRUE(run.strOut.contains(QStringLiteral("00001.mp3: "))) << run.strOut.toStdString();
        EXPECT_EQ(ReadTestFile(Folder() + QStringLiteral("00002.mp3")), text);
    }
    // An OID without a sound: nothing is done.
    const QByteArray before = ReadTestFile(Folder() + QStringLiteral("00001.mp3"));
    const CliRun run =
        RunHere({QStringLiteral("even"), Project(), QStringLiteral("--oids"), QStringLiteral("1,7"),
                 QStringLiteral("--target"), QStringLiteral("-12")});
    EXPECT_EQ(run.nExit, 1);
    EXPECT_TRUE(run.strErr.contains(QStringLiteral("group A has no sound for OID 7")))
        << run.strErr.toStdString();
    EXPECT_EQ(ReadTestFile(Folder() + QStringLiteral("00001.mp3")), before);
}

TEST_F(LoudnessCommandsTest, WrongArgumentsExitWithTwo) {
    const QString strProject = Project();
    const QList<QStringList> cases{
        {QStringLiteral("even")},
        {QStringLiteral("even"), strProject},
        {QStringLiteral("even"), strProject, QStringLiteral("--all"), QStringLiteral("--oids"),
         QStringLiteral("1")},
        {QStringLiteral("even"), strProject, QStringLiteral("--oids"), QStringLiteral("0")},
        {QStringLiteral("even"), strProject, QStringLiteral("--all"), QStringLiteral("--target"),
         QStringLiteral("loud")},
        {QStringLiteral("even"), strProject, QStringLiteral("--all"), QStringLiteral("--target"),
         QStringLiteral("-2")},
        {QStringLiteral("even"), strProject, QStringLiteral("--all"), QStringLiteral("--group"),
         QStringLiteral("C")},
        {QStringLiteral("even"), strProject, QStringLiteral("--all"), QStringLiteral("--jobs"),
         QStringLiteral("0")},
        {QStringLiteral("even"), strProject, QStringLiteral("--all"), QStringLiteral("--loud")},
        {QStringLiteral("trim"), strProject},
        {QStringLiteral("trim"), strProject, strProject, QStringLiteral("--all")},
        {QStringLiteral("trim"), strProject, QStringLiteral("--all"), QStringLiteral("--margin"),
         QStringLiteral("-1")},
        {QStringLiteral("trim"), strProject, QStringLiteral("--all"), QStringLiteral("--threshold"),
         QStringLiteral("0")},
        {QStringLiteral("trim"), strProject, QStringLiteral("--oids"), QStringLiteral("1,x")},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const CliRun run = RunHere(args);
        EXPECT_EQ(run.nExit, 2);
        EXPECT_TRUE(run.strErr.contains(QStringLiteral("usage: lexmora-cli ") + args[0]))
            << run.strErr.toStdString();
        EXPECT_TRUE(run.strOut.isEmpty());
    }
}
