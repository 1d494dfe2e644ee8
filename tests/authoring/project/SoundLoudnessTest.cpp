// Loudness measured against the standard's own yardsticks (EBU Tech 3341 and 3342 cases that sox
// can make) and against an independent meter (ffmpeg's ebur128 filter) on the same MP3 files.
#include "authoring/project/SoundLoudness.h"
#include "authoring/project/BookLoudness.h"
#include "authoring/project/LoudnessCache.h"
#include "authoring/project/Project.h"
#include "platform/ProcessRunner.h"
#include "support/SoxSounds.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class SoundLoudnessTest : public ::testing::Test {
protected:
    QString Path(const QString& strName) const { return m_dir.path() + u'/' + strName; }

    LoudnessFigures Measure(const QString& strName, const QList<SoxPart>& parts,
                            int nChannels = 2) {
        EXPECT_TRUE(MakeSoxMp3(Path(strName), parts, nChannels));
        const ResultOf<LoudnessFigures> measured = MeasureLoudness(Path(strName));
        EXPECT_TRUE(measured) << measured.strError.toStdString();
        return measured.value;
    }

    // ffmpeg's meter on the same file: its integrated loudness with three decimals.
    static double FfmpegLoudness(const QString& strFile) {
        const CapturedOutput run = RunAndCapture(
            QStringLiteral("ffmpeg"),
            {QStringLiteral("-nostdin"), QStringLiteral("-hide_banner"), QStringLiteral("-i"),
             strFile, QStringLiteral("-af"),
             QStringLiteral("ebur128=metadata=1,ametadata=mode=print:key=lavfi.r128.I"),
             QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")});
        EXPECT_EQ(run.nExitCode, 0) << run.strText.toStdString();
        static const QRegularExpression value(QStringLiteral("lavfi\\.r128\\.I=(-?[0-9.]+)"));
        double dLast = 0;
        for (QRegularExpressionMatchIterator it = value.globalMatch(run.strText); it.hasNext();)
            dLast = it.next().captured(1).toDouble();
        return dLast;
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(SoundLoudnessTest, TheStandardsYardsticks) {
    // EBU Tech 3341 (integrated loudness, gating) and 3342 (loudness range) as sox makes them:
    // stereo 1 kHz sines at each channel's level, one part after another.
    const struct {
        const char* pName;
        QList<SoxPart> parts;
        double dIntegrated; // LUFS, within 0.1
        double dRange;      // LU, within 1; negative: not checked
    } cases[] = {
        {"3341-1", {{20, -23}}, -23.0, -1},
        {"3341-2", {{20, -33}}, -33.0, -1},
        {"3341-3", {{10, -36}, {60, -23}, {10, -36}}, -23.0, -1},
        {"3341-4", {{10, -72}, {10, -36}, {60, -23}, {10, -36}, {10, -72}}, -23.0, -1},
        {"3341-5", {{20, -26}, {20.1, -20}, {20, -26}}, -23.0, -1},
        {"3342-1", {{20, -20}, {20, -30}}, -1000, 10},
        {"3342-2", {{20, -20}, {20, -15}}, -1000, 5},
        {"3342-3", {{20, -40}, {20, -20}}, -1000, 20},
        {"3342-4", {{20, -50}, {20, -35}, {20, -20}, {20, -35}, {20, -50}}, -1000, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        const LoudnessFigures figures =
            Measure(QLatin1String(c.pName) + QStringLiteral(".mp3"), c.parts);
        if (c.dIntegrated > -1000)
            EXPECT_NEAR(figures.dIntegrated, c.dIntegrated, 0.1);
        if (c.dRange >= 0)
            EXPECT_NEAR(figures.dRange, c.dRange, 1.0);
        EXPECT_EQ(figures.nChannels, 2);
        EXPECT_EQ(figures.nSampleRate, 48000);
    }
    // A sine's true peak is its level (the meter's oversampling adds little to a 1 kHz sine).
    EXPECT_NEAR(Measure(QStringLiteral("peak.mp3"), {{5, -6}}).dTruePeak, -6.0, 0.3);
}

TEST_F(SoundLoudnessTest, AgreesWithAnIndependentMeterOnMp3Sounds) {
    const struct {
        const char* pName;
        QList<SoxPart> parts;
        int nChannels;
    } cases[] = {
        {"mono-low", {{4, -30, 440}}, 1},
        {"mono-loud", {{3, -3, 2000}}, 1},
        {"stereo-steps", {{2, -12, 300}, {2, -24, 3000}, {2, -18, 800}}, 2},
        {"with-silence", {{1, 0, 0}, {3, -15, 1000}, {2, 0, 0}}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        const QString strFile = QLatin1String(c.pName) + QStringLiteral(".mp3");
        const LoudnessFigures figures = Measure(strFile, c.parts, c.nChannels);
        EXPECT_NEAR(figures.dIntegrated, FfmpegLoudness(Path(strFile)), 0.1);
    }
}

TEST_F(SoundLoudnessTest, SilenceAtTheEndsAndSoundsThatAreNone) {
    const LoudnessFigures quiet =
        Measure(QStringLiteral("quiet.mp3"), {{1.5, 0, 0}, {1, -12}, {2, 0, 0}}, 1);
    // lame's frames of 1152 samples round the ends by at most one frame.
    EXPECT_NEAR(quiet.dLeadingSilence, 1.5, 0.03);
    EXPECT_NEAR(quiet.dTrailingSilence, 2.0, 0.03);
    EXPECT_NEAR(quiet.dSeconds, 4.5, 0.03);

    const LoudnessFigures silent = Measure(QStringLiteral("silent.mp3"), {{2, 0, 0}}, 1);
    EXPECT_TRUE(silent.IsSilent());
    EXPECT_EQ(LufsText(silent.dIntegrated), QStringLiteral("silence"));

    ASSERT_TRUE(WriteTestFile(Path(QStringLiteral("photo.mp3")), PatternBytes(4000, 9)));
    EXPECT_FALSE(MeasureLoudness(Path(QStringLiteral("photo.mp3"))));
    EXPECT_FALSE(MeasureLoudness(Path(QStringLiteral("missing.mp3"))));
}

TEST_F(SoundLoudnessTest, ABookIsMeasuredOnceAndStandOutsAreNamed) {
    qputenv("XDG_CACHE_HOME", QFile::encodeName(Path(QStringLiteral("cache"))));
    const QString strFolder = Path(QStringLiteral("Book/"));
    ASSERT_TRUE(QDir().mkpath(strFolder + QStringLiteral("B")));
    ASSERT_TRUE(
        WriteTestFile(strFolder + QStringLiteral("Book.lmp"), "[CONFIG]\r\nBOOKNAME=B\r\n"));
    ASSERT_TRUE(MakeSoxMp3(strFolder + QStringLiteral("00001.mp3"), {{3, -20}}, 1));
    ASSERT_TRUE(MakeSoxMp3(strFolder + QStringLiteral("00002.mp3"), {{3, -21}}, 1));
    ASSERT_TRUE(MakeSoxMp3(strFolder + QStringLiteral("00003.mp3"), {{3, -0.5}}, 1));
    ASSERT_TRUE(MakeSoxMp3(strFolder + QStringLiteral("B/00001.mp3"), {{2, 0, 0}, {1, -20}}, 1));
    ASSERT_TRUE(MakeSoxMp3(strFolder + QStringLiteral("title.mp3"), {{1, -20}}, 1));
    CProject project;
    ASSERT_TRUE(project.Open(strFolder + QStringLiteral("Book.lmp")));

    const QList<LoudnessItem> items = BookSounds(project);
    QStringList names;
    for (const LoudnessItem& item : items)
        names.append(item.strName);
    EXPECT_EQ(names, (QStringList{QStringLiteral("00001.mp3"), QStringLiteral("00002.mp3"),
                                  QStringLiteral("00003.mp3"), QStringLiteral("B/00001.mp3"),
                                  QStringLiteral("title.mp3")}));

    int nLastDone = -1;
    const BookLoudnessReport first =
        MeasureBook(items, 2, true, [&](int nDone, int) { nLastDone = nDone; });
    ASSERT_EQ(first.sounds.size(), items.size());
    EXPECT_EQ(nLastDone, items.size());
    ASSERT_TRUE(first.median);
    const LoudnessLimits limits;
    QStringList standOut;
    for (const SoundLoudness& sound : first.sounds) {
        ASSERT_TRUE(sound.bMeasured) << sound.strError.toStdString();
        const QStringList notes = LoudnessNotes(sound.figures, first.median, limits);
        if (!notes.isEmpty())
            standOut.append(sound.item.strName + QStringLiteral(": ") + notes.join(u';'));
    }
    // The loud one, louder and peaking; the one with two seconds of silence at its start.
    ASSERT_EQ(standOut.size(), 2) << standOut.join(u'\n').toStdString();
    EXPECT_TRUE(standOut[0].startsWith(QStringLiteral("00003.mp3: ")));
    EXPECT_TRUE(standOut[0].contains(QStringLiteral("louder than the book's median")));
    EXPECT_TRUE(standOut[0].contains(QStringLiteral("true peak")));
    EXPECT_TRUE(standOut[1].startsWith(QStringLiteral("B/00001.mp3: ")));
    EXPECT_TRUE(standOut[1].contains(QStringLiteral("s of silence at its start")));

    // A second look takes the figures kept for a file whose size, times and inode stayed (here:
    // figures put in the cache by hand, which no measurement gives), and measures a file that
    // changed again.
    const QString strLoud = strFolder + QStringLiteral("00003.mp3");
    const QString strQuiet = strFolder + QStringLiteral("00002.mp3");
    {
        CLoudnessCache cache(Path(QStringLiteral("cache/Quorvi/loudness.tsv")));
        cache.Load();
        LoudnessFigures planted = first.sounds[1].figures;
        planted.dIntegrated = -42.25;
        cache.Put(strQuiet, *LoudnessKeyOf(strQuiet), planted);
        ASSERT_TRUE(cache.Save());
    }
    ASSERT_TRUE(MakeSoxMp3(strLoud + QStringLiteral(".new"), {{3, -30}}, 1));
    ASSERT_TRUE(QFile::remove(strLoud));
    ASSERT_TRUE(QFile::rename(strLoud + QStringLiteral(".new"), strLoud));
    const BookLoudnessReport second = MeasureBook(items, 2, true);
    EXPECT_NEAR(second.sounds[2].figures.dIntegrated, -30 - 3, 0.5); // a mono sine: RMS -3 dB
    EXPECT_EQ(second.sounds[1].figures.dIntegrated, -42.25);
    EXPECT_EQ(second.sounds[0].figures, first.sounds[0].figures);
    // Without the cache every sound is measured.
    EXPECT_NEAR(MeasureBook(items, 2, false).sounds[1].figures.dIntegrated,
                first.sounds[1].figures.dIntegrated, 1e-9);

    // Its figures are what the cache file holds.
    CLoudnessCache cache(Path(QStringLiteral("cache/Quorvi/loudness.tsv")));
    cache.Load();
    const std::optional<LoudnessFigures> kept = cache.Find(strLoud, *LoudnessKeyOf(strLoud));
    ASSERT_TRUE(kept);
    EXPECT_NEAR(kept->dIntegrated, second.sounds[2].figures.dIntegrated, 1e-6);
    qunsetenv("XDG_CACHE_HOME");
}
