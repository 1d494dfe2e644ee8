// The side copy every sound operation writes through, with a normaliser that fails or is killed.
#include "authoring/project/BatchImport.h"
#include "authoring/project/SoundConversion.h"
#include "authoring/project/SoundImport.h"

#include "SoundToolsTestFixture.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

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
    for (const char* pBody : {"rm -f \"$f\"; kill -9 $$", "exit 1"}) {
        SCOPED_TRACE(pBody);
        WriteFakeTool(strBin, QStringLiteral("mp3gain"), pBody);
        CPathFirst path(strBin);
        for (int nOperation = 0; nOperation < 3; ++nOperation) {
            SCOPED_TRACE(nOperation);
            ASSERT_TRUE(WriteTestFile(strTarget, old));
            CRecordedProgress progress;
            SoundResults results;
            if (nOperation == 0) {
                results = RunBatchImport({{strSource, strTarget}}, true, progress);
            } else if (nOperation == 1) {
                const Result added = ImportOneSound(strSource, strTarget, true, true, progress);
                EXPECT_FALSE(added);
                EXPECT_FALSE(progress.m_log.last().contains(QStringLiteral("successfully")));
                results.failures.append({strTarget, added.strError});
            } else {
                // The old sound cannot be encoded: it is never normalised in place either.
                results =
                    ConvertSounds({{QStringLiteral("00005"), strTarget}}, QStringLiteral("64"),
                                  QStringLiteral("32.0"), true, 2, progress);
            }
            EXPECT_EQ(results.nDone, 0);
            EXPECT_EQ(results.failures.size(), 1);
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
