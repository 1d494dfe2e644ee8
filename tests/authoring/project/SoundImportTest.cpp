// Adding or updating one sound with the real mp3gain on short generated sounds.
#include "authoring/project/SoundImport.h"

#include "SoundToolsTestFixture.h"
#include "authoring/project/SoundToolPrograms.h"
#include "support/TestFiles.h"

#include <QFile>

#include <gtest/gtest.h>

// Normalising is off here, so the target must match the source byte for byte. The third argument
// picks the closing text: true gives "Update", false "Add".
TEST_F(SoundToolsTest, ImportOneSoundShowsItsTexts) {
    const QString strSource = Path(QStringLiteral("in.mp3"));
    ASSERT_TRUE(WriteTestFile(strSource, PatternMp3(3, 3)));
    const QString strTarget = Path(QStringLiteral("00005.mp3"));
    ASSERT_TRUE(WriteTestFile(strTarget, "old"));
    CRecordedProgress progress;
    ImportOneSound(strSource, strTarget, true, false, progress);
    EXPECT_EQ(ReadTestFile(strTarget), PatternMp3(3, 3));
    EXPECT_EQ(progress.m_log,
              QStringList({QStringLiteral("range:0"), QStringLiteral("heading:Import sound"),
                           QStringLiteral("detail:Copying") + strTarget,
                           QStringLiteral("detail:Processing") + strTarget,
                           QStringLiteral("detail:Update sound successfully!")}));
    progress.m_log.clear();
    // Source and target are the same file, so a plain remove-then-copy would destroy the sound.
    ImportOneSound(strTarget, strTarget, false, false, progress); // onto itself: kept
    EXPECT_EQ(ReadTestFile(strTarget), PatternMp3(3, 3));
    EXPECT_EQ(progress.m_log.last(), QStringLiteral("detail:Add sound successfully!"));
}

// The expected bytes are made by running RunMp3Gain with 6 on a separate copy of the source, and
// the import must give the same result.
TEST_F(SoundToolsTest, ImportOneSoundNormalisesWithOffsetSix) {
    const QString strSource = MakeMp3(QStringLiteral("in.mp3"));
    const QString strTarget = Path(QStringLiteral("00006.mp3"));
    CRecordedProgress progress;
    ImportOneSound(strSource, strTarget, false, true, progress);
    const QString strCopy = Path(QStringLiteral("copy.mp3"));
    ASSERT_TRUE(QFile::copy(strSource, strCopy));
    RunMp3Gain(strCopy, 6);
    EXPECT_EQ(ReadTestFile(strTarget), ReadTestFile(strCopy));
    // Without this check the test would also pass if neither the import nor RunMp3Gain had changed
    // anything.
    EXPECT_NE(ReadTestFile(strTarget), ReadTestFile(strSource));
}
