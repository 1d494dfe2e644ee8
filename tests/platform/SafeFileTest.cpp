/*
 * Exercises file handling under names that may be pipes, links or already taken. New content goes
 * first into a file with a temporary name, or with no name at all, and then takes the target's
 * name in one step, so the old file stays whole until then. The functions that create such files
 * hand back an open descriptor that the caller has to close, and it must stay open until the file
 * has its name if it has none yet. Many tests list the folder with hidden entries to show that
 * nothing is left beside the target.
 */
#include "platform/SafeFile.h"
#include "support/PipeWatchdog.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>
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
    // The names double as file names in the folder; "." is the folder itself.
    const struct {
        const char* pName;
        bool bOpens;
    } cases[] = {{"plain", true},
                 {"pipe", false},
                 {"link to pipe", false},
                 {".", false},
                 {"missing", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        QFile file;
        Result result;
        // The link leads to the same pipe, so one watched path covers both cases. The cases that
        // never touch the pipe simply run through.
        EXPECT_FALSE(BlockedOnPipe(strPipe, [&] {
            result = OpenPlainFile(file, dir.filePath(QString::fromLatin1(c.pName)),
                                   QIODevice::ReadOnly);
        }));
        EXPECT_EQ(result.bOk, c.bOpens) << result.strError.toStdString();
        // The error text is filled exactly when the open failed.
        EXPECT_EQ(result.strError.isEmpty(), c.bOpens);
        if (c.bOpens) {
            EXPECT_EQ(file.readAll(), QByteArray("abc")) << "reads block as usual again";
        }
    }
}

// The temporary lies in the target's folder, because a rename or a hard link works only within one
// file system. Its name is a dot, the target's name, a dot and a part that differs between calls.
TEST(SafeFile, ATemporaryIsAlwaysANewFileOfItsOwn) {
    QTemporaryDir dir;
    const QString strTarget = dir.filePath(QStringLiteral("001.das"));
    TemporaryFile first, second;
    ASSERT_TRUE(CreateTemporaryBeside(strTarget, &first));
    ASSERT_TRUE(CreateTemporaryBeside(strTarget, &second));
    EXPECT_NE(first.strPath, second.strPath);
    // The list holds copies of both structs, but a copied descriptor number is still the same
    // descriptor, so closing it here closes it for first and second too.
    for (const TemporaryFile& file : {first, second}) {
        EXPECT_EQ(QFileInfo(file.strPath).absolutePath(), dir.path());
        EXPECT_TRUE(QFileInfo(file.strPath).fileName().startsWith(QStringLiteral(".001.das.")));
        EXPECT_EQ(QFileInfo(file.strPath).size(), 0);
        ::close(file.nFd);
    }
    TemporaryFile none;
    EXPECT_FALSE(CreateTemporaryBeside(dir.filePath(QStringLiteral("no/001.das")), &none));
    // A failed creation leaves -1, so the caller has nothing to close.
    EXPECT_EQ(none.nFd, -1);

    // A new file of the user's, with the permissions the umask leaves (it becomes the sound; the
    // programs never change their umask).
    const mode_t nMask = ::umask(0);
    ::umask(nMask);
    TemporaryFile made;
    ASSERT_TRUE(CreateTemporaryBeside(strTarget, &made, QStringLiteral(".tmp")));
    struct stat st {};
    ASSERT_EQ(::fstat(made.nFd, &st), 0);
    // 07777 cuts off the file type bits. With a umask of 022 this expects 0644.
    EXPECT_EQ(st.st_mode & 07777, 0666 & ~nMask);
    EXPECT_TRUE(made.strPath.endsWith(QStringLiteral(".tmp")));
    ::close(made.nFd);
}

TEST(SafeFile, AFolderMustStayInsideItsRoot) {
    QTemporaryDir dir;
    // The root is pen. Beside it lie outside and pen2, whose path begins with the same letters as
    // the root without being inside it.
    const QString strRoot = dir.filePath(QStringLiteral("pen"));
    const QString strOutside = dir.filePath(QStringLiteral("outside"));
    ASSERT_TRUE(QDir().mkpath(strRoot + QStringLiteral("/inner/CUSTOM")) &&
                QDir().mkpath(strOutside) && QDir().mkpath(strRoot + QStringLiteral("2")));
    ASSERT_TRUE(QFile::link(strOutside, strRoot + QStringLiteral("/away")));
    // This link stays within the root, so folders reached through it are allowed.
    ASSERT_TRUE(QFile::link(strRoot + QStringLiteral("/inner"), strRoot + QStringLiteral("/USER")));
    // A relative link is resolved from the folder that holds it, so ../outside leaves pen and ends
    // at the same folder as the link away.
    ASSERT_TRUE(QFile::link(QStringLiteral("../outside"), strRoot + QStringLiteral("/up")));
    const struct {
        const char* pFolder;
        bool bInside;
    } cases[] = {
        {"/", true},
        {"/inner/CUSTOM/", true},
        {"/USER/CUSTOM/", true},
        {"/USER/NEW/MORE/", true},
        {"/away/", false},
        {"/away/NEW/", false},
        {"/up/CUSTOM/", false},
        {"/../outside/", false},
        {"/../pen2/", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pFolder);
        // The folder need not exist yet: /USER/NEW/MORE/ passes because the part that exists leads
        // to inner, and /away/NEW/ fails because its existing part leads out. /../pen2/ would pass
        // a plain comparison of path beginnings if the root were compared without its final slash.
        const Result result =
            CheckFolderInsideRoot(strRoot + QLatin1String(c.pFolder), strRoot + u'/');
        EXPECT_EQ(result.bOk, c.bInside) << result.strError.toStdString();
    }
}

// A running write keeps its temporary locked: a clean-up leaves it alone until it is closed.
TEST(SafeFile, ATemporaryIsInUseWhileItIsOpen) {
    QTemporaryDir dir;
    TemporaryFile temporary;
    ASSERT_TRUE(CreateTemporaryBeside(dir.filePath(QStringLiteral("001.dcs")), &temporary,
                                      QStringLiteral(".tmp")));
    EXPECT_TRUE(IsInUse(temporary.strPath));
    bool bInUse = false;
    // A file in use is not an error: the call succeeds, removes nothing and says so through
    // bInUse.
    EXPECT_TRUE(RemoveUnlessInUse(temporary.strPath, &bInUse));
    EXPECT_TRUE(bInUse);
    EXPECT_TRUE(QFile::exists(temporary.strPath));
    ::close(temporary.nFd);
    // The lock goes away with the descriptor, so a temporary left by a program that ended can be
    // cleaned up.
    EXPECT_FALSE(IsInUse(temporary.strPath));
    EXPECT_TRUE(RemoveUnlessInUse(temporary.strPath, &bInUse));
    // The flag was true from the call before, so this shows that it is written on both outcomes.
    EXPECT_FALSE(bInUse);
    EXPECT_FALSE(QFile::exists(temporary.strPath));
    // A link is removed as a link, and a missing name is a failure with its reason.
    const QString strLink = dir.filePath(QStringLiteral("link.tmp"));
    // The link points to nothing, so opening it to look for a lock cannot work; it still has to
    // count as not in use.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("nowhere")), strLink));
    EXPECT_FALSE(IsInUse(strLink));
    EXPECT_TRUE(RemoveUnlessInUse(strLink));
    // QFile::exists would follow the link and report false even if the link were still there.
    EXPECT_FALSE(QFileInfo(strLink).isSymLink());
    EXPECT_FALSE(RemoveUnlessInUse(strLink));
}

// A file without a name takes its name whole: a free name by a link, a taken one (a link there
// too, which is replaced, not followed) in one rename; nothing is left beside it either way, and
// it has the permissions a new file of the user gets.
TEST(SafeFile, AnUnnamedFileTakesItsNameInOneStep) {
    QTemporaryDir dir;
    const QString strTarget = dir.filePath(QStringLiteral("00001.mp3"));
    const QString strElsewhere = dir.filePath(QStringLiteral("elsewhere"));
    WriteTestFile(strElsewhere, "elsewhere");
    // Returns the open descriptor, which is the only hold on the file: closing it before
    // NameUnnamedFile discards the content.
    auto unnamed = [&](const QByteArray& bytes) {
        const int nFd = CreateUnnamedFile(dir.path());
        EXPECT_GE(nFd, 0) << "this file system makes files without names";
        EXPECT_EQ(::write(nFd, bytes.constData(), static_cast<size_t>(bytes.size())), bytes.size());
        return nFd;
    };
    const int nFirst = unnamed("first");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("elsewhere")})
        << "no name before it is given one";
    ASSERT_TRUE(NameUnnamedFile(nFirst, strTarget));
    ::close(nFirst);
    EXPECT_EQ(ReadTestFile(strTarget), QByteArray("first"));
    // The umask can be read only by setting it, so it is set to 0 and put back at once.
    const mode_t nMask = ::umask(0);
    ::umask(nMask);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(strTarget).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0666 & ~nMask);

    // The name is taken this time, which a hard link alone cannot replace.
    const int nSecond = unnamed("second");
    ASSERT_TRUE(NameUnnamedFile(nSecond, strTarget));
    ::close(nSecond);
    EXPECT_EQ(ReadTestFile(strTarget), QByteArray("second"));

    ASSERT_TRUE(QFile::remove(strTarget));
    // Writing through this link would change elsewhere; the checks below want the link gone and
    // that file untouched.
    ASSERT_TRUE(QFile::link(strElsewhere, strTarget));
    const int nThird = unnamed("third");
    ASSERT_TRUE(NameUnnamedFile(nThird, strTarget));
    ::close(nThird);
    EXPECT_FALSE(QFileInfo(strTarget).isSymLink());
    EXPECT_EQ(ReadTestFile(strTarget), QByteArray("third"));
    EXPECT_EQ(ReadTestFile(strElsewhere), QByteArray("elsewhere"));
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("00001.mp3"), QStringLiteral("elsewhere")}));

    // A file never named leaves nothing; a name in a missing folder fails with its reason.
    ::close(unnamed("dropped"));
    // The file was made in a folder that exists; only the name asked for lies in a missing one.
    // Closing the descriptor then drops the content.
    const int nLost = unnamed("lost");
    const Result lost = NameUnnamedFile(nLost, dir.filePath(QStringLiteral("no/00002.mp3")));
    ::close(nLost);
    EXPECT_FALSE(lost);
    EXPECT_TRUE(lost.strError.contains(QStringLiteral("no/00002.mp3")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("00001.mp3"), QStringLiteral("elsewhere")}));
}

// Moving into place replaces an existing name only when asked; both ways of refusing keep both
// files as they were.
TEST(SafeFile, MovingIntoPlaceReplacesOnlyWhenAsked) {
    QTemporaryDir dir;
    const QString strTarget = dir.filePath(QStringLiteral("001.das"));
    // Hands back a filled temporary that is still open, since MoveIntoPlace takes both the
    // descriptor and the path.
    auto written = [&](const QByteArray& bytes) {
        TemporaryFile temporary;
        EXPECT_TRUE(CreateTemporaryBeside(strTarget, &temporary));
        EXPECT_EQ(::write(temporary.nFd, bytes.constData(), static_cast<size_t>(bytes.size())),
                  bytes.size());
        return temporary;
    };
    TemporaryFile first = written("first");
    EXPECT_EQ(MoveIntoPlace(first.nFd, first.strPath, strTarget, false), MoveOutcome::Moved);
    ::close(first.nFd);
    EXPECT_FALSE(QFile::exists(first.strPath));

    TemporaryFile second = written("second");
    int nErrno = 0;
    // Being refused leaves the temporary under its own name with its descriptor open, so the same
    // file can be moved again below, this time with permission to replace.
    EXPECT_EQ(MoveIntoPlace(second.nFd, second.strPath, strTarget, false, &nErrno),
              MoveOutcome::NameTaken);
    EXPECT_EQ(nErrno, EEXIST);
    // LinkIntoPlace returns an errno value, with 0 for success, and has no way to replace a taken
    // name.
    EXPECT_EQ(LinkIntoPlace(second.strPath, strTarget), EEXIST);
    EXPECT_EQ(ReadTestFile(strTarget), QByteArray("first"));
    EXPECT_EQ(ReadTestFile(second.strPath), QByteArray("second"));
    EXPECT_EQ(MoveIntoPlace(second.nFd, second.strPath, strTarget, true), MoveOutcome::Moved);
    ::close(second.nFd);
    EXPECT_EQ(ReadTestFile(strTarget), QByteArray("second"));

    TemporaryFile third = written("third");
    const QString strNew = dir.filePath(QStringLiteral("002.das"));
    EXPECT_EQ(LinkIntoPlace(third.strPath, strNew), 0);
    ::close(third.nFd);
    EXPECT_EQ(ReadTestFile(strNew), QByteArray("third"));
    // The temporary name is gone as well, so the file does not stay behind under two names.
    EXPECT_FALSE(QFile::exists(third.strPath));
}

// A replacement reads only a plain file, lands whole under the target's name and leaves nothing
// beside it; a failed one keeps the old file.
TEST(SafeFile, ReplaceFile) {
    QTemporaryDir dir;
    const QString strSource = dir.filePath(QStringLiteral("new.mp3"));
    const QString strTarget = dir.filePath(QStringLiteral("title.mp3"));
    // 307200 bytes of pattern against a short old text: a partial copy or a mix of the two could
    // not pass.
    ASSERT_TRUE(WriteTestFile(strSource, PatternBytes(300 * 1024, 3)));
    ASSERT_TRUE(WriteTestFile(strTarget, "the old cover"));
    auto entries = [&] {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };

    EXPECT_TRUE(ReplaceFile(strSource, strTarget));
    EXPECT_EQ(ReadTestFile(strTarget), PatternBytes(300 * 1024, 3));
    EXPECT_EQ(entries(), QStringList({QStringLiteral("new.mp3"), QStringLiteral("title.mp3")}));

    // The file itself: done at once.
    EXPECT_TRUE(ReplaceFile(strTarget, strTarget));
    EXPECT_EQ(ReadTestFile(strTarget), PatternBytes(300 * 1024, 3));

    // A missing source and a pipe fail without waiting, and the old file stays.
    const QString strPipe = dir.filePath(QStringLiteral("pipe.mp3"));
    ASSERT_TRUE(MakePipe(strPipe));
    for (const QString& strFrom : {dir.filePath(QStringLiteral("missing.mp3")), strPipe}) {
        SCOPED_TRACE(strFrom.toStdString());
        Result replaced;
        // The pipe is watched for the missing source too; the call must come back by itself in
        // both cases.
        EXPECT_FALSE(BlockedOnPipe(strPipe, [&] { replaced = ReplaceFile(strFrom, strTarget); }));
        EXPECT_FALSE(replaced);
        EXPECT_FALSE(replaced.strError.isEmpty());
        EXPECT_EQ(ReadTestFile(strTarget), PatternBytes(300 * 1024, 3));
    }
    // The pipe was made by the test in the same folder, so it has to go before the listing is
    // compared.
    ASSERT_TRUE(QFile::remove(strPipe));
    EXPECT_EQ(entries(), QStringList({QStringLiteral("new.mp3"), QStringLiteral("title.mp3")}));

    // A link at the target is replaced itself: what it named stays.
    const QString strNamed = dir.filePath(QStringLiteral("named"));
    ASSERT_TRUE(WriteTestFile(strNamed, "named"));
    const QString strLink = dir.filePath(QStringLiteral("link.mp3"));
    ASSERT_TRUE(QFile::link(strNamed, strLink));
    // The opposite of WriteFileSafely, which goes through a link and replaces the file it names.
    EXPECT_TRUE(ReplaceFile(strSource, strLink));
    EXPECT_FALSE(QFileInfo(strLink).isSymLink());
    EXPECT_EQ(ReadTestFile(strNamed), QByteArray("named"));
}

// A whole new content replaces the file in one step, keeping its permissions; a link leads to
// the file replaced.
TEST(SafeFile, WriteFileSafely) {
    QTemporaryDir dir;
    const QString strFile = dir.filePath(QStringLiteral("Book.lmp"));
    ASSERT_TRUE(WriteFileSafely(strFile, "[CONFIG]\r\n"));
    EXPECT_EQ(ReadTestFile(strFile), QByteArray("[CONFIG]\r\n"));

    // Owner only, 0600, differs from what a new file gets under a usual umask, so the next write
    // has to carry the permissions over to the new file.
    ASSERT_TRUE(QFile::setPermissions(strFile, QFile::ReadOwner | QFile::WriteOwner));
    ASSERT_TRUE(WriteFileSafely(strFile, "[CONFIG]\r\nBOOKNAME=x\r\n"));
    EXPECT_EQ(ReadTestFile(strFile), QByteArray("[CONFIG]\r\nBOOKNAME=x\r\n"));
    // Qt reports the rights of the current user beside those of the owner. The user owns the file
    // here, so both pairs are set.
    EXPECT_EQ(QFile::permissions(strFile),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);

    const QString strLink = dir.filePath(QStringLiteral("link.lmp"));
    ASSERT_TRUE(QFile::link(strFile, strLink));
    ASSERT_TRUE(WriteFileSafely(strLink, "through the link"));
    EXPECT_TRUE(QFileInfo(strLink).isSymLink());
    EXPECT_EQ(ReadTestFile(strFile), QByteArray("through the link"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({QStringLiteral("Book.lmp"), QStringLiteral("link.lmp")}));
}

// A folder that takes no new file still lets a file the user may write be written in place, when
// that is asked for.
TEST(SafeFile, WriteFileSafelyInPlaceWhenTheFolderIsLocked) {
    QTemporaryDir dir;
    // Permission bits do not hold root back, so the refusal expected below would not happen.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into any folder";
    const QString strLocked = dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(strLocked));
    const QString strInLocked = strLocked + QStringLiteral("/Book.lmp");
    ASSERT_TRUE(WriteTestFile(strInLocked, "old"));
    // Read and enter only, 0500: no entry can be created or renamed in the folder, while the file
    // inside stays writable.
    ASSERT_TRUE(QFile::setPermissions(strLocked, QFile::ReadOwner | QFile::ExeOwner));
    const Result refused = WriteFileSafely(strInLocked, "new");
    EXPECT_FALSE(refused);
    EXPECT_EQ(ReadTestFile(strInLocked), QByteArray("old"));
    // Writing in place has no temporary to fall back on, so it happens only when the third
    // argument allows it.
    EXPECT_TRUE(WriteFileSafely(strInLocked, "new", true));
    EXPECT_EQ(ReadTestFile(strInLocked), QByteArray("new"));
    // The folder must be writable again, or the temporary folder could not delete the file inside
    // it at the end.
    ASSERT_TRUE(
        QFile::setPermissions(strLocked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}
