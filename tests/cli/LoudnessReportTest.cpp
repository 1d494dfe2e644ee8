// lexmora-cli loudness and the loudness notes of check, run as processes on a project of sounds
// made by sox at known levels.
#include "authoring/project/SoundLoudness.h"
#include "support/CliRun.h"
#include "support/SoxSounds.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Builds a fresh project of five sounds before each test. The tests run the program on it as a
// separate process and compare its exit code and output with the levels the sounds were made at,
// and with what MeasureLoudness gives in this process for the same files.
class LoudnessReportTest : public ::testing::Test {
protected:
    QString Folder() const { return m_dir.path() + QStringLiteral("/Book/"); }
    QString Project() const { return Folder() + QStringLiteral("Book.lmp"); }
    // Puts the cache inside the temporary folder, so a run does not meet the results of an earlier
    // test or touch the user's own cache. Runs within one test share it.
    QList<QPair<QString, QString>> Environment() const {
        return {{QStringLiteral("XDG_CACHE_HOME"), m_dir.path() + QStringLiteral("/cache")}};
    }

    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(Folder()));
        ASSERT_TRUE(WriteTestFile(Project(), "[CONFIG]\r\nBOOKNAME=Book\r\n"));
        // Three alike, one 12 dB louder, one that starts with two seconds of silence.
        ASSERT_TRUE(MakeSoxMp3(Folder() + QStringLiteral("00001.mp3"), {{2, -24}}, 1));
        ASSERT_TRUE(MakeSoxMp3(Folder() + QStringLiteral("00002.mp3"), {{2, -25}}, 1));
        // The loud sound must not move the median. With loudness 3 under the peaks, the five lie
        // near -28, -27, -27, -27 and -15: the middle one is -27, while a mean would be pulled up
        // to about -25.
        ASSERT_TRUE(MakeSoxMp3(Folder() + QStringLiteral("00003.mp3"), {{2, -12}}, 1));
        ASSERT_TRUE(MakeSoxMp3(Folder() + QStringLiteral("00004.mp3"), {{2, 0, 0}, {2, -24}}, 1));
        ASSERT_TRUE(MakeSoxMp3(Folder() + QStringLiteral("title.mp3"), {{1, -24}}, 1));
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(LoudnessReportTest, EachSoundsFiguresTheMedianAndWhatStandsOut) {
    const CliRun run =
        RunCli({QStringLiteral("loudness"), Project(), QStringLiteral("--json")}, Environment());
    ASSERT_EQ(run.nExit, 0) << run.strErr.toStdString();
    const QJsonObject report = QJsonDocument::fromJson(run.strOut.toUtf8()).object();
    const QJsonArray sounds = report[QStringLiteral("sounds")].toArray();
    // Five counts title.mp3 as well as the four numbered sounds. The assertion stops the test
    // here, because the loop below would pass without checking anything on an empty array.
    ASSERT_EQ(sounds.size(), 5) << run.strOut.toStdString();
    QStringList standOut;
    for (const QJsonValue& value : sounds) {
        const QJsonObject sound = value.toObject();
        const QString strFile = sound[QStringLiteral("file")].toString();
        // The figures are the meter's, as the library gives them for the same file.
        const ResultOf<LoudnessFigures> measured = MeasureLoudness(Folder() + strFile);
        ASSERT_TRUE(measured);
        EXPECT_NEAR(sound[QStringLiteral("integrated")].toDouble(), measured.value.dIntegrated,
                    0.01)
            << strFile.toStdString();
        EXPECT_NEAR(sound[QStringLiteral("truePeak")].toDouble(), measured.value.dTruePeak, 0.01);
        // A sound stands out when its notes are not empty. The names are gathered in report order,
        // so the comparison below checks the order too.
        if (!sound[QStringLiteral("notes")].toArray().isEmpty())
            standOut.append(strFile);
    }
    EXPECT_EQ(standOut, (QStringList{QStringLiteral("00003.mp3"), QStringLiteral("00004.mp3")}));
    // A mono sine's loudness is its RMS level, 3 dB under its peak.
    EXPECT_NEAR(report[QStringLiteral("median")].toDouble(), -24 - 3, 0.2);

    // The same as text, and check lists the two as notes.
    const CliRun text = RunCli({QStringLiteral("loudness"), Project()}, Environment());
    EXPECT_EQ(text.nExit, 0);
    EXPECT_TRUE(text.strOut.contains(QStringLiteral("; 2 of 5 sounds stand out\n")))
        << text.strOut.toStdString();
    const CliRun check = RunCli({QStringLiteral("check"), Project()}, Environment());
    // The same two notes make check end with 1, while loudness reported them and ended with 0.
    EXPECT_EQ(check.nExit, 1);
    const QStringList lines = check.strOut.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << check.strOut.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("00003.mp3 (OID 3): ")));
    EXPECT_TRUE(lines[0].contains(QStringLiteral("louder than the book's median")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("00004.mp3 (OID 4): 2.0 s of silence")));
    // Without the loudness pass the same project has no problems, which shows that both lines
    // above came from that pass.
    EXPECT_EQ(
        RunCli({QStringLiteral("check"), Project(), QStringLiteral("--no-loudness")}, Environment())
            .strOut,
        QStringLiteral("no problems\n"));
}

TEST_F(LoudnessReportTest, ASoundThatDoesNotDecodeIsNamed) {
    ASSERT_TRUE(WriteTestFile(Folder() + QStringLiteral("00009.mp3"), Mp3Frames(2000)));
    // Pattern bytes under an .mp3 name stand for a sound that cannot be decoded. The run must end
    // with 1 and name the file.
    ASSERT_TRUE(WriteTestFile(Folder() + QStringLiteral("00008.mp3"), PatternBytes(3000, 4)));
    const CliRun run = RunCli({QStringLiteral("loudness"), Project()}, Environment());
    EXPECT_EQ(run.nExit, 1);
    EXPECT_TRUE(run.strErr.contains(QStringLiteral("lexmora-cli loudness: 00008.mp3: ")))
        << run.strErr.toStdString();
    // Wrong usage ends with 2, apart from the 1 of a sound that fails: here the project is
    // missing, and below the job count is no number.
    EXPECT_EQ(RunCli({QStringLiteral("loudness")}, Environment()).nExit, 2);
    EXPECT_EQ(RunCli({QStringLiteral("loudness"), Project(), QStringLiteral("--jobs"),
                      QStringLiteral("x")},
                     Environment())
                  .nExit,
              2);
}
