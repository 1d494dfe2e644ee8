#include "authoring/audio/TakeRecorder.h"
#include "platform/Corvex.h"

#include <QFileInfo>

#include <gtest/gtest.h>

// Two recorders at once (two windows, or the window and lexmora-cli record) must never write,
// encode or remove each other's take.
TEST(TakeRecorderTest, EveryTakeHasAFreshFileOfItsOwnInThePrivateTemporaryFolder) {
    CTakeRecorder first;
    CTakeRecorder second;
    first.StartTake();
    second.StartTake();
    const QString strFirst = first.m_strTempFile;
    const QString strSecond = second.m_strTempFile;
    EXPECT_NE(strFirst.toStdString(), strSecond.toStdString());
    for (const QString& strTake : {strFirst, strSecond}) {
        EXPECT_EQ(QFileInfo(strTake).absolutePath() + u'/', Corvex::GetAppTempPath())
            << strTake.toStdString();
        EXPECT_TRUE(QFileInfo(strTake).isFile()) << strTake.toStdString();
    }

    // Dropping one take leaves the other where it is.
    second.AbandonTake();
    EXPECT_FALSE(QFileInfo::exists(strSecond));
    EXPECT_TRUE(QFileInfo(strFirst).isFile());
    first.CloseOutputFile();
    EXPECT_GE(QFileInfo(strFirst).size(), CSoundFile::kHeaderBytes)
        << "the take's WAVE header was written";
    first.DiscardTake();
    EXPECT_FALSE(QFileInfo::exists(strFirst));
}
