// Evening the loudness of a book's sounds and trimming their silence, with the real mp3gain,
// ffmpeg and lame, on sounds sox makes for each test.
#include "authoring/project/LoudnessEvening.h"

#include "SoundToolsTestFixture.h"
#include "authoring/project/Mp3StreamInfo.h"
#include "authoring/project/Project.h"
#include "platform/ProcessRunner.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A sound as sox makes it: a 1 kHz tone of dVolume (0: silence) lasting dSeconds with dPadStart
// and dPadEnd seconds of silence around it, and with dBurst, 50 ms of a louder tone in the middle
// (a peak far above the rest); then encoded by lame at nKbps.
struct SoundRecipe {
    QString strName; // relative to the project folder
    // The recipes are filled in by position, so the order of these fields is part of every table
    // below: {name, 0.3, 0, 1, 1.5, 2.0} is a tone of 0.3 without a burst, 1 s long, with 1.5 s of
    // silence before it and 2 s after it.
    double dVolume = 0.05;
    double dBurst = 0;
    double dSeconds = 3;
    double dPadStart = 0;
    double dPadEnd = 0;
    int nHz = 44100;
    int nChannels = 1;
    int nKbps = 64;
};

// A failed ASSERT only leaves this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop
// as well. The exit code is looked at only when the tool started, and the tool's output goes into
// the message.
void RunTool(const QString& strTool, const QStringList& args) {
    const CapturedOutput output = RunAndCapture(strTool, args);
    ASSERT_TRUE(output.bStarted && output.nExitCode == 0)
        << strTool.toStdString() << ": " << output.strText.toStdString();
}

// Adds to the sound tools fixture a project file, a cache of its own and a way to make sounds with
// known loudness and silence.
class LoudnessEveningTest : public SoundToolsTest {
protected:
    void SetUp() override {
        SoundToolsTest::SetUp();
        // The figures the run keeps go to a cache of this test's own.
        m_oldCache = qgetenv("XDG_CACHE_HOME");
        // The environment belongs to the whole process, so the old value is kept for TearDown.
        // With a cache of its own, no figure measured by an earlier test or by the user's own runs
        // can be taken for one of this test.
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_tempRoot.path() + QStringLiteral("/cache")));
        ASSERT_TRUE(
            WriteTestFile(Path(QStringLiteral("Book.lmp")), "[CONFIG]\r\nBOOKNAME=My Book\r\n"));
    }
    void TearDown() override {
        // Put back for the tests that run later in the same process. A variable that was not set
        // comes back empty, which the XDG rules treat as not set.
        qputenv("XDG_CACHE_HOME", m_oldCache);
        SoundToolsTest::TearDown();
    }

    // Works in up to three stages: sox writes the padded tone, sox mixes in the burst if one is
    // asked for, and lame encodes the outcome to the project folder.
    void Make(const SoundRecipe& recipe) {
        // The three working files have fixed names and are overwritten by the next call, so sounds
        // have to be made one after the other.
        const QString strWave = m_tempRoot.path() + QStringLiteral("/made.wav");
        const QString strBurst = m_tempRoot.path() + QStringLiteral("/burst.wav");
        const QString strMixed = m_tempRoot.path() + QStringLiteral("/mixed.wav");
        // -n stands for no input file. sox applies options to the file that follows them, so rate
        // and channels belong directly before the output name added below.
        const QStringList format{QStringLiteral("-n"), QStringLiteral("-r"),
                                 QString::number(recipe.nHz), QStringLiteral("-c"),
                                 QString::number(recipe.nChannels)};
        ASSERT_NO_FATAL_FAILURE(RunTool(
            QStringLiteral("sox"),
            format + QStringList{strWave, QStringLiteral("synth"), QString::number(recipe.dSeconds),
                                 QStringLiteral("sine"), QStringLiteral("1000"),
                                 QStringLiteral("vol"), QString::number(recipe.dVolume),
                                 QStringLiteral("pad"), QString::number(recipe.dPadStart),
                                 QString::number(recipe.dPadEnd)}));
        QString strSource = strWave;
        if (recipe.dBurst > 0) {
            // Centres the 50 ms burst: for 3 s it is 1.475 + 0.05 + 1.475 = 3, the same length as
            // the tone it is mixed with.
            const double dBefore = recipe.dSeconds / 2 - 0.025;
            ASSERT_NO_FATAL_FAILURE(
                RunTool(QStringLiteral("sox"),
                        format + QStringList{strBurst, QStringLiteral("synth"),
                                             QStringLiteral("0.05"), QStringLiteral("sine"),
                                             QStringLiteral("1000"), QStringLiteral("vol"),
                                             QString::number(recipe.dBurst), QStringLiteral("pad"),
                                             QString::number(dBefore), QString::number(dBefore)}));
            // Each at its own level: sox would otherwise halve both.
            ASSERT_NO_FATAL_FAILURE(
                RunTool(QStringLiteral("sox"),
                        {QStringLiteral("-m"), QStringLiteral("-v"), QStringLiteral("1"), strWave,
                         QStringLiteral("-v"), QStringLiteral("1"), strBurst, strMixed}));
            strSource = strMixed;
        }
        // Names such as B/00004.mp3 need their folder first, because lame does not create it.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(Path(recipe.strName)).absolutePath()));
        ASSERT_NO_FATAL_FAILURE(
            RunTool(QStringLiteral("lame"),
                    {QStringLiteral("--quiet"), QStringLiteral("-b"), QString::number(recipe.nKbps),
                     strSource, Path(recipe.strName)}));
    }

    // The book's sounds as the project lists them.
    QList<LoudnessItem> Sounds() {
        // Opened anew each time, so it lists the sounds made since the last call.
        CProject project;
        EXPECT_TRUE(project.Open(Path(QStringLiteral("Book.lmp"))));
        return BookSounds(project);
    }

    // Measures a file independently of any run, so that the figures in a report can be held
    // against it. A failure is recorded and the test goes on, since a function that returns a
    // value cannot use ASSERT.
    static LoudnessFigures Measure(const QString& strPath) {
        const ResultOf<LoudnessFigures> measured = MeasureLoudness(strPath);
        EXPECT_TRUE(measured) << strPath.toStdString() << ": " << measured.strError.toStdString();
        return measured.value;
    }

    QByteArray m_oldCache;
};

constexpr double kTarget = -20.0;

// How each sound is to be evened to kTarget (-20 LUFS, a tolerance of 0.5 LU for the steps of
// 1.505 dB): a tone of 0.05 measures about -29.5 LUFS, one of 0.5 about -9.5.
struct EvenCase {
    SoundRecipe recipe;
    EvenWay way;
    // Whether the peak limit stopped the gain before the target was reached.
    bool bLimited;
};

// Each row forces a different choice. B/00004.mp3, for example, needs +12.8 dB, while eight steps
// give 12.04 and nine give 13.55: both miss by about 0.75, more than the 0.5 allowed, so it has to
// be encoded again.
const EvenCase kEvenCases[] = {
    // +15.05 dB: ten whole steps.
    {{QStringLiteral("00001.mp3"), 0.0264}, EvenWay::GlobalGain, false},
    // -10.5 dB: seven steps down.
    {{QStringLiteral("00002.mp3"), 0.5}, EvenWay::GlobalGain, false},
    // 0.2 LU off: no step comes nearer.
    {{QStringLiteral("00003.mp3"), 0.145}, EvenWay::Unchanged, false},
    // Two channels at 32 kHz and 96 kbit/s, +12.8 dB: half a step between two.
    {{QStringLiteral("B/00004.mp3"), 0.024, 0, 3, 0, 0, 32000, 2, 96}, EvenWay::Reencoded, false},
    {{QStringLiteral("00005.mp3"), 0}, EvenWay::Unchanged, false},
    // A short word, 0.3 s: shorter than the meter's block, measured over its whole length.
    {{QStringLiteral("00007.mp3"), 0.3, 0, 0.3}, EvenWay::GlobalGain, false},
    // A quiet tone under a loud burst: its peak (about -8 dBTP) holds the gain at about +6.7 dB,
    // 0.7 dB above four steps (five would take the peak over the limit).
    {{QStringLiteral("00006.mp3"), 0.03, 0.4}, EvenWay::Reencoded, true},
};

} // namespace

TEST_F(LoudnessEveningTest, EachSoundReachesTheTargetItsOwnWay) {
    for (const EvenCase& test : kEvenCases)
        ASSERT_NO_FATAL_FAILURE(Make(test.recipe));
    // Content, loudness and header of each sound as they were, taken before the run because it
    // changes the files in place.
    QMap<QString, QByteArray> before;
    QMap<QString, LoudnessFigures> measuredBefore;
    QMap<QString, std::optional<Mp3StreamInfo>> headers;
    for (const EvenCase& test : kEvenCases) {
        const QString strPath = Path(test.recipe.strName);
        before[test.recipe.strName] = ReadTestFile(strPath);
        measuredBefore[test.recipe.strName] = Measure(strPath);
        headers[test.recipe.strName] = ReadMp3Header(strPath);
    }
    EvenRequest request;
    request.items = Sounds();
    request.target = kTarget;
    // Whole steps can miss the target by up to half a step, about 0.75 dB. A tolerance of 0.5
    // therefore leaves some sounds that steps cannot bring near enough, and those are the ones to
    // be encoded again.
    request.dLosslessTolerance = 0.5;
    request.nJobs = 3;
    CRecordedProgress progress;
    const EvenReport report = EvenLoudness(request, progress);

    EXPECT_EQ(report.dTarget, kTarget);
    EXPECT_FALSE(report.bCancelled);
    // Sounds left unchanged count as done too: all seven were dealt with.
    EXPECT_EQ(report.results.nDone, 7);
    EXPECT_TRUE(report.results.failures.isEmpty());
    EXPECT_EQ(progress.m_log.back(), QStringLiteral("detail:Every sound is evened"));
    ASSERT_EQ(report.sounds.size(), std::size(kEvenCases));
    for (const EvenCase& test : kEvenCases) {
        const QString& strName = test.recipe.strName;
        SCOPED_TRACE(strName.toStdString());
        // Looked up by name, since the table lists 00007 before 00006 and need not follow the
        // order of the report.
        const auto found =
            std::find_if(report.sounds.begin(), report.sounds.end(),
                         [&](const EvenedSound& sound) { return sound.item.strName == strName; });
        // Must stop here when nothing is found, because the iterator is dereferenced next.
        ASSERT_NE(found, report.sounds.end());
        const EvenedSound& sound = *found;
        const QString strPath = Path(strName);
        EXPECT_EQ(sound.way, test.way);
        EXPECT_EQ(sound.bLimited, test.bLimited);
        EXPECT_EQ(sound.dBefore, measuredBefore[strName].dIntegrated);
        if (test.way == EvenWay::Unchanged) {
            // Unchanged means the very same bytes, not merely the same loudness. This covers the
            // silent sound as well, which has no loudness to bring to a target.
            EXPECT_EQ(ReadTestFile(strPath), before[strName]);
            continue;
        }
        const LoudnessFigures after = Measure(strPath);
        // The report must describe the file as it now is, so its figures are held against a new
        // measurement.
        EXPECT_NEAR(sound.dAfter, after.dIntegrated, 0.01);
        EXPECT_NEAR(sound.dTruePeakAfter, after.dTruePeak, 0.01);
        // The limit is -1 dBTP for every changed sound; the 0.01 only allows for the measurement.
        EXPECT_LE(after.dTruePeak, -1.0 + 0.01);
        // Encoding again may add or drop a little at the ends, but no audible part of the sound.
        EXPECT_NEAR(after.dSeconds, measuredBefore[strName].dSeconds, 0.05);
        // Its own bit rate, sample rate and channels, whichever way.
        const std::optional<Mp3StreamInfo> header = ReadMp3Header(strPath);
        ASSERT_TRUE(header.has_value());
        EXPECT_EQ(header->nBitRate, headers[strName]->nBitRate);
        EXPECT_EQ(header->nSampleRate, headers[strName]->nSampleRate);
        EXPECT_EQ(header->nChannelMode, headers[strName]->nChannelMode);
        if (test.bLimited) {
            // Held back to the peak limit, no further: short of the target.
            EXPECT_GE(after.dTruePeak, -1.5);
            // More than the tolerance below the target: had the gain not been held back, the sound
            // would have come closer.
            EXPECT_LT(after.dIntegrated, kTarget - 0.5);
        } else if (test.way == EvenWay::GlobalGain) {
            // Half a step of 1.505 dB, the most that a gain in whole steps can be off.
            EXPECT_NEAR(after.dIntegrated, kTarget, 0.75);
            // Not encoded again: the same frames, only their gain changed.
            EXPECT_NEAR(QFileInfo(strPath).size(), before[strName].size(), 8);
            // Nearly the same size but other bytes: the gain was written into the existing frames.
            EXPECT_NE(ReadTestFile(strPath), before[strName]);
            // One step is 5 * log10(2) = 1.505 dB, a factor of 2^(1/4) in amplitude. The remainder
            // is 0 for any whole number of steps, up or down.
            EXPECT_NEAR(std::remainder(sound.dGain, 5 * std::log10(2.0)), 0, 1e-9);
            // Changing the gain of the frames moves the loudness by exactly that gain, with no
            // loss from a second encoding.
            EXPECT_NEAR(after.dIntegrated, sound.dBefore + sound.dGain, 0.01);
        } else {
            // A new encoding can take any gain, so it gets closer than the steps do; what remains
            // is the encoder's own deviation.
            EXPECT_NEAR(after.dIntegrated, kTarget, 0.2);
        }
    }
    // Nothing is left beside the sounds.
    EXPECT_TRUE(HiddenFiles(Path(QString())).isEmpty());
    EXPECT_TRUE(HiddenFiles(Path(QStringLiteral("B"))).isEmpty());
}

// The three levels measure about -37.5, -29.5 and -13.9 LUFS. Their median is -29.5 and their mean
// about -27, so the test tells the two apart.
TEST_F(LoudnessEveningTest, WithoutATargetTheBookMedianIsTaken) {
    ASSERT_NO_FATAL_FAILURE(Make({QStringLiteral("00001.mp3"), 0.02}));
    ASSERT_NO_FATAL_FAILURE(Make({QStringLiteral("00002.mp3"), 0.05}));
    ASSERT_NO_FATAL_FAILURE(Make({QStringLiteral("B/00003.mp3"), 0.3}));
    const QList<LoudnessItem> book = Sounds();
    ASSERT_EQ(book.size(), 3);
    const double dMedian = Measure(Path(QStringLiteral("00002.mp3"))).dIntegrated;
    EvenRequest request;
    // Only one sound is to be evened, but the target comes from the whole book. Taken from the
    // items alone, the median would be the sound's own loudness and nothing would change.
    request.items = {book[0]};
    request.bookSounds = book;
    CRecordedProgress progress;
    const EvenReport report = EvenLoudness(request, progress);
    // Practically exact, because the target is the measured figure of the middle sound and not a
    // rounded one.
    EXPECT_NEAR(report.dTarget, dMedian, 1e-9);
    ASSERT_EQ(report.sounds.size(), 1);
    // From 0.02 to 0.05 is +7.96 dB; five steps give 7.53, which is 0.43 short and close enough to
    // do without a new encoding.
    EXPECT_EQ(report.sounds[0].way, EvenWay::GlobalGain);
    EXPECT_NEAR(Measure(book[0].strPath).dIntegrated, dMedian, 0.75);
}

TEST_F(LoudnessEveningTest, SilenceIsTakenOffButForTheMargin) {
    struct TrimCase {
        SoundRecipe recipe;
        bool bTrimmed;
    };
    // Listed in the order of their names, because the report is compared with this table by index.
    // The second has 0.05 s of silence, less than the margin, and the third is nothing but
    // silence, where a cut would leave no sound.
    const TrimCase cases[] = {
        {{QStringLiteral("00011.mp3"), 0.3, 0, 1, 1.5, 2.0}, true},
        // No silence to speak of at either end.
        {{QStringLiteral("00012.mp3"), 0.3, 0, 1, 0.05, 0}, false},
        {{QStringLiteral("00013.mp3"), 0, 0, 2}, false},
    };
    QList<QByteArray> before;
    QList<LoudnessFigures> measuredBefore;
    for (const TrimCase& test : cases) {
        ASSERT_NO_FATAL_FAILURE(Make(test.recipe));
        // Filled in the order of the cases, so one index serves the table, the old bytes and the
        // old figures.
        before.append(ReadTestFile(Path(test.recipe.strName)));
        measuredBefore.append(Measure(Path(test.recipe.strName)));
    }
    TrimRequest request;
    request.items = Sounds();
    request.dMargin = 0.2;
    CRecordedProgress progress;
    const TrimReport report = TrimSilence(request, progress);
    EXPECT_TRUE(report.results.failures.isEmpty());
    // The two sounds that needed no cut count as done as well.
    EXPECT_EQ(report.results.nDone, 3);
    ASSERT_EQ(report.sounds.size(), std::size(cases));
    for (qsizetype i = 0; i < report.sounds.size(); ++i) {
        const TrimmedSound& sound = report.sounds[i];
        SCOPED_TRACE(sound.item.strName.toStdString());
        // Guards the pairing by index: with another order, every check below would compare the
        // wrong sounds.
        ASSERT_EQ(sound.item.strName, cases[i].recipe.strName);
        EXPECT_EQ(sound.bTrimmed, cases[i].bTrimmed);
        EXPECT_FALSE(sound.bFailed);
        if (!cases[i].bTrimmed) {
            // Not trimming is no failure, but the report still has to say why the sound was left
            // alone.
            EXPECT_FALSE(sound.strReason.isEmpty());
            EXPECT_EQ(ReadTestFile(sound.item.strPath), before[i]);
            continue;
        }
        const LoudnessFigures& old = measuredBefore[i];
        const LoudnessFigures now = Measure(sound.item.strPath);
        // The cut sound is encoded again in frames of 1152 samples, about 26 ms at 44.1 kHz, so
        // the silence that is left cannot match the margin exactly.
        EXPECT_LE(now.dLeadingSilence, request.dMargin + 0.05);
        EXPECT_LE(now.dTrailingSilence, request.dMargin + 0.05);
        // First held against the measured silence, then against the recipe: 1.5 - 0.2 = 1.3 s at
        // the start and 2.0 - 0.2 = 1.8 s at the end.
        EXPECT_NEAR(sound.dCutStart, old.dLeadingSilence - request.dMargin, 0.01);
        EXPECT_NEAR(sound.dCutEnd, old.dTrailingSilence - request.dMargin, 0.01);
        EXPECT_NEAR(sound.dCutStart, 1.3, 0.05);
        EXPECT_NEAR(sound.dCutEnd, 1.8, 0.05);
        // The tone itself is all there.
        EXPECT_NEAR(now.dSeconds - now.dLeadingSilence - now.dTrailingSilence,
                    old.dSeconds - old.dLeadingSilence - old.dTrailingSilence, 0.05);
        // Trimming must not change the level: only silence goes, and the tone stays as loud as it
        // was.
        EXPECT_NEAR(now.dIntegrated, old.dIntegrated, 0.5);
        const std::optional<Mp3StreamInfo> header = ReadMp3Header(sound.item.strPath);
        ASSERT_TRUE(header.has_value());
        // The recipe's default values, kept through the new encoding.
        EXPECT_EQ(header->nBitRate, 64);
        EXPECT_EQ(header->nSampleRate, 44100);
    }
    EXPECT_TRUE(HiddenFiles(Path(QString())).isEmpty());
}

TEST_F(LoudnessEveningTest, ASoundThatIsNoMp3FailsAndStaysAsItWas) {
    // Quiet and with a second of silence at both ends, so evening and trimming each have something
    // to do on the good sound.
    ASSERT_NO_FATAL_FAILURE(Make({QStringLiteral("00002.mp3"), 0.02, 0, 1, 1, 1}));
    const QByteArray text = QByteArray("plain text, not a sound\n").repeated(40);
    ASSERT_TRUE(WriteTestFile(Path(QStringLiteral("00001.mp3")), text));
    const QList<LoudnessItem> items = Sounds();
    // The project lists sounds by their names, so the text file is among them and its fault only
    // shows when it is read.
    ASSERT_EQ(items.size(), 2);
    CRecordedProgress progress;

    EvenRequest even;
    even.items = items;
    even.target = kTarget;
    const EvenReport evened = EvenLoudness(even, progress);
    ASSERT_EQ(evened.sounds.size(), 2);
    // The bad file comes first, so the good one after it shows that the run goes on.
    EXPECT_EQ(evened.sounds[0].way, EvenWay::Failed);
    EXPECT_FALSE(evened.sounds[0].strReason.isEmpty());
    EXPECT_EQ(evened.sounds[1].way, EvenWay::GlobalGain);
    EXPECT_EQ(evened.results.nDone, 1);
    ASSERT_EQ(evened.results.failures.size(), 1);
    EXPECT_EQ(evened.results.failures[0].strSound, QStringLiteral("00001.mp3"));
    // The index into the request's items, which identifies the sound even where names repeat.
    EXPECT_EQ(evened.results.failures[0].nItem, 0);
    // Checked before the second run, which writes to the same log and would push this line from
    // the end.
    EXPECT_TRUE(progress.m_log.back().startsWith(QStringLiteral("detail:1 of 2 sounds failed")))
        << progress.m_log.back().toStdString();

    TrimRequest trim;
    // The same items serve again: evening changes the files in place and leaves their paths as
    // they were.
    trim.items = items;
    const TrimReport trimmed = TrimSilence(trim, progress);
    ASSERT_EQ(trimmed.sounds.size(), 2);
    EXPECT_TRUE(trimmed.sounds[0].bFailed);
    EXPECT_FALSE(trimmed.sounds[0].bTrimmed);
    EXPECT_TRUE(trimmed.sounds[1].bTrimmed);
    ASSERT_EQ(trimmed.results.failures.size(), 1);
    EXPECT_EQ(trimmed.results.failures[0].strSound, QStringLiteral("00001.mp3"));

    // Checked after both runs, so it holds for evening and trimming alike.
    EXPECT_EQ(ReadTestFile(Path(QStringLiteral("00001.mp3"))), text);
    EXPECT_TRUE(HiddenFiles(Path(QString())).isEmpty());
}

TEST_F(LoudnessEveningTest, ACancelledRunChangesNoSoundItHadNotReached) {
    // A sound that both runs would change, so unchanged bytes at the end can only come from the
    // cancelling.
    ASSERT_NO_FATAL_FAILURE(Make({QStringLiteral("00001.mp3"), 0.02, 0, 1, 1, 1}));
    const QByteArray before = ReadTestFile(Path(QStringLiteral("00001.mp3")));
    CRecordedProgress progress;
    EvenRequest even;
    even.items = Sounds();
    even.target = kTarget;
    // True from the first time it is asked, so the run stops before any sound is reached.
    even.cancelled = [] { return true; };
    const EvenReport evened = EvenLoudness(even, progress);
    EXPECT_TRUE(evened.bCancelled);
    // Sounds that were not reached are left out of the report rather than listed as failed or
    // unchanged.
    EXPECT_TRUE(evened.sounds.isEmpty());
    TrimRequest trim;
    trim.items = even.items;
    trim.cancelled = even.cancelled;
    const TrimReport trimmed = TrimSilence(trim, progress);
    EXPECT_TRUE(trimmed.bCancelled);
    EXPECT_TRUE(trimmed.sounds.isEmpty());
    EXPECT_EQ(ReadTestFile(Path(QStringLiteral("00001.mp3"))), before);
}
