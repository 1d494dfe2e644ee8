#include "authoring/app/PlayerView.h"

#include "platform/Corvex.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Set in the copy of this program that runs without a usable player library beside it; its value
// is the words the reason must have.
const char* const kChildMarker = "LEXMORA_PLAYER_LIBRARY_REASON";

} // namespace

TEST(PlayerLibraryTest, WithoutAUsableLibraryNothingPlaysAndTheReasonNamesTheFile) {
    if (qEnvironmentVariableIsSet(kChildMarker))
        GTEST_SKIP() << "already inside the copy";
    struct Case {
        const char* pName;
        QByteArray library; // beside the copy; null: none
        const char* pReason;
    };
    const Case cases[] = {
        {"missing", QByteArray(), "is missing."},
        {"not a library", QByteArrayLiteral("not a library\n"), "cannot be used: "},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.pName);
        // The program looks for the library beside itself: a copy of this program in a folder
        // of its own has none.
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString strCopy = dir.filePath(QStringLiteral("app_tests"));
        ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), strCopy));
        if (!test.library.isNull())
            ASSERT_TRUE(
                WriteTestFile(dir.filePath(QStringLiteral("lexmora-player.so")), test.library));

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kChildMarker), QString::fromLatin1(test.pReason));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(strCopy, {QStringLiteral("--gtest_filter=PlayerLibraryChild.*")});
        ASSERT_TRUE(child.waitForStarted(5000));
        ASSERT_TRUE(child.waitForFinished(60000));
        const QString strOutput = QString::fromLocal8Bit(child.readAll());
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << strOutput.toStdString();
        EXPECT_EQ(child.exitCode(), 0) << strOutput.toStdString();
        EXPECT_TRUE(strOutput.contains(QStringLiteral("[  PASSED  ] 1 test")))
            << strOutput.toStdString();
        EXPECT_FALSE(strOutput.contains(QStringLiteral("[  SKIPPED ]"))) << strOutput.toStdString();
    }
}

TEST(PlayerLibraryChild, HasNoSoundOutputAndPlayingFailsWithTheReason) {
    if (!qEnvironmentVariableIsSet(kChildMarker))
        GTEST_SKIP() << "runs only inside PlayerLibraryTest, from a copy of this program";
    EXPECT_FALSE(CPlayerView::HasSoundOutput());

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString strSound = dir.filePath(QStringLiteral("sound.mp3"));
    ASSERT_TRUE(WriteTestFile(
        strSound, ReadTestFile(TestDataPath(QStringLiteral("mp3/cbr128-44k-joint.mp3")))));
    CPlayerView view(nullptr);
    QSignalSpy failed(&view, &CPlayerView::Failed);
    view.Play(strSound);
    EXPECT_FALSE(view.IsPlaying());
    ASSERT_TRUE(failed.wait(5000));
    const QString strReason = failed.constFirst().constFirst().toString();
    EXPECT_TRUE(strReason.startsWith(QStringLiteral("The sound player library ") +
                                     Corvex::GetAppFilePath() +
                                     QStringLiteral("lexmora-player.so ")))
        << strReason.toStdString();
    EXPECT_TRUE(strReason.contains(qEnvironmentVariable(kChildMarker))) << strReason.toStdString();
    EXPECT_FALSE(view.IsPlaying());
}

// A sound that is not there is never played: the bar says so, naming it, once the caller is back
// in the event loop (the window then closes the bar and shows the reason).
TEST(PlayerViewTest, ASoundThatIsNotThereFailsNamingIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString strMissing = dir.filePath(QStringLiteral("title.mp3"));
    CPlayerView view(nullptr);
    QSignalSpy failed(&view, &CPlayerView::Failed);
    view.Play(strMissing);
    EXPECT_FALSE(view.IsPlaying());
    EXPECT_EQ(view.File(), QString());
    ASSERT_TRUE(failed.wait(5000));
    EXPECT_EQ(failed.constFirst().constFirst().toString(),
              strMissing + QStringLiteral(" is not there."));
}
