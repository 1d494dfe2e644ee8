#include "PipeWatchdog.h"
#include "SafeFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <unistd.h>

TEST(SafeFile, OnlyAPlainFileOpensAndNothingWaits) {
    QTemporaryDir dir;
    const QString strPlain = dir.filePath(QStringLiteral("plain"));
    const QString strPipe = dir.filePath(QStringLiteral("pipe"));
    QFile plain(strPlain);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly) && plain.write("abc") == 3);
    plain.close();
    ASSERT_TRUE(MakePipe(strPipe));
    ASSERT_TRUE(QFile::link(strPipe, dir.filePath(QStringLiteral("link to pipe"))));
    const struct {
        const char* pName;
        bool bOpens;
    } cases[] = {{"plain", true}, {"pipe", false}, {"link to pipe", false}, {".", false}, {"missing", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        QFile file;
        Result result;
        EXPECT_FALSE(BlockedOnPipe(strPipe, [&] {
            result = OpenPlainFile(file, dir.filePath(QString::fromLatin1(c.pName)), QIODevice::ReadOnly);
        }));
        EXPECT_EQ(result.bOk, c.bOpens) << result.strError.toStdString();
        EXPECT_EQ(result.strError.isEmpty(), c.bOpens);
        if (c.bOpens) {
            EXPECT_EQ(file.readAll(), QByteArray("abc")) << "reads block as usual again";
        }
    }
}

TEST(SafeFile, ATemporaryIsAlwaysANewFileOfItsOwn) {
    QTemporaryDir dir;
    const QString strTarget = dir.filePath(QStringLiteral("001.das"));
    TemporaryFile first, second;
    ASSERT_TRUE(CreateTemporaryBeside(strTarget, &first));
    ASSERT_TRUE(CreateTemporaryBeside(strTarget, &second));
    EXPECT_NE(first.strPath, second.strPath);
    for (const TemporaryFile& file : {first, second}) {
        EXPECT_EQ(QFileInfo(file.strPath).absolutePath(), dir.path());
        EXPECT_TRUE(QFileInfo(file.strPath).fileName().startsWith(QStringLiteral(".001.das.")));
        EXPECT_EQ(QFileInfo(file.strPath).size(), 0);
        ::close(file.nFd);
    }
    TemporaryFile none;
    EXPECT_FALSE(CreateTemporaryBeside(dir.filePath(QStringLiteral("no/001.das")), &none));
    EXPECT_EQ(none.nFd, -1);
}

TEST(SafeFile, AFolderMustStayInsideItsRoot) {
    QTemporaryDir dir;
    const QString strRoot = dir.filePath(QStringLiteral("pen"));
    const QString strOutside = dir.filePath(QStringLiteral("outside"));
    ASSERT_TRUE(QDir().mkpath(strRoot + QStringLiteral("/inner/CUSTOM")) && QDir().mkpath(strOutside) &&
                QDir().mkpath(strRoot + QStringLiteral("2")));
    ASSERT_TRUE(QFile::link(strOutside, strRoot + QStringLiteral("/away")));
    ASSERT_TRUE(QFile::link(strRoot + QStringLiteral("/inner"), strRoot + QStringLiteral("/USER")));
    ASSERT_TRUE(QFile::link(QStringLiteral("../outside"), strRoot + QStringLiteral("/up")));
    const struct {
        const char* pFolder;
        bool bInside;
    } cases[] = {
        {"/", true},           {"/inner/CUSTOM/", true}, {"/USER/CUSTOM/", true}, {"/USER/NEW/MORE/", true},
        {"/away/", false},     {"/away/NEW/", false},    {"/up/CUSTOM/", false},  {"/../outside/", false},
        {"/../pen2/", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pFolder);
        const Result result = CheckFolderInsideRoot(strRoot + QLatin1String(c.pFolder), strRoot + u'/');
        EXPECT_EQ(result.bOk, c.bInside) << result.strError.toStdString();
    }
}
