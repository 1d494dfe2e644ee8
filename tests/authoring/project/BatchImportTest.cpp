// A batch import: the folder scan, and the copies with the real mp3gain on short generated sounds.
#include "authoring/project/BatchImport.h"

#include "SoundToolsTestFixture.h"
#include "support/MountHelpers.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

TEST_F(SoundToolsTest, QueueTakesTheNumberedFilesInNameOrder) {
    const QString strSource = Path(QStringLiteral("in/"));
    // Two usable names, then one without a number, two with a number out of range, and a file that
    // is no sound. The number is read from the start of the name and the rest is ignored, so "0002
    // intro.mp3" is 2.
    for (const char* pName : {"1.mp3", "0002 intro.mp3", "abc.mp3", "70000.mp3", "0.mp3", "7.txt"})
        ASSERT_TRUE(WriteTestFile(strSource + QString::fromUtf8(pName), "x"));
    QDir().mkpath(strSource + QStringLiteral("5.mp3")); // a folder is not a file
    const QString strGroup = Path(QStringLiteral("Book/"));
    // An empty project folder: there is nothing to replace, so the callback below must not be
    // called.
    QDir().mkpath(strGroup);

    int nAsked = 0;
    QStringList skipped;
    const QList<ImportItem> items = QueueBatchImport(
        strSource, strGroup,
        [&](const QList<ExistingSound>&) {
            ++nAsked;
            return ExistingAnswer::ReplaceAll;
        },
        &skipped);
    // The order is that of the names as text, not of the numbers: "0002 intro.mp3" comes before
    // "1.mp3".
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].strSource,
              QDir(strSource).absoluteFilePath(QStringLiteral("0002 intro.mp3")));
    EXPECT_EQ(items[0].strTarget, strGroup + QStringLiteral("00002.mp3"));
    EXPECT_EQ(items[1].strSource, QDir(strSource).absoluteFilePath(QStringLiteral("1.mp3")));
    EXPECT_EQ(items[1].strTarget, strGroup + QStringLiteral("00001.mp3"));
    EXPECT_EQ(nAsked, 0);
    // Sorted first, so the test does not depend on the order in which the names are reported.
    // Neither 7.txt nor the folder 5.mp3 appears: only sound files that cannot be used count as
    // skipped.
    skipped.sort();
    EXPECT_EQ(skipped, QStringList({QStringLiteral("0.mp3"), QStringLiteral("70000.mp3"),
                                    QStringLiteral("abc.mp3")}));
}

// Three sources meet two existing sounds, so one run shows what each answer does to the sounds in
// question and to the one that is not.
TEST_F(SoundToolsTest, QueueAsksOnceAboutAllTheSoundsItWouldReplace) {
    const QString strSource = Path(QStringLiteral("in/"));
    ASSERT_TRUE(WriteTestFile(strSource + QStringLiteral("3 Song.MP3"), "x"));
    // The source need not be an mp3: 4.flac is number 4 and collides with the project's 00004.mp3.
    ASSERT_TRUE(WriteTestFile(strSource + QStringLiteral("4.flac"), "z"));
    // The one number with no sound in the project; it is queued even when existing sounds are to
    // be skipped.
    ASSERT_TRUE(WriteTestFile(strSource + QStringLiteral("65232.mp3"), "y"));
    const QString strGroup = Path(QStringLiteral("Book/"));
    // The extension is in capitals on purpose: the existing sound must be found all the same, and
    // be replaced under this very name.
    ASSERT_TRUE(WriteTestFile(strGroup + QStringLiteral("00003.MP3"), "old"));
    ASSERT_TRUE(WriteTestFile(strGroup + QStringLiteral("00004.mp3"), "old"));

    // One answer to the question, with the target names, the skipped sources and the cancel flag
    // it must lead to.
    struct Case {
        ExistingAnswer answer;
        QStringList targets;
        QStringList skipped;
        bool bCancelled;
    };
    const Case cases[] = {
        {ExistingAnswer::SkipExisting,
         {QStringLiteral("65232.mp3")},
         {QStringLiteral("3 Song.MP3"), QStringLiteral("4.flac")},
         false},
        // Replaced under the project's own names.
        {ExistingAnswer::ReplaceAll,
         {QStringLiteral("00003.MP3"), QStringLiteral("00004.mp3"), QStringLiteral("65232.mp3")},
         {},
         false},
        {ExistingAnswer::Cancel, {}, {}, true},
    };
    // Queueing only plans and writes nothing, so each round finds the same files and gets the same
    // question.
    for (const Case& test : cases) {
        QList<QList<ExistingSound>> questions;
        QStringList skipped;
        bool bCancelled = false;
        const QList<ImportItem> items = QueueBatchImport(
            strSource, strGroup,
            [&](const QList<ExistingSound>& sounds) {
                // The questions are collected rather than counted, so the check can look at what
                // was asked as well as how often.
                questions.append(sounds);
                return test.answer;
            },
            &skipped, nullptr, &bCancelled);
        // One question naming the project's sound, its OID and the source of each.
        ASSERT_EQ(questions.size(), 1);
        // 65232.mp3 is missing from the question because it replaces nothing.
        ASSERT_EQ(questions[0].size(), 2);
        EXPECT_EQ(questions[0][0].strSound, QStringLiteral("00003.MP3"));
        EXPECT_EQ(questions[0][0].nOid, 3);
        EXPECT_EQ(questions[0][0].strSource, QStringLiteral("3 Song.MP3"));
        EXPECT_EQ(questions[0][1].strSound, QStringLiteral("00004.mp3"));
        EXPECT_EQ(questions[0][1].strSource, QStringLiteral("4.flac"));
        QStringList targets;
        for (const ImportItem& item : items)
            targets.append(QFileInfo(item.strTarget).fileName());
        // Cancel gives an empty list, so even 65232.mp3, which was never in doubt, is not
        // imported.
        EXPECT_EQ(targets, test.targets);
        EXPECT_EQ(skipped, test.skipped);
        // An empty list can also come from a folder without sounds; the flag is what tells a
        // cancelled import from that.
        EXPECT_EQ(bCancelled, test.bCancelled);
    }
}

TEST_F(SoundToolsTest, TwoSourcesForOneNumberAreBothQueued) {
    const QString strSource = Path(QStringLiteral("in/"));
    // Leading zeros do not count, so 001.mp3 and 1.mp3 are both number 1.
    ASSERT_TRUE(WriteTestFile(strSource + QStringLiteral("001.mp3"), "a"));
    ASSERT_TRUE(WriteTestFile(strSource + QStringLiteral("1.mp3"), "b"));
    int nAsked = 0;
    const QList<ImportItem> items = QueueBatchImport(strSource, Path(QStringLiteral("Book/")),
                                                     [&](const QList<ExistingSound>&) {
                                                         ++nAsked;
                                                         return ExistingAnswer::SkipExisting;
                                                     });
    // The later one in the listing ends up as the sound; nothing was there to ask about.
    ASSERT_EQ(items.size(), 2);
    // Neither source is dropped nor renamed: the two items share one target, and the order of the
    // list decides which is written last.
    EXPECT_EQ(items[0].strTarget, items[1].strTarget);
    EXPECT_TRUE(items[1].strSource.endsWith(QStringLiteral("/1.mp3")));
    // A target that is only queued is not an existing sound; the question is about files already
    // in the project.
    EXPECT_EQ(nAsked, 0);
}

TEST_F(SoundToolsTest, BatchImportCopiesAndShowsItsTexts) {
    const QString strGroup = Path(QStringLiteral("Book/"));
    ASSERT_TRUE(WriteTestFile(Path(QStringLiteral("in/1.mp3")), PatternMp3(14, 1)));
    // Makes number 2 a replacement while number 1 is new, so both kinds go through the same run.
    ASSERT_TRUE(WriteTestFile(strGroup + QStringLiteral("00002.mp3"), "old"));
    ASSERT_TRUE(WriteTestFile(Path(QStringLiteral("in/2.mp3")), PatternMp3(9, 2)));
    QList<ImportItem> items = QueueBatchImport(Path(QStringLiteral("in/")), strGroup,
                                               AnswerAlways(ExistingAnswer::ReplaceAll));
    // A source that does not exist, put between the two good ones: the sound after it must still
    // be copied.
    items.insert(1, {Path(QStringLiteral("in/gone.mp3")), strGroup + QStringLiteral("00009.mp3")});

    CRecordedProgress progress;
    // With false the sounds are not normalised, so the copies can be compared byte for byte with
    // what was written.
    EXPECT_EQ(RunBatchImport(items, false, progress).nDone, 2);
    EXPECT_EQ(ReadTestFile(strGroup + QStringLiteral("00001.mp3")), PatternMp3(14, 1));
    EXPECT_EQ(ReadTestFile(strGroup + QStringLiteral("00002.mp3")), PatternMp3(9, 2));
    // The failed sound leaves no empty file under its target name.
    EXPECT_FALSE(QFileInfo::exists(strGroup + QStringLiteral("00009.mp3")));
    // The whole log is compared, so the order counts too. The missing sound gets no detail line
    // and no step of its own but keeps its place in the count: the next one reads 3/3, not 2/2.
    // The failures are summed up in the last line.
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
    // Hidden files are counted too, so a temporary file left behind would make this three.
    EXPECT_EQ(QDir(strGroup).entryList(QDir::Files | QDir::Hidden).size(),
              2); // no side file is left
}

TEST_F(SoundToolsTest, BatchImportNormalisesWithMp3Gain) {
    const QString strSource = MakeMp3(QStringLiteral("in/4.mp3"));
    const QString strGroup = Path(QStringLiteral("Book/B/"));
    QDir().mkpath(strGroup);
    // The project folder is empty, so no question can come up and no callback is needed.
    const QList<ImportItem> items = QueueBatchImport(Path(QStringLiteral("in/")), strGroup, {});
    ASSERT_EQ(items.size(), 1);
    CRecordedProgress progress;
    // With true each sound also goes through mp3gain, so the copy is expected to differ from its
    // source.
    EXPECT_EQ(RunBatchImport(items, true, progress).nDone, 1);
    EXPECT_TRUE(progress.m_log.contains(QStringLiteral("detail:") + strSource +
                                        QStringLiteral(" is being processed(1/1)")));
    // The tone is quieter than mp3gain's target: the gain it applies changes the bytes.
    EXPECT_NE(ReadTestFile(strGroup + QStringLiteral("00004.mp3")), ReadTestFile(strSource));
}

// A batch import copies every byte, whatever the size, from the project's own file system and
// from another one (where the kernel cannot copy for it), and leaves nothing beside the sounds.
TEST_F(SoundToolsTest, ImportCopiesEveryByteFromAnyFileSystem) {
    const QString strGroup = Path(QStringLiteral("Book/"));
    ASSERT_TRUE(QDir().mkpath(strGroup));
    // /dev/shm is normally a tmpfs and so a file system other than that of the project; whether it
    // really is one is checked next.
    QTemporaryDir other(QStringLiteral("/dev/shm/sounds-XXXXXX"));
    struct stat project {};
    struct stat shm {};
    // Different device numbers mean different file systems. The tests are chained so that stat is
    // only asked about a folder that was made; if any fails, only the copies within one file
    // system are tested.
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
            // The number runs on across both folders: 1 to 4 come from the project's file system
            // and 5 to 8 from the other one, so no two items share a target.
            const QString strSource = strFolder + QStringLiteral("/%1.mp3").arg(items.size() + 1);
            ASSERT_TRUE(WriteTestFile(strSource, PatternMp3(nFrames, nFrames)));
            // Taken before the append, so it is the same number as in the source's name.
            const int nOid = static_cast<int>(items.size()) + 1;
            items.append({strSource,
                          strGroup + QStringLiteral("%1.mp3").arg(nOid, 5, 10, QLatin1Char('0'))});
        }
    }
    // An existing sound is replaced the same way.
    ASSERT_TRUE(WriteTestFile(items[2].strTarget, "old"));
    CRecordedProgress progress;
    const SoundResults results = RunBatchImport(items, false, progress);
    // The replaced sound counts like the new ones.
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
    // The sources and the copies share this disk. Eight sources of about 60 KiB take some 480 of
    // the 768 KiB, which leaves room for about four of the eight copies.
    if (!MountTmpfs(strDisk, "768k"))
        GTEST_SKIP();
    // Goes out of scope with the test body, before the fixture cleans up the folder under the
    // mount.
    const CMountGuard unmount(strDisk);
    const QString strGroup = strDisk + QStringLiteral("/Book");
    // Four frames only, so it cannot be mistaken for the new sound number 7, which has 295.
    const QByteArray old = PatternMp3(4, 7);
    ASSERT_TRUE(WriteTestFile(strGroup + QStringLiteral("/00007.mp3"), old));
    QList<ImportItem> items;
    for (int nOid = 1; nOid <= 8; ++nOid) {
        const QString strSource = strDisk + QStringLiteral("/in/%1.mp3").arg(nOid);
        // 61440 / 208 gives 295 whole frames, or 61360 bytes.
        ASSERT_TRUE(WriteTestFile(strSource, PatternMp3(60 * 1024 / 208, nOid)));
        items.append({strSource, strGroup + QStringLiteral("/0000%1.mp3").arg(nOid)});
    }
    CRecordedProgress progress;
    const SoundResults results = RunBatchImport(items, false, progress);
    // Both outcomes must occur, or the checks below would prove nothing about the other one. The
    // exact split is left open, as it depends on how the file system counts its blocks.
    ASSERT_GT(results.nDone, 0);
    ASSERT_FALSE(results.failures.isEmpty());
    // Every item is either done or named as failed; none is lost in between.
    EXPECT_EQ(results.nDone + results.failures.size(), items.size());
    QStringList failed;
    for (const SoundFailure& failure : results.failures) {
        failed.append(failure.strSound);
        // Compared with the system's own text for ENOSPC, so the test holds in any locale.
        EXPECT_TRUE(failure.strReason.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))))
            << failure.strReason.toStdString();
    }
    for (const ImportItem& item : items) {
        // A sound that failed must leave its target as it was: the old bytes for number 7, nothing
        // for the others. A half-written copy would show up here as neither.
        const QByteArray now = ReadTestFile(item.strTarget);
        if (failed.contains(item.strSource))
            EXPECT_TRUE(item.strTarget.endsWith(QStringLiteral("00007.mp3")) ? now == old
                                                                             : now.isEmpty())
                << item.strTarget.toStdString();
        else
            EXPECT_EQ(now, ReadTestFile(item.strSource)) << item.strTarget.toStdString();
    }
    // A copy that ran out of room must take its temporary file with it, or the leftovers would go
    // on filling the disk.
    EXPECT_EQ(HiddenFiles(strGroup + u'/'), QStringList());
    EXPECT_TRUE(progress.m_log.last().contains(QStringLiteral("sounds failed")))
        << progress.m_log.last().toStdString();
}

// Two ways to fail, a source that is missing and a target folder that is missing, after one sound
// that works.
TEST_F(SoundToolsTest, ImportNamesEachSoundItDidNotCopy) {
    const QString strGroup = Path(QStringLiteral("Book/"));
    ASSERT_TRUE(QDir().mkpath(strGroup));
    ASSERT_TRUE(WriteTestFile(Path(QStringLiteral("in/1.mp3")), PatternMp3(14, 1)));
    CRecordedProgress progress;
    // The third item reuses the good source, so its failure can only come from the target: the
    // import does not create the missing folder.
    const SoundResults results = RunBatchImport(
        {{Path(QStringLiteral("in/1.mp3")), strGroup + QStringLiteral("00001.mp3")},
         {Path(QStringLiteral("in/gone.mp3")), strGroup + QStringLiteral("00002.mp3")},
         {Path(QStringLiteral("in/1.mp3")), Path(QStringLiteral("no folder/00003.mp3"))}},
        false, progress);
    EXPECT_EQ(results.nDone, 1);
    ASSERT_EQ(results.failures.size(), 2);
    // Failures come in the order of the items, and each one is named by its source, even when the
    // target was at fault.
    EXPECT_EQ(results.failures[0].strSound, Path(QStringLiteral("in/gone.mp3")));
    EXPECT_EQ(results.failures[1].strSound, Path(QStringLiteral("in/1.mp3")));
    EXPECT_FALSE(results.failures[0].strReason.isEmpty());
    // As the sound is named by its source, the reason has to say which folder is missing.
    EXPECT_TRUE(results.failures[1].strReason.contains(QStringLiteral("no folder")))
        << results.failures[1].strReason.toStdString();
    // The summary counts the failures against all the items, not only against those copied.
    EXPECT_TRUE(progress.m_log.last().contains(QStringLiteral("2 of 3")))
        << progress.m_log.last().toStdString();
}
