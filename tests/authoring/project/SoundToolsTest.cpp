// The sound tools with the real lame and mp3gain on short generated sounds.
#include "authoring/project/SoundTools.h"

#include "authoring/project/Mp3StreamInfo.h"
#include "authoring/project/ProjectFolder.h"
#include "platform/Corvex.h"
#include "platform/ParallelJobs.h"
#include "support/MountHelpers.h"
#include "support/TestFiles.h"
#include "support/ToneMp3.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <cmath>

namespace {

// Records what an operation shows, in order.
class CRecordedProgress : public ISoundProgress {
public:
    // Headings, ranges, steps and details go into one list with a prefix for their kind, so a test
    // can compare the order of calls across kinds as well as the texts.
    void SetHeading(const QString& strText) override {
        m_log << QStringLiteral("heading:") + strText;
    }
    void SetRange(int nMax) override { m_log << QStringLiteral("range:%1").arg(nMax); }
    void StepIt() override { m_log << QStringLiteral("step"); }
    void SetDetailText(const QString& strText) override {
        m_log << QStringLiteral("detail:") + strText;
    }
    // Pumps are counted apart from the log. How many there are depends on how long the tools take,
    // so in m_log they would make exact comparisons fail at random.
    void PumpMessages() override { ++m_nPumps; }
    QStringList m_log;
    int m_nPumps = 0;
};

// Gives each test its own folder for sounds and a second one for temporary files. They are kept
// apart so that a test can list its sound folder and know that whatever it finds there was put
// there by itself or by the operation under test.
class SoundToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_tempRoot.isValid());
        // covert.tmp has one fixed name: each test process gets its own temporary folder, so
        // tests that run side by side do not share it.
        m_oldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(m_tempRoot.path()));
    }
    // The environment belongs to the process and outlives the fixture, so a later test would
    // otherwise be pointed at a temporary folder that is already deleted.
    void TearDown() override { qputenv("TMPDIR", m_oldTmp); }

    // Only joins the names and creates nothing. A trailing slash is kept, so Path("in/") can be
    // put directly before a file name, as the tests do with their source and group folders.
    QString Path(const QString& strName) const { return m_dir.path() + u'/' + strName; }

    // A short MP3 made by lame from generated samples: 64 kbps, 44.1 kHz, mono.
    QString MakeMp3(const QString& strName, double dAmplitude = 8000) {
        return MakeToneMp3(Path(strName), dAmplitude);
    }

    // The path is worked out at each call, because it has to follow the TMPDIR that SetUp sets.
    QString CovertTmp() const { return Corvex::GetAppTempPath() + QStringLiteral("covert.tmp"); }

    // Both folders are removed with their contents when the fixture goes. googletest builds a new
    // fixture for each test, so no files carry over from one test to the next.
    QTemporaryDir m_dir;
    QTemporaryDir m_tempRoot;
    QByteArray m_oldTmp;
};

} // namespace

// The leading number of a name decides its target: "0002 intro.mp3" gives 2 and so 00002.mp3. A
// name without a number, the number 0 and 70000 are reported as skipped, while a file of another
// type and a folder are passed over without being reported.
TEST_F(SoundToolsTest, QueueTakesTheNumberedFilesInNameOrder) {
    const QString strSource = Path(QStringLiteral("in/"));
    for (const char* pName : {"1.mp3", "0002 intro.mp3", "abc.mp3", "70000.mp3", "0.mp3", "7.txt"})
        ASSERT_TRUE(WriteTestFile(strSource + QString::fromUtf8(pName), "x"));
    QDir().mkpath(strSource + QStringLiteral("5.mp3")); // a folder is not a file
    const QString strGroup = Path(QStringLiteral("Book/"));
    QDir().mkpath(strGroup);

    QStringList asked;
    QStringList skipped;
    const QList<ImportItem> items = QueueBatchImport(
        strSource, strGroup,
        [&](const QString& strName) {
            asked << strName;
            return true;
        },
        &skipped);
    ASSERT_EQ(items.size(), 2);
    // The order is that of the names as text, not of the numbers: "0002 intro.mp3" comes before
    // "1.mp3", so target 00002 is queued ahead of 00001.
    EXPECT_EQ(items[0].strSource,
              QDir(strSource).absoluteFilePath(QStringLiteral("0002 intro.mp3")));
    EXPECT_EQ(items[0].strTarget, strGroup + QStringLiteral("00002.mp3"));
    EXPECT_EQ(items[1].strSource, QDir(strSource).absoluteFilePath(QStringLiteral("1.mp3")));
    EXPECT_EQ(items[1].strTarget, strGroup + QStringLiteral("00001.mp3"));
    // The group folder is empty, so no target exists and the question must not be put.
    EXPECT_TRUE(asked.isEmpty());
    // Sorting keeps the check independent of the order in which the skipped names were collected.
    skipped.sort();
    EXPECT_EQ(skipped, QStringList({QStringLiteral("0.mp3"), QStringLiteral("70000.mp3"),
                                    QStringLiteral("abc.mp3")}));
}

// The existing 00003.MP3 has to be found although its extension is in capitals. The question
// carries the name of the source, "3 Song.MP3", and a refusal drops that file into the skipped
// list. 65232.mp3 has no existing target and is queued without a question.
TEST_F(SoundToolsTest, QueueAsksAboutAnExistingTargetWithTheSourceName) {
    const QString strSource = Path(QStringLiteral("in/"));
    ASSERT_TRUE(WriteTestFile(strSource + QStringLiteral("3 Song.MP3"), "x"));
    ASSERT_TRUE(WriteTestFile(strSource + QStringLiteral("65232.mp3"), "y"));
    const QString strGroup = Path(QStringLiteral("Book/"));
    ASSERT_TRUE(WriteTestFile(strGroup + QStringLiteral("00003.MP3"), "old"));

    QStringList asked;
    QStringList skipped;
    QList<ImportItem> items = QueueBatchImport(
        strSource, strGroup,
        [&](const QString& strName) {
            asked << strName;
            return false;
        },
        &skipped);
    EXPECT_EQ(asked, QStringList{QStringLiteral("3 Song.MP3")});
    EXPECT_EQ(skipped, QStringList{QStringLiteral("3 Song.MP3")});
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].strTarget, strGroup + QStringLiteral("65232.mp3"));

    // Yes: the existing file is replaced under its real name.
    items = QueueBatchImport(strSource, strGroup, [](const QString&) { return true; });
    ASSERT_EQ(items.size(), 2);
    // The target keeps the capitals of the file on disk. With 00003.mp3 instead, a case-sensitive
    // file system would end up with two files for one number.
    EXPECT_EQ(items[0].strTarget, strGroup + QStringLiteral("00003.MP3"));
}

// "001.mp3" and "1.mp3" both read as number 1 and get the target 00001.mp3. The callback would
// refuse if it were asked, so finding both items in the queue also shows that only files on disk
// count as existing, not targets queued earlier.
TEST_F(SoundToolsTest, TwoSourcesForOneNumberAreBothQueued) {
    const QString strSource = Path(QStringLiteral("in/"));
    ASSERT_TRUE(WriteTestFile(strSource + QStringLiteral("001.mp3"), "a"));
    ASSERT_TRUE(WriteTestFile(strSource + QStringLiteral("1.mp3"), "b"));
    QStringList asked;
    const QList<ImportItem> items =
        QueueBatchImport(strSource, Path(QStringLiteral("Book/")), [&](const QString& strName) {
            asked << strName;
            return false;
        });
    // The later one in the listing ends up as the sound; nothing was there to ask about.
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].strTarget, items[1].strTarget);
    EXPECT_TRUE(items[1].strSource.endsWith(QStringLiteral("/1.mp3")));
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(SoundToolsTest, BatchImportCopiesAndShowsItsTexts) {
    const QString strGroup = Path(QStringLiteral("Book/"));
    ASSERT_TRUE(WriteTestFile(Path(QStringLiteral("in/1.mp3")), PatternMp3(14, 1)));
    ASSERT_TRUE(WriteTestFile(strGroup + QStringLiteral("00002.mp3"), "old"));
    ASSERT_TRUE(WriteTestFile(Path(QStringLiteral("in/2.mp3")), PatternMp3(9, 2)));
    QList<ImportItem> items = QueueBatchImport(Path(QStringLiteral("in/")), strGroup,
                                               [](const QString&) { return true; });
    // This item is put in by hand because the queue lists only files that exist. Placed in the
    // middle, it shows that a failure does not stop the sounds after it.
    items.insert(1, {Path(QStringLiteral("in/gone.mp3")), strGroup + QStringLiteral("00009.mp3")});

    CRecordedProgress progress;
    EXPECT_EQ(RunBatchImport(items, false, progress).nDone, 2);
    EXPECT_EQ(ReadTestFile(strGroup + QStringLiteral("00001.mp3")), PatternMp3(14, 1));
    EXPECT_EQ(ReadTestFile(strGroup + QStringLiteral("00002.mp3")), PatternMp3(9, 2));
    EXPECT_FALSE(QFileInfo::exists(strGroup + QStringLiteral("00009.mp3")));
    // The missing source uses up a number but gets neither a detail text nor a step: the texts go
    // from (1/3) to (3/3), and the bar makes two steps in a range of three. The failure is told in
    // one last line, after the usual closing text.
    EXPECT_EQ(
        progress.m_log,
        QStringList({QStringLiteral("heading:Batch import sounds"), QStringLiteral("range:3"),
                     QStringLiteral("detail:") + Path(QStringLiteral("in/1.mp3")) +
                         QStringLiteral(" is being processed(1/3)"),
                     QStringLiteral("step"),
                     QStringLiteral("detail:") + Path(QStringLiteral("in/2.mp3")) +
                         QStringLiteral(" is being processed(3/3)"),
                     QStringLiteral("step"), QStringLiteral("detail:bulk import sources."),
                     QStringLiteral("detail:1 of 3 sounds failed: ") +
                         Path(QStringLiteral("in/gone.mp3")) + QStringLiteral(": Cannot open ") +
                         Path(QStringLiteral("in/gone.mp3")) +
                         QStringLiteral(": No such file or directory")}));
    EXPECT_GE(progress.m_nPumps, 2); // at least once a file, and while waiting for the tools
    EXPECT_EQ(QDir(strGroup).entryList(QDir::Files | QDir::Hidden).size(), 2); // no side file is left
}

TEST_F(SoundToolsTest, BatchImportNormalisesWithMp3Gain) {
    const QString strSource = MakeMp3(QStringLiteral("in/4.mp3"));
    const QString strGroup = Path(QStringLiteral("Book/B/"));
    QDir().mkpath(strGroup);
    // An empty callback will do, because the group folder has no sounds and there is nothing to
    // ask about.
    const QList<ImportItem> items = QueueBatchImport(Path(QStringLiteral("in/")), strGroup, {});
    ASSERT_EQ(items.size(), 1);
    CRecordedProgress progress;
    EXPECT_EQ(RunBatchImport(items, true, progress).nDone, 1);
    EXPECT_TRUE(
        progress.m_log.contains(QStringLiteral("detail:") + strSource + QStringLiteral(" is being processed(1/1)")));
    // The tone is quieter than mp3gain's target: the gain it applies changes the bytes.
    EXPECT_NE(ReadTestFile(strGroup + QStringLiteral("00004.mp3")), ReadTestFile(strSource));
}

// The source is 64 kbps at 44.1 kHz, so both values have to change for the checks to pass. The
// sample rate is given in kHz as text: "48.0" must come out as 48000 Hz.
TEST_F(SoundToolsTest, LameConvertsToTheBitRateAndSampleRate) {
    const QString strFile = MakeMp3(QStringLiteral("00001.mp3"));
    bool bReplaced = false;
    RunLame(strFile, QStringLiteral("128"), QStringLiteral("48.0"), &bReplaced);
    EXPECT_TRUE(bReplaced);
    const auto info = ReadMp3Header(strFile);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->nBitRate, 128);
    EXPECT_EQ(info->nSampleRate, 48000);
    // The temporary file has to be gone after a conversion that worked, not just after a failed
    // one.
    EXPECT_FALSE(QFileInfo::exists(CovertTmp()));
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("00001.mp3")});
}

// Both files start with the same bytes and go through the same tool, one with offset 12 and one
// with 0, so a difference at the end can only come from the offset.
TEST_F(SoundToolsTest, Mp3GainGetsTheOffset) {
    const QString strA = MakeMp3(QStringLiteral("a.mp3"));
    ASSERT_TRUE(QFile::copy(strA, Path(QStringLiteral("b.mp3"))));
    const QString strOutput = RunMp3Gain(strA, 12);
    RunMp3Gain(Path(QStringLiteral("b.mp3")), 0);
    EXPECT_TRUE(strOutput.contains(QStringLiteral("gain change"))) << strOutput.toStdString();
    EXPECT_NE(ReadTestFile(strA), ReadTestFile(Path(QStringLiteral("b.mp3"))));
}

TEST_F(SoundToolsTest, ConvertAppliesTheVolumeStep) {
    const QString strA = MakeMp3(QStringLiteral("B/00007.mp3"));
    const QString strB = Path(QStringLiteral("B/00008.mp3"));
    ASSERT_TRUE(QFile::copy(strA, strB));
    // The bar moves once a sound is encoded (waiting beside its sound for its name), also for a
    // row without a file; rows are named by their OID text.
    class CStepWatch : public CRecordedProgress {
    public:
        // Looks at the disk at the very moment of the step. An encoded sound that waits for its
        // name is a hidden file beside the target, such as ".00007.mp3.*", so QDir::Hidden is
        // needed to see it. The base class still logs the step, which keeps m_log complete.
        void StepIt() override {
            CRecordedProgress::StepIt();
            const QFileInfo file(m_strFile);
            const QStringList beside = QDir(file.absolutePath()).entryList(
                {QStringLiteral(".") + file.fileName() + QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
            m_encoded.append(!beside.isEmpty());
        }
        QString m_strFile;
        // One entry for each step: whether an encoded file was waiting beside m_strFile at that
        // time.
        QList<bool> m_encoded;
    } progress;
    progress.m_strFile = strA;
    const QByteArray before = ReadTestFile(strA);
    // The first row has an OID text but an empty path. It counts in the range and moves the bar,
    // yet gets no detail text and is not a failure, so the operation still ends with its success
    // line.
    ConvertSounds({{QStringLiteral("00009"), QString()}, {QStringLiteral("7"), strA}}, QStringLiteral("96"),
                  QStringLiteral("32.0"), true, 4, progress);
    EXPECT_EQ(
        progress.m_log,
        QStringList({QStringLiteral("heading:Convert audio information"), QStringLiteral("range:2"),
                     QStringLiteral("step"), QStringLiteral("detail:7.mp3 is converted (2/2)"),
                     QStringLiteral("step"), QStringLiteral("detail:Convert audio information successfully!")}));
    // No file waits at the step of the empty row. At the second step the encoding of 00007.mp3 is
    // finished but has not yet taken the place of the sound.
    EXPECT_EQ(progress.m_encoded, (QList<bool>{false, true}));
    EXPECT_NE(ReadTestFile(strA), before);
    EXPECT_EQ(QDir(Path(QStringLiteral("B"))).entryList(QDir::Files | QDir::Hidden).size(), 2); // nothing left beside
    // The second sound began as a byte copy of the first and gets the same bit rate and sample
    // rate. Only the volume step differs, 0 against 4, so the comparison at the end tests that
    // argument alone.
    ConvertSounds({{QStringLiteral("00008"), strB}}, QStringLiteral("96"), QStringLiteral("32.0"), true, 0, progress);
    const auto info = ReadMp3Header(strA);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->nBitRate, 96);
    EXPECT_EQ(info->nSampleRate, 32000);
    // 12 dB more than the other file's gain.
    EXPECT_NE(ReadTestFile(strA), ReadTestFile(strB));
}

TEST_F(SoundToolsTest, AStrangeFileNameReachesTheToolsUnchanged) {
    // The leading dash could be taken for an option, the space could split the argument, and $HOME
    // would be expanded if a shell saw it.
    const QString strName = QStringLiteral("-x y $HOME.mp3");
    const QString strFile = MakeMp3(strName);
    const QByteArray before = ReadTestFile(strFile);
    // A listing of the program folder from before the run. If a tool resolved the relative name
    // there, or left a file behind, the comparison at the end would show it.
    const QStringList programFolder =
        QDir(Corvex::GetAppFilePath()).entryList(QDir::AllEntries | QDir::Hidden);
    // A relative name too: it is meant from the current folder, not the program folder.
    const QString strOldCurrent = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    bool bReplaced = false;
    RunLame(strName, QStringLiteral("128"), QStringLiteral("48.0"), &bReplaced);
    const QString strOutput = RunMp3Gain(strName, 12);
    // The current folder is put back before any check, so a failing check cannot leave later tests
    // in a folder that is about to be deleted.
    QDir::setCurrent(strOldCurrent);
    EXPECT_TRUE(bReplaced);
    EXPECT_TRUE(strOutput.contains(QStringLiteral("gain change"))) << strOutput.toStdString();
    EXPECT_NE(ReadTestFile(strFile), before);
    EXPECT_EQ(ReadMp3Header(strFile)->nSampleRate, 48000);
    // One entry is left, under the same name: nothing was created under a changed or shortened
    // form of it.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{strName});
    EXPECT_EQ(QDir(Corvex::GetAppFilePath()).entryList(QDir::AllEntries | QDir::Hidden),
              programFolder);
}

TEST_F(SoundToolsTest, AFailedEncodingNeverReplacesTheSound) {
    const QString strFile = Path(QStringLiteral("00003.mp3"));
    // These bytes are not an MP3, so the encoder has nothing it can convert.
    ASSERT_TRUE(WriteTestFile(strFile, PatternBytes(5000, 7)));
    // A stale temporary from an earlier run, which holds a valid MP3.
    const QString strGood = MakeMp3(QStringLiteral("good.mp3"));
    // Because the leftover is a valid MP3, looking at the temporary file alone would suggest that
    // the encoding had worked, and a foreign sound would then replace this one.
    ASSERT_TRUE(QFile::copy(strGood, CovertTmp()));
    // Starts as true, so the check below passes only if RunLame itself sets it to false.
    bool bReplaced = true;
    RunLame(strFile, QStringLiteral("128"), QStringLiteral("48.0"), &bReplaced);
    EXPECT_FALSE(bReplaced);
    EXPECT_EQ(ReadTestFile(strFile), PatternBytes(5000, 7));
}

TEST_F(SoundToolsTest, SoundsConvertedSideBySideEachGetTheirOwnResult) {
    // Good sounds and broken ones mixed, on two encoders at once: each sound is replaced by its own
    // encoding only, a broken one stays as it was, and no temporary is left.
    QList<ConvertItem> items;
    QList<QByteArray> before;
    for (int i = 0; i < 6; ++i) {
        // The number is padded to five digits for the file, so i = 0 gives 00001.mp3, while the
        // row text below stays "1". The progress texts use the row text.
        const QString strName = QStringLiteral("%1.mp3").arg(i + 1, 5, 10, QLatin1Char('0'));
        // This holds for i = 1 and i = 4, so 00002.mp3 and 00005.mp3 are the broken ones, each
        // with good sounds on both sides.
        if (i % 3 == 1)
            ASSERT_TRUE(WriteTestFile(Path(strName), PatternBytes(5000, 7))); // no MP3 at all
        else
            MakeMp3(strName, 4000 + 1000 * i);
        items.append({QString::number(i + 1), Path(strName)});
        before.append(ReadTestFile(Path(strName)));
    }
    // Taken after the sources are made, so that anything their making left in the temporary folder
    // is not blamed on the conversion.
    const QStringList tempBefore = QDir(Corvex::GetAppTempPath()).entryList(QDir::Files | QDir::Hidden);
    CRecordedProgress progress;
    ConvertSounds(items, QStringLiteral("64"), QStringLiteral("32.0"), false, 0, progress, 2);
    QStringList details;
    for (const QString& strLine : progress.m_log) {
        if (strLine.startsWith(QStringLiteral("detail:")))
            details.append(strLine);
    }
    // Six texts for the sounds and one closing line.
    EXPECT_EQ(details.size(), 7);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        // %1 stands twice and both places get the same number: i = 1 gives "2.mp3 is converted
        // (2/6)". The texts come in row order although two encoders run at once, and a broken
        // sound gets its text too.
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

// Jobs may finish in any order, but they are reported by index. The first part tests that order
// and how many jobs run at once, the second tests jobs handed out several at a time, and the last
// that an empty list calls nothing.
TEST(ParallelJobsTest, JobsRunSideBySideAndAreReportedInOrder) {
    for (int nJobs : {1, 2, 3}) {
        SCOPED_TRACE(nJobs);
        std::atomic<int> nRunning{0};
        std::atomic<int> nMost{0};
        // The list and the idle counter are plain objects without a lock, unlike the two atomics.
        // That works only as long as the report and idle callbacks do not run at the same time as
        // each other.
        QList<int> reported;
        int nIdle = 0;
        RunJobsInOrder(
            8, nJobs,
            [&](int i) {
                const int nNow = ++nRunning;
                int nSeen = nMost.load();
                // Raises the maximum without a lock. When another thread gets in first,
                // compare_exchange_weak loads the newer value into nSeen and the condition is
                // tested again, so the loop ends once this thread has stored its number or a
                // number at least as high is there.
                while (nNow > nSeen && !nMost.compare_exchange_weak(nSeen, nNow)) {
                }
                // Early jobs take longest, so later ones finish first.
                std::this_thread::sleep_for(std::chrono::milliseconds(60 - 6 * i));
                // Counted down only after the sleep, so that jobs which overlap in time are seen
                // together in nRunning.
                --nRunning;
            },
            [&](int i) { reported.append(i); }, [&] { ++nIdle; });
        EXPECT_EQ(reported, QList<int>({0, 1, 2, 3, 4, 5, 6, 7}));
        // An exact match tests both sides: no more jobs at once than allowed, and all the allowed
        // ones really used.
        EXPECT_EQ(nMost.load(), nJobs);
        // The idle callback must come with one worker too, since it is what keeps a window alive
        // while the jobs run.
        EXPECT_GT(nIdle, 0);
    }
    // Jobs taken in runs: each one runs once, and none is reported before it has finished.
    for (int nRun : {1, 3, 16}) {
        // With ten jobs, a run length of 1 hands them out singly, 3 leaves a last run of one job,
        // and 16 is more than there are jobs.
        SCOPED_TRACE(nRun);
        // Atomics cannot be copied or moved, so the vector gets its full size here and must not
        // grow later.
        std::vector<std::atomic<int>> runs(10);
        QList<int> reported;
        RunJobsInOrder(
            10, 2,
            [&](int i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(i % 3));
                ++runs[static_cast<size_t>(i)];
            },
            [&](int i) {
                // The count would be 0 if a job were reported before it had finished, and 2 if it
                // had been run twice by then.
                EXPECT_EQ(runs[static_cast<size_t>(i)].load(), 1);
                reported.append(i);
            },
            {}, nRun);
        EXPECT_EQ(reported, QList<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    }
    int nCalls = 0;
    // With no jobs, neither the work nor the report callback may be called, not even with index 0.
    RunJobsInOrder(0, 2, [&](int) { ++nCalls; }, [&](int) { ++nCalls; });
    EXPECT_EQ(nCalls, 0);
    EXPECT_GE(DefaultJobCount(), 1);
}

TEST_F(SoundToolsTest, AMissingEncoderNeverReplacesTheSound) {
    const QString strFile = MakeMp3(QStringLiteral("00004.mp3"));
    const QByteArray before = ReadTestFile(strFile);
    // A leftover in the temporary folder must not be taken for the output of an encoder that never
    // started.
    ASSERT_TRUE(WriteTestFile(CovertTmp(), PatternBytes(4000, 9)));
    const QByteArray oldPath = qgetenv("PATH");
    // The path now holds just the test's own folder, which has no lame in it, so the program
    // cannot be started at all.
    qputenv("PATH", QFile::encodeName(m_dir.path()));
    bool bReplaced = true;
    const QString strOutput =
        RunLame(strFile, QStringLiteral("128"), QStringLiteral("48.0"), &bReplaced);
    // Put back before the checks, because other tests need the real tools on the path.
    qputenv("PATH", oldPath);
    EXPECT_EQ(strOutput, QStringLiteral("Error on CreateProcess()"));
    EXPECT_FALSE(bReplaced);
    EXPECT_EQ(ReadTestFile(strFile), before);
}

TEST_F(SoundToolsTest, ImportOneSoundShowsItsTexts) {
    const QString strSource = Path(QStringLiteral("in.mp3"));
    ASSERT_TRUE(WriteTestFile(strSource, PatternMp3(3, 3)));
    const QString strTarget = Path(QStringLiteral("00005.mp3"));
    ASSERT_TRUE(WriteTestFile(strTarget, "old"));
    CRecordedProgress progress;
    // The first flag says that an existing sound is updated, which selects the closing text
    // "Update sound successfully!" over "Add sound successfully!". The second one is for
    // normalising and is off, so the bytes must arrive unchanged.
    ImportOneSound(strSource, strTarget, true, false, progress);
    EXPECT_EQ(ReadTestFile(strTarget), PatternMp3(3, 3));
    EXPECT_EQ(progress.m_log,
              QStringList({QStringLiteral("range:0"), QStringLiteral("heading:Import sound"),
                           QStringLiteral("detail:Copying") + strTarget,
                           QStringLiteral("detail:Processing") + strTarget,
                           QStringLiteral("detail:Update sound successfully!")}));
    progress.m_log.clear();
    // Source and target are the same file. Opening the target for writing before the source is
    // read would empty the sound, so its bytes are compared again afterwards.
    ImportOneSound(strTarget, strTarget, false, false, progress); // onto itself: kept
    EXPECT_EQ(ReadTestFile(strTarget), PatternMp3(3, 3));
    EXPECT_EQ(progress.m_log.last(), QStringLiteral("detail:Add sound successfully!"));
}

TEST_F(SoundToolsTest, ImportOneSoundNormalisesWithOffsetSix) {
    const QString strSource = MakeMp3(QStringLiteral("in.mp3"));
    const QString strTarget = Path(QStringLiteral("00006.mp3"));
    CRecordedProgress progress;
    ImportOneSound(strSource, strTarget, false, true, progress);
    const QString strCopy = Path(QStringLiteral("copy.mp3"));
    ASSERT_TRUE(QFile::copy(strSource, strCopy));
    // The expected bytes come from the same tool with the offset given directly: the import must
    // give exactly what mp3gain gives for offset 6.
    RunMp3Gain(strCopy, 6);
    EXPECT_EQ(ReadTestFile(strTarget), ReadTestFile(strCopy));
    // Without this check the test would also pass if mp3gain had changed neither file.
    EXPECT_NE(ReadTestFile(strTarget), ReadTestFile(strSource));
}

namespace {

// A stand-in for an outside tool, first on the path: a shell script with the given body, which
// finds its file argument (the last one) in "$f".
void WriteFakeTool(const QString& strFolder, const QString& strName, const QByteArray& body) {
    const QString strTool = strFolder + u'/' + strName;
    // The loop runs over all arguments and leaves the last one in f. The quotes keep a name with
    // spaces in one piece.
    ASSERT_TRUE(WriteTestFile(strTool, "#!/bin/sh\nfor a; do f=\"$a\"; done\n" + body + "\n"));
    // The script needs the execute permission, or it could not be started as a program.
    ASSERT_TRUE(
        QFile::setPermissions(strTool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

// Puts strFolder first on the path for the life of the object.
class CPathFirst {
public:
    // The old path is saved before it is changed. With bOnly the folder becomes the whole path,
    // which makes the system's tools missing; without it the folder is searched first and the rest
    // stays within reach.
    explicit CPathFirst(const QString& strFolder, bool bOnly = false) : m_old(qgetenv("PATH")) {
        qputenv("PATH",
                bOnly ? QFile::encodeName(strFolder) : QFile::encodeName(strFolder) + ':' + m_old);
    }
    ~CPathFirst() { qputenv("PATH", m_old); }

private:
    QByteArray m_old;
};

// Gives the names that begin with a dot, the form in which unfinished sounds lie beside their
// targets. The tests expect an empty list once an operation is over. A folder that does not exist
// gives an empty list as well.
QStringList HiddenFiles(const QString& strFolder) {
    QStringList hidden;
    for (const QString& strName : QDir(strFolder).entryList(QDir::Files | QDir::Hidden)) {
        if (strName.startsWith(u'.'))
            hidden.append(strName);
    }
    return hidden;
}

} // namespace

TEST_F(SoundToolsTest, ConvertNamesEachSoundItDidNotConvert) {
    const QString strGood = MakeMp3(QStringLiteral("00001.mp3"));
    ASSERT_TRUE(WriteTestFile(Path(QStringLiteral("00002.mp3")), PatternBytes(5000, 7)));
    // The length of 10 is passed because the data contains zero bytes; without it the array would
    // end at the first of them. The file begins like a tagged sound but has no audio after that,
    // so it must be refused with the same reason as plain noise.
    ASSERT_TRUE(
        WriteTestFile(Path(QStringLiteral("00003.mp3")), QByteArray("ID3\x03\0\0\0\0\0\0", 10)));
    CRecordedProgress progress;
    const SoundResults results =
        ConvertSounds({{QStringLiteral("00001"), strGood},
                       {QStringLiteral("00002"), Path(QStringLiteral("00002.mp3"))},
                       {QStringLiteral("00003"), Path(QStringLiteral("00003.mp3"))}},
                      QStringLiteral("64"), QStringLiteral("32.0"), false, 0, progress);
    EXPECT_EQ(results.nDone, 1);
    ASSERT_EQ(results.failures.size(), 2);
    EXPECT_EQ(results.failures[0].strSound, QStringLiteral("00002.mp3"));
    EXPECT_EQ(results.failures[1].strSound, QStringLiteral("00003.mp3"));
    EXPECT_EQ(results.failures[0].strReason,
              QStringLiteral("not an MP3 sound: no MPEG audio frame was found"));
    EXPECT_EQ(results.failures[1].strReason,
              QStringLiteral("not an MP3 sound: no MPEG audio frame was found"));
    // One converted sound out of three must not bring up the success text; the last line counts
    // and names the others instead.
    EXPECT_FALSE(
        progress.m_log.contains(QStringLiteral("detail:Convert audio information successfully!")));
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
    for (const char* pTool : {"lame", "mp3gain"}) {
        SCOPED_TRACE(pTool);
        // Only the other tool is there.
        if (QString::fromLatin1(pTool) == QStringLiteral("mp3gain")) {
            // In the first round the folder is empty; from here on it holds lame, so that mp3gain
            // alone is missing. The link has to be made before the path is replaced, because
            // findExecutable searches the current path.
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
        // In the second round lame is there and could encode, but the sound still stays as it was:
        // a conversion that cannot be normalised is not taken halfway.
        EXPECT_EQ(ReadTestFile(strFile), before);
    }
}

// A batch import copies every byte, whatever the size, from the project's own file system and
// from another one (where the kernel cannot copy for it), and leaves nothing beside the sounds.
TEST_F(SoundToolsTest, ImportCopiesEveryByteFromAnyFileSystem) {
    const QString strGroup = Path(QStringLiteral("Book/"));
    ASSERT_TRUE(QDir().mkpath(strGroup));
    QTemporaryDir other(QStringLiteral("/dev/shm/sounds-XXXXXX"));
    struct stat project {};
    struct stat shm {};
    // The second folder counts only if it could be created and lies on another device than the
    // project. On a machine without such a folder the test still covers copies within one file
    // system.
    const bool bOther = other.isValid() &&
                        ::stat(QFile::encodeName(strGroup).constData(), &project) == 0 &&
                        ::stat(QFile::encodeName(other.path()).constData(), &shm) == 0 &&
                        project.st_dev != shm.st_dev;
    // Sounds of one frame to some 300 KiB.
    const int frames[] = {1, 2, 20, 1478};
    QList<ImportItem> items;
    for (const QString& strFolder : {Path(QStringLiteral("in")), other.path()}) {
        if (strFolder == other.path() && !bOther)
            continue;
        for (const int nFrames : frames) {
            const QString strSource = strFolder + QStringLiteral("/%1.mp3").arg(items.size() + 1);
            ASSERT_TRUE(WriteTestFile(strSource, PatternMp3(nFrames, nFrames)));
            // The number runs on across both folders: 1 to 4 from the project's file system, 5 to
            // 8 from the other one. No two items share a target.
            const int nOid = static_cast<int>(items.size()) + 1;
            items.append({strSource,
                          strGroup + QStringLiteral("%1.mp3").arg(nOid, 5, 10, QLatin1Char('0'))});
        }
    }
    // An existing sound is replaced the same way.
    ASSERT_TRUE(WriteTestFile(items[2].strTarget, "old"));
    CRecordedProgress progress;
    const SoundResults results = RunBatchImport(items, false, progress);
    EXPECT_EQ(results.nDone, items.size());
    EXPECT_TRUE(results.failures.isEmpty());
    for (const ImportItem& item : items)
        EXPECT_EQ(ReadTestFile(item.strTarget), ReadTestFile(item.strSource))
            << item.strSource.toStdString();
    EXPECT_EQ(HiddenFiles(strGroup), QStringList());
}

// A project folder that fills up during a batch import (the sources on the same file system, so
// that the kernel does the copying): the sounds that fit arrive whole, each one that does not is
// named with the system's reason, an old sound it would have replaced stays, and nothing is left
// beside them.
TEST_F(SoundToolsTest, ImportIntoAFullFolderNamesEverySoundThatDidNotFit) {
    const QString strDisk = Path(QStringLiteral("disk"));
    ASSERT_TRUE(QDir().mkpath(strDisk));
    // Mounting needs rights that not every test machine grants, so the test is skipped there
    // instead of failing.
    if (!MountTmpfs(strDisk, "768k"))
        GTEST_SKIP();
    // Made only after the mount has worked. It goes at the end of the test, before the fixture
    // deletes the folder in which the disk is mounted.
    const CMountGuard unmount(strDisk);
    const QString strGroup = strDisk + QStringLiteral("/Book");
    const QByteArray old = PatternMp3(4, 7);
    ASSERT_TRUE(WriteTestFile(strGroup + QStringLiteral("/00007.mp3"), old));
    QList<ImportItem> items;
    for (int nOid = 1; nOid <= 8; ++nOid) {
        const QString strSource = strDisk + QStringLiteral("/in/%1.mp3").arg(nOid);
        // 61,440 / 208 gives 295 frames, or 61,360 bytes. The eight sources take some 480 KiB of
        // the 768, which leaves room for about four copies, so some of the sounds fit and some
        // cannot.
        ASSERT_TRUE(WriteTestFile(strSource, PatternMp3(60 * 1024 / 208, nOid)));
        items.append({strSource, strGroup + QStringLiteral("/0000%1.mp3").arg(nOid)});
    }
    CRecordedProgress progress;
    const SoundResults results = RunBatchImport(items, false, progress);
    // How many sounds fit depends on what the file system needs for itself, so the test asks for
    // at least one of each outcome and for a sum of eight instead of fixed counts.
    ASSERT_GT(results.nDone, 0);
    ASSERT_FALSE(results.failures.isEmpty());
    EXPECT_EQ(results.nDone + results.failures.size(), items.size());
    QStringList failed;
    for (const SoundFailure& failure : results.failures) {
        failed.append(failure.strSound);
        // The text is taken from strerror because it can differ with the system's language.
        EXPECT_TRUE(failure.strReason.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))))
            << failure.strReason.toStdString();
    }
    for (const ImportItem& item : items) {
        const QByteArray now = ReadTestFile(item.strTarget);
        // Where a copy failed, 00007.mp3 must still hold its old sound, and the other targets must
        // read as empty: a partly written sound would be caught here.
        if (failed.contains(item.strSource))
            EXPECT_TRUE(item.strTarget.endsWith(QStringLiteral("00007.mp3")) ? now == old
                                                                             : now.isEmpty())
                << item.strTarget.toStdString();
        else
            EXPECT_EQ(now, ReadTestFile(item.strSource)) << item.strTarget.toStdString();
    }
    EXPECT_EQ(HiddenFiles(strGroup + u'/'), QStringList());
    EXPECT_TRUE(progress.m_log.last().contains(QStringLiteral("sounds failed")))
        << progress.m_log.last().toStdString();
}

TEST_F(SoundToolsTest, AKilledNormaliserNeverLosesASound) {
    // The normaliser removes the file it was given and dies, as mp3gain killed between its unlink
    // and its rename would; or it fails without touching anything. The sound is never missing: it
    // stays as it was, or an import takes the new sound without normalising, and the operation
    // says so.
    const QString strBin = Path(QStringLiteral("bin"));
    const QString strGroup = Path(QStringLiteral("Book/"));
    const QString strSource = MakeMp3(QStringLiteral("in/5.mp3"));
    const QString strTarget = strGroup + QStringLiteral("00005.mp3");
    const QByteArray old = PatternBytes(3000, 5);
    // The first script deletes its file and then kills its own shell, so there is neither a result
    // nor an exit code of its own. The second fails in the ordinary way and leaves the file alone.
    for (const char* pBody : {"rm -f \"$f\"; kill -9 $$", "exit 1"}) {
        SCOPED_TRACE(pBody);
        WriteFakeTool(strBin, QStringLiteral("mp3gain"), pBody);
        // The rest of the path is kept, because the script needs rm and the conversion needs the
        // real lame.
        CPathFirst path(strBin);
        for (int nOperation = 0; nOperation < 3; ++nOperation) {
            SCOPED_TRACE(nOperation);
            // The first two operations replace the target, so the old sound is written again
            // before each one.
            ASSERT_TRUE(WriteTestFile(strTarget, old));
            CRecordedProgress progress;
            SoundResults results;
            if (nOperation == 0) {
                results = RunBatchImport({{strSource, strTarget}}, true, progress);
            } else if (nOperation == 1) {
                const Result added = ImportOneSound(strSource, strTarget, true, true, progress);
                EXPECT_FALSE(added);
                EXPECT_FALSE(progress.m_log.last().contains(QStringLiteral("successfully")));
                // A single import returns one Result and no list. It is turned into a failure
                // entry here, so that the checks below hold for all three operations.
                results.failures.append({strTarget, added.strError});
            } else {
                // The old sound cannot be encoded: it is never normalised in place either.
                results =
                    ConvertSounds({{QStringLiteral("00005"), strTarget}}, QStringLiteral("64"),
                                  QStringLiteral("32.0"), true, 2, progress);
            }
            // An import that had to do without normalising is not counted as done, although its
            // new sound is in place.
            EXPECT_EQ(results.nDone, 0);
            EXPECT_EQ(results.failures.size(), 1);
            // Both imports end with the exact bytes of the source, while the conversion leaves the
            // old sound.
            EXPECT_EQ(ReadTestFile(strTarget), nOperation == 2 ? old : ReadTestFile(strSource));
            if (nOperation != 2) {
                EXPECT_TRUE(results.failures[0].strReason.endsWith(
                    QStringLiteral("the sound was taken without normalising")));
            }
            EXPECT_EQ(HiddenFiles(strGroup), QStringList())
                << HiddenFiles(strGroup).join(u' ').toStdString();
        }
    }
}

TEST_F(SoundToolsTest, ImportNamesEachSoundItDidNotCopy) {
    const QString strGroup = Path(QStringLiteral("Book/"));
    ASSERT_TRUE(QDir().mkpath(strGroup));
    ASSERT_TRUE(WriteTestFile(Path(QStringLiteral("in/1.mp3")), PatternMp3(14, 1)));
    CRecordedProgress progress;
    // The first item works, the second has no source, and the third has a good source but a target
    // folder that does not exist. That folder is not created for it.
    const SoundResults results = RunBatchImport(
        {{Path(QStringLiteral("in/1.mp3")), strGroup + QStringLiteral("00001.mp3")},
         {Path(QStringLiteral("in/gone.mp3")), strGroup + QStringLiteral("00002.mp3")},
         {Path(QStringLiteral("in/1.mp3")), Path(QStringLiteral("no folder/00003.mp3"))}},
        false, progress);
    EXPECT_EQ(results.nDone, 1);
    ASSERT_EQ(results.failures.size(), 2);
    EXPECT_EQ(results.failures[0].strSound, Path(QStringLiteral("in/gone.mp3")));
    // Failures name the source, so in/1.mp3 is listed here although its copy to another target
    // went well. The reason has to name the folder that is at fault.
    EXPECT_EQ(results.failures[1].strSound, Path(QStringLiteral("in/1.mp3")));
    EXPECT_FALSE(results.failures[0].strReason.isEmpty());
    EXPECT_TRUE(results.failures[1].strReason.contains(QStringLiteral("no folder")))
        << results.failures[1].strReason.toStdString();
    EXPECT_TRUE(progress.m_log.last().contains(QStringLiteral("2 of 3")))
        << progress.m_log.last().toStdString();
}

TEST(DecoderReason, SaysWhatFailedWithoutTheDecodersInsides) {
    // What ffmpeg really prints for a picture handed over as an MP3.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString strPicture = dir.path() + QStringLiteral("/cover.mp3");
    // The format and the codec are given outright, because the output name ends in .mp3 and ffmpeg
    // would otherwise choose by that ending.
    CapturedOutput made = RunAndCapture(
        QStringLiteral("ffmpeg"),
        {QStringLiteral("-nostdin"), QStringLiteral("-loglevel"), QStringLiteral("error"),
         QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
         QStringLiteral("color=red:size=32x32"), QStringLiteral("-frames:v"), QStringLiteral("1"),
         QStringLiteral("-f"), QStringLiteral("image2"), QStringLiteral("-c:v"),
         QStringLiteral("png"), QStringLiteral("-y"), strPicture});
    ASSERT_EQ(made.nExitCode, 0) << made.strText.toStdString();
    // "-f mp3" makes ffmpeg read the file as an MP3. Left to itself it would look at the content,
    // recognise a picture and fail in another way, or not at all.
    const CapturedOutput decoded = RunAndCapture(
        QStringLiteral("ffmpeg"),
        {QStringLiteral("-nostdin"), QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
         QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("mp3"), QStringLiteral("-i"),
         QStringLiteral("file:") + strPicture, QStringLiteral("-f"), QStringLiteral("s16le"),
         QStringLiteral("-y"), QStringLiteral("/dev/null")});
    ASSERT_NE(decoded.nExitCode, 0);
    const QString strReason = DecoderReason(decoded.strText, strPicture);
    EXPECT_FALSE(strReason.isEmpty());
    // A reason shown to a user must hold no memory address, no "file:" prefix and no path of the
    // folder.
    for (const QString& strInside : {QStringLiteral(" @ 0x"), QStringLiteral("file:"), dir.path()})
        EXPECT_FALSE(strReason.contains(strInside)) << strReason.toStdString();
    // Of two lines of output the last one gives the reason, and its "pipe:0: " prefix is cut off.
    // The line about the frame size, with its address, is dropped.
    EXPECT_EQ(DecoderReason(QStringLiteral("[mp3 @ 0x55d606568880] Failed to read frame size: "
                                           "Could not seek to 416.\npipe:0: Invalid argument\n")),
              QStringLiteral("Invalid argument"));
}
