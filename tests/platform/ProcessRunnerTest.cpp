/*
 * Runs real programs through RunAndCapture and checks the text, exit code and start flag that come
 * back, then checks which path FindTool picks. Programs get their arguments as a list, with a
 * shell only where a test starts one itself. The last test joins both halves: it puts a script in
 * the program folder, finds it and runs it.
 */
#include "platform/ProcessRunner.h"

#include "platform/Corvex.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(RunAndCapture, ArgumentsReachTheProgramUnchanged) {
    QTemporaryDir dir;
    const QString strMarker = dir.filePath(QStringLiteral("ran"));
    // Each of these would do something else if a shell ever saw it.
    const QStringList args = {
        QStringLiteral("[%s]\n"),
        QStringLiteral("my book.mp3"),
        QStringLiteral("\"quoted\" 'single'"),
        QStringLiteral("$HOME `id`"),
        QStringLiteral("--help"),
        QStringLiteral("-n"),
        QStringLiteral("x; touch ") + strMarker,
        QStringLiteral("$(touch ") + strMarker + u')',
        QStringLiteral("中文 名.mp3"),
    };
    // printf reuses its format for each further argument, so "my book.mp3" comes back as the line
    // [my book.mp3]; split at the blank it would give two lines.
    const CapturedOutput out = RunAndCapture(QStringLiteral("printf"), args);
    ASSERT_TRUE(out.bStarted);
    QString strExpected;
    for (const QString& strArg : args.mid(1))
        strExpected += u'[' + strArg + QStringLiteral("]\n");
    EXPECT_EQ(out.strText, strExpected);
    EXPECT_EQ(out.nExitCode, 0);
    // The marker appears only if a shell ran one of the touch commands.
    EXPECT_FALSE(QFile::exists(strMarker));
}

TEST(RunAndCapture, MergesBothStreamsAndRunsInTheFolder) {
    QTemporaryDir dir;
    const CapturedOutput out = RunAndCapture(
        QStringLiteral("/bin/sh"),
        {QStringLiteral("-c"), QStringLiteral("echo out; echo err >&2; pwd; exit 3")}, dir.path());
    ASSERT_TRUE(out.bStarted);
    // canonicalPath resolves links in the temporary path, since pwd reports the folder without
    // them.
    EXPECT_EQ(out.strText, QStringLiteral("out\nerr\n") + QDir(dir.path()).canonicalPath() + u'\n');
    EXPECT_EQ(out.nExitCode, 3);
}

TEST(RunAndCapture, LargeOutputIsCollectedWhole) {
    // The numbers make 1288895 bytes, far more than a Linux pipe holds by default, so the output
    // must be read while the program runs or it would block for good.
    const CapturedOutput out = RunAndCapture(
        QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("seq 1 200000")});
    ASSERT_TRUE(out.bStarted);
    EXPECT_TRUE(out.strText.startsWith(QStringLiteral("1\n2\n")));
    EXPECT_TRUE(out.strText.endsWith(QStringLiteral("\n200000\n")));
}

TEST(RunAndCapture, AProgramThatCannotStartGivesTheStartError) {
    QTemporaryDir dir;
    const struct {
        const char* pName;
        QString strProgram;
        QString strFolder;
    } cases[] = {
        {"not on PATH", QStringLiteral("no-such-tool-here"), QString()},
        {"missing path", dir.filePath(QStringLiteral("lame")), QString()},
        {"empty", QString(), QString()},
        {"missing folder", QStringLiteral("true"), dir.filePath(QStringLiteral("gone"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        const CapturedOutput out = RunAndCapture(c.strProgram, {}, c.strFolder);
        EXPECT_FALSE(out.bStarted);
        EXPECT_EQ(out.strText, QStringLiteral("Error on CreateProcess()"));
    }
}

TEST(FindTool, TheProgramFolderCopyComesFirst) {
    // The process id keeps the name from matching an installed tool.
    const QString strName = QStringLiteral("tool-%1").arg(QCoreApplication::applicationPid());
    EXPECT_EQ(FindTool(strName), strName);

    const QString strLocal = Corvex::GetAppFilePath() + strName;
    QFile file(strLocal);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\necho local\n");
    // Closing flushes the script and frees it: Linux refuses to run a file that is still open for
    // writing.
    file.close();
    EXPECT_EQ(FindTool(strName), strName) << "a file that cannot be run is no tool";
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    EXPECT_EQ(FindTool(strName), strLocal);
    EXPECT_EQ(RunAndCapture(FindTool(strName), {}).strText, QStringLiteral("local\n"));
    file.remove();
}
