// Converting sounds with the real lame and mp3gain on short generated sounds, several side by side.
#include "authoring/project/SoundConversion.h"

#include "SoundToolsTestFixture.h"
#include "authoring/project/Mp3StreamInfo.h"
#include "platform/Corvex.h"
#include "platform/ParallelJobs.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

// Two byte-identical sounds are converted with the same bit rate and sample rate, one with step 4
// and one with step 0. Their results can then differ only through the volume step, which the last
// check relies on.
TEST_F(SoundToolsTest, ConvertAppliesTheVolumeStep) {
    const QString strA = MakeMp3(QStringLiteral("B/00007.mp3"));
    const QString strB = Path(QStringLiteral("B/00008.mp3"));
    ASSERT_TRUE(QFile::copy(strA, strB));
    // The bar moves once a sound is encoded (waiting beside its sound for its name), also for a
    // row without a file; rows are named by their OID text.
    class CStepWatch : public CRecordedProgress {
    public:
        // The base call comes first, so the step reaches the log as usual. Then the folder is
        // searched for names like ".00007.mp3.*". QDir::Hidden is needed because names with a
        // leading dot are otherwise left out of the listing.
        void StepIt() override {
            CRecordedProgress::StepIt();
            const QFileInfo file(m_strFile);
            const QStringList beside =
                QDir(file.absolutePath())
                    .entryList({QStringLiteral(".") + file.fileName() + QStringLiteral(".*")},
                               QDir::Files | QDir::Hidden);
            m_encoded.append(!beside.isEmpty());
        }
        QString m_strFile;
        QList<bool> m_encoded;
    } progress;
    progress.m_strFile = strA;
    const QByteArray before = ReadTestFile(strA);
    ConvertSounds({{QStringLiteral("00009"), QString()}, {QStringLiteral("7"), strA}},
                  QStringLiteral("96"), QStringLiteral("32.0"), true, 4, progress);
    // The row without a file counts in the range and gets its step, but no detail line, so the
    // first detail already reads (2/2). The name 7.mp3 comes from the row's text "7", not from the
    // file name 00007.mp3.
    EXPECT_EQ(
        progress.m_log,
        QStringList({QStringLiteral("heading:Convert audio information"), QStringLiteral("range:2"),
                     QStringLiteral("step"), QStringLiteral("detail:7.mp3 is converted (2/2)"),
                     QStringLiteral("step"),
                     QStringLiteral("detail:Convert audio information successfully!")}));
    // One entry for each step: false for the row without a file, true for strA, whose encoding was
    // then still lying beside it.
    EXPECT_EQ(progress.m_encoded, (QList<bool>{false, true}));
    EXPECT_NE(ReadTestFile(strA), before);
    EXPECT_EQ(QDir(Path(QStringLiteral("B"))).entryList(QDir::Files | QDir::Hidden).size(),
              2); // nothing left beside
    ConvertSounds({{QStringLiteral("00008"), strB}}, QStringLiteral("96"), QStringLiteral("32.0"),
                  true, 0, progress);
    // Both files have been converted by now. The header is read from the finished file, so it
    // shows what was really encoded and not just what was asked for.
    const auto info = ReadMp3Header(strA);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->nBitRate, 96);
    EXPECT_EQ(info->nSampleRate, 32000);
    // 12 dB more than the other file's gain.
    EXPECT_NE(ReadTestFile(strA), ReadTestFile(strB));
}

TEST_F(SoundToolsTest, SoundsConvertedSideBySideEachGetTheirOwnResult) {
    // Good sounds and broken ones mixed, on two encoders at once: each sound is replaced by its own
    // encoding only, a broken one stays as it was, and no temporary is left.
    QList<ConvertItem> items;
    QList<QByteArray> before;
    for (int i = 0; i < 6; ++i) {
        const QString strName = QStringLiteral("%1.mp3").arg(i + 1, 5, 10, QLatin1Char('0'));
        // Picks i = 1 and i = 4, so 00002.mp3 and 00005.mp3 are the broken ones, each with good
        // sounds before and after it.
        if (i % 3 == 1)
            ASSERT_TRUE(WriteTestFile(Path(strName), PatternBytes(5000, 7))); // no MP3 at all
        else
            MakeMp3(strName, 4000 + 1000 * i);
        // The row text is the plain number while the path has five digits: i = 0 gives "1" and
        // 00001.mp3. The detail lines checked below use the plain form.
        items.append({QString::number(i + 1), Path(strName)});
        before.append(ReadTestFile(Path(strName)));
    }
    // The temp folder may already hold files of other programs, so its listing is compared before
    // and after instead of being expected empty.
    const QStringList tempBefore =
        QDir(Corvex::GetAppTempPath()).entryList(QDir::Files | QDir::Hidden);
    CRecordedProgress progress;
    ConvertSounds(items, QStringLiteral("64"), QStringLiteral("32.0"), false, 0, progress, 2);
    QStringList details;
    for (const QString& strLine : progress.m_log) {
        if (strLine.startsWith(QStringLiteral("detail:")))
            details.append(strLine);
    }
    // Six lines for the sounds and one closing line. The broken sounds get their line too.
    EXPECT_EQ(details.size(), 7);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        // The lines must come in row order although two encoders run at once. Both %1 take the
        // same number, so i = 1 expects "2.mp3 is converted (2/6)", even though that sound is
        // broken.
        EXPECT_EQ(details[i], QStringLiteral("detail:%1.mp3 is converted (%1/6)").arg(i + 1));
        if (i % 3 == 1) {
            EXPECT_EQ(ReadTestFile(items[i].strPath), before[i]);
        } else {
            const auto info = ReadMp3Header(items[i].strPath);
            ASSERT_TRUE(info.has_value());
            EXPECT_EQ(info->nBitRate, 64);
            EXPECT_EQ(info->nSampleRate, 32000);
        }
    }
    EXPECT_EQ(QDir(Corvex::GetAppTempPath()).entryList(QDir::Files | QDir::Hidden), tempBefore);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 6);
}

// Checks the helper on its own, without any sounds: the first function does the work, the second
// is told of finished jobs in order, and the third is called while waiting. What the jobs
// themselves write is atomic, because several of them run at the same time.
TEST(ParallelJobsTest, JobsRunSideBySideAndAreReportedInOrder) {
    for (int nJobs : {1, 2, 3}) {
        SCOPED_TRACE(nJobs);
        std::atomic<int> nRunning{0};
        std::atomic<int> nMost{0};
        QList<int> reported;
        int nIdle = 0;
        RunJobsInOrder(
            8, nJobs,
            [&](int i) {
                const int nNow = ++nRunning;
                int nSeen = nMost.load();
                // Raises nMost to nNow unless another job has already stored more. A failed
                // exchange loads the current value into nSeen: with nNow = 2 and nSeen = 1, if
                // another job stores 3 first, nSeen becomes 3 and the loop ends.
                while (nNow > nSeen && !nMost.compare_exchange_weak(nSeen, nNow)) {
                }
                // Early jobs take longest, so later ones finish first.
                std::this_thread::sleep_for(std::chrono::milliseconds(60 - 6 * i));
                // Counted down only after the sleep, so that jobs overlapping in time are seen
                // together in nRunning.
                --nRunning;
            },
            [&](int i) { reported.append(i); }, [&] { ++nIdle; });
        EXPECT_EQ(reported, QList<int>({0, 1, 2, 3, 4, 5, 6, 7}));
        // Exact on purpose: less would mean that the jobs did not overlap, more that the limit was
        // not kept.
        EXPECT_EQ(nMost.load(), nJobs);
        EXPECT_GT(nIdle, 0);
    }
    // Jobs taken in runs: each one runs once, and none is reported before it has finished.
    for (int nRun : {1, 3, 16}) {
        // Ten jobs do not divide evenly by 3, and 16 is more than there are, so a short run and an
        // oversized one are both covered.
        SCOPED_TRACE(nRun);
        // Sized once and never resized, since atomics can be neither copied nor moved. The
        // counters start at zero.
        std::vector<std::atomic<int>> runs(10);
        QList<int> reported;
        RunJobsInOrder(
            10, 2,
            [&](int i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(i % 3));
                ++runs[static_cast<size_t>(i)];
            },
            [&](int i) {
                // Checked at the moment of reporting: 0 would mean the job was reported too early,
                // 2 that it ran twice.
                EXPECT_EQ(runs[static_cast<size_t>(i)].load(), 1);
                reported.append(i);
            },
            {}, nRun);
        EXPECT_EQ(reported, QList<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    }
    int nCalls = 0;
    // With no jobs neither function may be called, so both share one counter.
    RunJobsInOrder(
        0, 2, [&](int) { ++nCalls; }, [&](int) { ++nCalls; });
    EXPECT_EQ(nCalls, 0);
    EXPECT_GE(DefaultJobCount(), 1);
}

TEST_F(SoundToolsTest, ConvertNamesEachSoundItDidNotConvert) {
    const QString strGood = MakeMp3(QStringLiteral("00001.mp3"));
    ASSERT_TRUE(WriteTestFile(Path(QStringLiteral("00002.mp3")), PatternBytes(5000, 7)));
    // Ten bytes that start like an ID3 tag, with no audio after them. The length is given because
    // the literal contains zero bytes, and QByteArray would otherwise stop at the first one.
    ASSERT_TRUE(
        WriteTestFile(Path(QStringLiteral("00003.mp3")), QByteArray("ID3\x03\0\0\0\0\0\0", 10)));
    CRecordedProgress progress;
    const SoundResults results =
        ConvertSounds({{QStringLiteral("00001"), strGood},
                       {QStringLiteral("00002"), Path(QStringLiteral("00002.mp3"))},
                       {QStringLiteral("00003"), Path(QStringLiteral("00003.mp3"))}},
                      QStringLiteral("64"), QStringLiteral("32.0"), false, 0, progress);
    EXPECT_EQ(results.nDone, 1);
    // An ASSERT, because the lines below index into the list and must not run on a shorter one.
    ASSERT_EQ(results.failures.size(), 2);
    EXPECT_EQ(results.failures[0].strSound, QStringLiteral("00002.mp3"));
    EXPECT_EQ(results.failures[1].strSound, QStringLiteral("00003.mp3"));
    EXPECT_EQ(results.failures[0].strReason,
              QStringLiteral("not an MP3 sound: no MPEG audio frame was found"));
    EXPECT_EQ(results.failures[1].strReason,
              QStringLiteral("not an MP3 sound: no MPEG audio frame was found"));
    EXPECT_FALSE(
        progress.m_log.contains(QStringLiteral("detail:Convert audio information successfully!")));
    // The closing line gives the count and the names of the failed sounds in place of the success
    // text.
    EXPECT_TRUE(progress.m_log.last().contains(QStringLiteral("2 of 3")))
        << progress.m_log.last().toStdString();
    EXPECT_TRUE(progress.m_log.last().contains(QStringLiteral("00002.mp3, 00003.mp3")));
    EXPECT_EQ(ReadMp3Header(strGood)->nSampleRate, 32000);
}

TEST_F(SoundToolsTest, ConvertWithoutTheToolsSaysWhichIsMissing) {
    const QString strFile = MakeMp3(QStringLiteral("00004.mp3"));
    const QByteArray before = ReadTestFile(strFile);
    const QString strBin = Path(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(strBin));
    // The order matters, because the folder is kept between passes. It is empty in the first pass,
    // so lame is the tool named; in the second it holds the link to lame, and mp3gain is the one
    // named.
    for (const char* pTool : {"lame", "mp3gain"}) {
        SCOPED_TRACE(pTool);
        // Only the other tool is there.
        if (QString::fromLatin1(pTool) == QStringLiteral("mp3gain")) {
            // The real lame is looked up before this pass changes the search path below.
            ASSERT_TRUE(QFile::link(QStandardPaths::findExecutable(QStringLiteral("lame")),
                                    strBin + QStringLiteral("/lame")));
        }
        CPathFirst path(strBin, true);
        CRecordedProgress progress;
        const SoundResults results =
            ConvertSounds({{QStringLiteral("00004"), strFile}}, QStringLiteral("128"),
                          QStringLiteral("48.0"), true, 2, progress);
        EXPECT_EQ(results.nDone, 0);
        ASSERT_EQ(results.failures.size(), 1);
        EXPECT_TRUE(results.failures[0].strReason.contains(QString::fromLatin1(pTool)));
        EXPECT_TRUE(progress.m_log.last().contains(QString::fromLatin1(pTool)))
            << progress.m_log.last().toStdString();
        EXPECT_FALSE(progress.m_log.last().contains(QStringLiteral("successfully")));
        // The sound must be untouched in both passes, also in the second, where lame is there and
        // only the volume tool is not.
        EXPECT_EQ(ReadTestFile(strFile), before);
    }
}
