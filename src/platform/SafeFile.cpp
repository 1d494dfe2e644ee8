#include "platform/SafeFile.h"

#include "platform/Corvex.h"
#include "platform/FileCopy.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString SystemText(int nErrno) {
    return QString::fromLocal8Bit(std::strerror(nErrno));
}

QString CannotOpen(const QString& strPath, int nErrno) {
    return QCoreApplication::translate("FileCopy", "Cannot open %1: %2")
        .arg(strPath, SystemText(nErrno));
}

// The process's umask, read without changing it: setting it to read it back would give files
// that another thread creates meanwhile the wrong permissions.
mode_t ReadUmask() {
    if (FILE* pStatus = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned nMask = 0;
        bool bFound = false;
        while (!bFound && std::fgets(line, sizeof line, pStatus))
            bFound = std::sscanf(line, "Umask: %o", &nMask) == 1;
        std::fclose(pStatus);
        if (bFound)
            return static_cast<mode_t>(nMask);
    }
    return 022;
}

// Nothing in the programs sets the umask, so the first read holds for the whole run: a batch
// makes thousands of new files.
mode_t CurrentUmask() {
    static const mode_t nMask = ReadUmask();
    return nMask;
}

// The name of a side file for strTarget, in its folder: ".NAME.XXXXXX" and the suffix, the Xs to be
// replaced by letters. A clean-up after a crash knows a leftover by this shape.
QString SideNamePattern(const QString& strTarget, const QString& strSuffix = {}) {
    const QFileInfo target(strTarget);
    return target.absolutePath() + QStringLiteral("/.") + target.fileName() +
           QStringLiteral(".XXXXXX") + strSuffix;
}

// A folder with its links resolved, or an empty text when it cannot be resolved.
QString Resolved(const QString& strPath) {
    char* pReal = ::realpath(QFile::encodeName(strPath).constData(), nullptr);
    if (!pReal)
        return {};
    const QString strReal = QFile::decodeName(pReal);
    std::free(pReal);
    return strReal;
}

} // namespace

namespace {

// Opens pPath (relative to nDirFd) only when it is a plain file; the descriptor is still
// non-blocking. strPath names it in the texts.
int OpenPlainNonBlockingAt(int nDirFd, const char* pPath, const QString& strPath, bool bWrite,
                           struct stat* pStat, QString* pError) {
    // O_NONBLOCK lets the open of a pipe without a writer return at once; the check that follows
    // runs on what was opened, so nothing can be swapped in between.
    const int nFd =
        ::openat(nDirFd, pPath, (bWrite ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (nFd < 0) {
        if (pError)
            *pError = CannotOpen(strPath, errno);
        return -1;
    }
    const int nStat = ::fstat(nFd, pStat);
    const int nErrno = errno;
    if (nStat != 0 || !S_ISREG(pStat->st_mode)) {
        ::close(nFd);
        if (pError)
            *pError = nStat != 0 ? CannotOpen(strPath, nErrno)
                                 : QCoreApplication::translate(
                                       "FileCopy", "Cannot open %1: it is not a regular file.")
                                       .arg(strPath);
        return -1;
    }
    return nFd;
}

int OpenPlainNonBlocking(const QString& strPath, bool bWrite, struct stat* pStat, QString* pError) {
    return OpenPlainNonBlockingAt(AT_FDCWD, QFile::encodeName(strPath).constData(), strPath, bWrite,
                                  pStat, pError);
}

bool MakeBlocking(int nFd) {
    const int nFlags = ::fcntl(nFd, F_GETFL);
    return nFlags >= 0 && ::fcntl(nFd, F_SETFL, nFlags & ~O_NONBLOCK) == 0;
}

} // namespace

int OpenPlainFile(const QString& strPath, bool bWrite, QString* pError) {
    struct stat st {};
    const int nFd = OpenPlainNonBlocking(strPath, bWrite, &st, pError);
    if (nFd < 0)
        return -1;
    if (!MakeBlocking(nFd)) {
        const int nErr = errno;
        ::close(nFd);
        if (pError)
            *pError = CannotOpen(strPath, nErr);
        return -1;
    }
    return nFd;
}

int OpenPlainFileToRead(const QString& strPath, struct stat* pStat, QString* pError) {
    return OpenPlainNonBlocking(strPath, false, pStat, pError);
}

int OpenPlainFileToReadAt(int nDirFd, const char* pName, struct stat* pStat) {
    return OpenPlainNonBlockingAt(nDirFd, pName, QString(), false, pStat, nullptr);
}

long ReadPlainFile(int nFd, char* pData, long nMax) {
    for (;;) {
        const ssize_t nRead = ::read(nFd, pData, static_cast<size_t>(nMax));
        if (nRead >= 0)
            return static_cast<long>(nRead);
        if (errno == EAGAIN && MakeBlocking(nFd))
            continue;
        if (errno != EINTR)
            return -1;
    }
}

Result OpenPlainFile(QFile& file, const QString& strPath, QIODevice::OpenMode mode) {
    QString strError;
    const int nFd = OpenPlainFile(strPath, mode.testFlag(QIODevice::WriteOnly), &strError);
    if (nFd < 0)
        return Result::Fail(strError);
    if (!file.open(nFd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(nFd);
        return Result::Fail(CannotOpen(strPath, EIO));
    }
    return Result::Ok();
}

std::optional<std::uint64_t> PlainFileSize(const QString& strPath) {
    const int nFd = strPath.isEmpty() ? -1 : OpenPlainFile(strPath, false, nullptr);
    if (nFd < 0)
        return std::nullopt;
    struct stat st {};
    const bool bOk = ::fstat(nFd, &st) == 0;
    ::close(nFd);
    if (!bOk)
        return std::nullopt;
    return static_cast<std::uint64_t>(st.st_size);
}

Result CreateTemporaryBeside(const QString& strTarget, TemporaryFile* pFile,
                             const QString& strSuffix) {
    const QString strPattern = SideNamePattern(strTarget, strSuffix);
    const int nSuffix = static_cast<int>(QFile::encodeName(strSuffix).size());
    auto fail = [&](int nErrno) {
        const Result failed =
            Result::Fail(QCoreApplication::translate("FileCopy", "Cannot create %1: %2")
                             .arg(strPattern, SystemText(nErrno)));
        errno = nErrno; // for callers that show the system's reason in their own words
        return failed;
    };
    // A clean-up of leftovers may take the lock of a name just made and remove it before this
    // write has locked it: then the write starts again under a fresh name.
    for (int nTry = 0; nTry < 8; ++nTry) {
        QByteArray pattern = QFile::encodeName(strPattern);
        // mkostemps creates with O_EXCL, which never follows a link; O_NOFOLLOW says so twice.
        const int nFd = ::mkostemps(pattern.data(), nSuffix, O_CLOEXEC | O_NOFOLLOW);
        if (nFd < 0)
            return fail(errno);
        struct stat st {};
        // A file system without locks (some network ones) refuses the lock: the file is made all
        // the same, as it was before locks.
        ::flock(nFd, LOCK_EX);
        if (::fstat(nFd, &st) != 0) {
            const int nErrno = errno;
            ::close(nFd);
            ::unlink(pattern.constData());
            return fail(nErrno);
        }
        if (st.st_nlink == 0) {
            ::close(nFd);
            continue;
        }
        ::fchmod(nFd, 0666 & ~CurrentUmask());
        pFile->nFd = nFd;
        pFile->strPath = QFile::decodeName(pattern);
        return Result::Ok();
    }
    return fail(EAGAIN);
}

int CreateUnnamedFile(const QString& strFolder) {
    // The name comes through the file's /proc/self/fd link (linking the descriptor itself takes
    // a right ordinary users lack): without /proc it could never be named.
    static const bool bCanName = ::access("/proc/self/fd", X_OK) == 0;
    if (!bCanName)
        return -1;
    return ::open(QFile::encodeName(strFolder).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
}

Result NameUnnamedFile(int nFd, const QString& strTarget) {
    const QByteArray self = QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(nFd);
    const QByteArray target = QFile::encodeName(strTarget);
    auto fail = [&](int nErrno) {
        const Result failed =
            Result::Fail(QCoreApplication::translate("FileCopy", "Cannot write %1: %2")
                             .arg(strTarget, SystemText(nErrno)));
        errno = nErrno;
        return failed;
    };
    if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, target.constData(), AT_SYMLINK_FOLLOW) == 0)
        return Result::Ok();
    if (errno != EEXIST)
        return fail(errno);
    // The name is taken: the file gets a hidden name of its own beside it first, locked so that
    // a clean-up leaves it, and then replaces the old file in one rename. The name has the shape
    // of CreateTemporaryBeside's, so that a clean-up after a crash in between knows it for a
    // leftover.
    ::flock(nFd, LOCK_EX);
    const QString strPattern = SideNamePattern(strTarget);
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int nTry = 0; nTry < 8; ++nTry) {
        QString strSide = strPattern;
        for (qsizetype i = strSide.size() - 6; i < strSide.size(); ++i)
            strSide[i] = QLatin1Char(kLetters[QRandomGenerator::global()->bounded(62)]);
        const QByteArray side = QFile::encodeName(strSide);
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, side.constData(), AT_SYMLINK_FOLLOW) !=
            0) {
            if (errno == EEXIST)
                continue;
            return fail(errno);
        }
        if (::rename(side.constData(), target.constData()) == 0)
            return Result::Ok();
        const int nErrno = errno;
        ::unlink(side.constData());
        return fail(nErrno);
    }
    return fail(EEXIST);
}

namespace {

// Opens a plain file to take its lock: never a link, never waiting on a pipe. -1 otherwise.
int OpenToLock(const QByteArray& path) {
    const int nFd =
        ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (nFd < 0)
        return -1;
    struct stat st {};
    if (::fstat(nFd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(nFd);
        return -1;
    }
    return nFd;
}

bool Busy(int nFd, int nOperation) {
    while (::flock(nFd, nOperation | LOCK_NB) != 0) {
        if (errno != EINTR)
            return errno == EWOULDBLOCK;
    }
    return false;
}

} // namespace

bool IsInUse(const QString& strPath) {
    const int nFd = OpenToLock(QFile::encodeName(strPath));
    if (nFd < 0)
        return false;
    const bool bBusy = Busy(nFd, LOCK_SH);
    ::close(nFd);
    return bBusy;
}

Result RemoveUnlessInUse(const QString& strPath, bool* pInUse) {
    if (pInUse)
        *pInUse = false;
    const QByteArray path = QFile::encodeName(strPath);
    const int nFd = OpenToLock(path);
    if (nFd >= 0 && Busy(nFd, LOCK_EX)) {
        ::close(nFd);
        if (pInUse)
            *pInUse = true;
        return Result::Ok();
    }
    const int nRemoved = ::unlink(path.constData());
    const int nErrno = errno;
    if (nFd >= 0)
        ::close(nFd); // the lock goes only with the name
    if (nRemoved != 0)
        return Result::Fail(SystemText(nErrno));
    return Result::Ok();
}

bool IsSourceTheTarget(const QString& strSource, const QString& strTarget) {
    struct stat source {};
    struct stat target {};
    return ::stat(QFile::encodeName(strSource).constData(), &source) == 0 &&
           ::lstat(QFile::encodeName(strTarget).constData(), &target) == 0 &&
           source.st_dev == target.st_dev && source.st_ino == target.st_ino;
}

int LinkIntoPlace(const QString& strFrom, const QString& strTo) {
    const QByteArray from = QFile::encodeName(strFrom);
    if (::link(from.constData(), QFile::encodeName(strTo).constData()) != 0)
        return errno;
    ::unlink(from.constData());
    return 0;
}

MoveOutcome MoveIntoPlace(int nFd, const QString& strFrom, const QString& strTo, bool bReplace,
                          int* pErrno) {
    auto failed = [&](int nErrno) {
        if (pErrno)
            *pErrno = nErrno;
        return nErrno == EEXIST ? MoveOutcome::NameTaken : MoveOutcome::Failed;
    };
    if (::fsync(nFd) != 0)
        return failed(errno);
    const QByteArray from = QFile::encodeName(strFrom);
    const QByteArray to = QFile::encodeName(strTo);
    if (bReplace) {
        if (::rename(from.constData(), to.constData()) != 0)
            return failed(errno);
    } else if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(),
                           RENAME_NOREPLACE) != 0) {
        const int nErrno = errno;
        if (nErrno != EINVAL && nErrno != ENOSYS)
            return failed(nErrno);
        // A file system without RENAME_NOREPLACE: a second name never replaces an existing one.
        if (const int nLinked = LinkIntoPlace(strFrom, strTo); nLinked != 0) {
            if (nLinked == EEXIST || (nLinked != EPERM && nLinked != EOPNOTSUPP))
                return failed(nLinked);
            // Nor hard links (FAT): the last look before the rename is all there is.
            struct stat st {};
            if (::lstat(to.constData(), &st) == 0)
                return failed(EEXIST);
            if (::rename(from.constData(), to.constData()) != 0)
                return failed(errno);
        }
    }
    const int nFolder = ::open(QFile::encodeName(QFileInfo(strTo).absolutePath()).constData(),
                               O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool bFlushed = nFolder >= 0 && ::fsync(nFolder) == 0;
    const int nErrno = errno;
    if (nFolder >= 0)
        ::close(nFolder);
    if (bFlushed)
        return MoveOutcome::Moved;
    if (pErrno)
        *pErrno = nErrno;
    return MoveOutcome::MovedUnflushed;
}

LeftoverRemoval RemoveUnlockedFile(const QString& strPath, qint64 nMinAgeSeconds) {
    const QByteArray path = QFile::encodeName(strPath);
    struct stat named {};
    if (::lstat(path.constData(), &named) != 0 || !S_ISREG(named.st_mode))
        return LeftoverRemoval::NotALeftover;
    const int nFd =
        ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (nFd < 0)
        return errno == ENOENT ? LeftoverRemoval::NotALeftover : LeftoverRemoval::Failed;
    LeftoverRemoval removal = LeftoverRemoval::Removed;
    struct stat held {};
    if (::fstat(nFd, &held) != 0 || !S_ISREG(held.st_mode) || held.st_ino != named.st_ino ||
        held.st_dev != named.st_dev) {
        removal = LeftoverRemoval::NotALeftover;
    } else if (nMinAgeSeconds > 0 && held.st_mtime > ::time(nullptr) - nMinAgeSeconds) {
        removal = LeftoverRemoval::NotALeftover;
    } else if (::flock(nFd, LOCK_EX | LOCK_NB) != 0) {
        removal = errno == EWOULDBLOCK ? LeftoverRemoval::InUse : LeftoverRemoval::Failed;
    } else {
        // Removed while locked, and only if the name still means the file that was checked.
        struct stat again {};
        if (::lstat(path.constData(), &again) != 0 || again.st_ino != held.st_ino ||
            again.st_dev != held.st_dev)
            removal = LeftoverRemoval::NotALeftover;
        else if (::unlink(path.constData()) != 0)
            removal = LeftoverRemoval::Failed;
    }
    ::close(nFd);
    return removal;
}

Result ReplaceFile(const QString& strSource, const QString& strTarget) {
    struct stat source {};
    struct stat target {};
    if (::stat(QFile::encodeName(strSource).constData(), &source) == 0 &&
        ::stat(QFile::encodeName(strTarget).constData(), &target) == 0 &&
        source.st_dev == target.st_dev && source.st_ino == target.st_ino)
        return Result::Ok();
    TemporaryFile temporary;
    if (const Result created = CreateTemporaryBeside(strTarget, &temporary); !created)
        return created;
    Result result = CopyFileWithProgress(strSource, temporary.nFd, temporary.strPath);
    // Held open, and so locked, until it has the target's name: a clean-up of leftovers in
    // another run leaves it alone.
    if (result && !Corvex::RenameFileDurably(temporary.strPath, strTarget))
        result = Result::Fail(strTarget + QStringLiteral(": cannot be written"));
    if (!result)
        ::unlink(QFile::encodeName(temporary.strPath).constData());
    ::close(temporary.nFd);
    return result;
}

namespace {

// Writes all of bytes at the current position of nFd: 0, or the errno of the failure.
int WriteAll(int nFd, const QByteArray& bytes) {
    const char* pData = bytes.constData();
    qsizetype nLeft = bytes.size();
    while (nLeft > 0) {
        const ssize_t nWritten = ::write(nFd, pData, static_cast<size_t>(nLeft));
        if (nWritten < 0 && errno == EINTR)
            continue;
        if (nWritten <= 0)
            return nWritten < 0 ? errno : EIO;
        pData += nWritten;
        nLeft -= nWritten;
    }
    return 0;
}

Result CannotWrite(const QString& strPath, int nErrno) {
    return Result::Fail(QCoreApplication::translate("FileCopy", "Cannot write %1: %2")
                            .arg(strPath, SystemText(nErrno)));
}

Result WriteInPlace(const QString& strPath, const QByteArray& bytes) {
    const int nFd = ::open(QFile::encodeName(strPath).constData(),
                           O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (nFd < 0)
        return Result::Fail(CannotOpen(strPath, errno));
    int nErrno = WriteAll(nFd, bytes);
    if (::close(nFd) != 0 && nErrno == 0)
        nErrno = errno;
    return nErrno == 0 ? Result::Ok() : CannotWrite(strPath, nErrno);
}

} // namespace

Result WriteFileSafely(const QString& strPath, const QByteArray& bytes,
                       bool bInPlaceWhenFolderLocked) {
    // The file a link names is the one replaced, however many links lead to it.
    const QString strTarget = FileBehindLinks(strPath);

    TemporaryFile temporary;
    if (!CreateTemporaryBeside(strTarget, &temporary)) {
        const int nErrno = errno;
        if (bInPlaceWhenFolderLocked && nErrno == EACCES)
            return WriteInPlace(strTarget, bytes);
        // The user named the file, not the hidden name beside it.
        return CannotWrite(strTarget, nErrno);
    }
    struct stat existing {};
    if (::stat(QFile::encodeName(strTarget).constData(), &existing) == 0)
        ::fchmod(temporary.nFd, existing.st_mode & 07777);
    int nErrno = WriteAll(temporary.nFd, bytes);
    if (nErrno == 0) {
        const MoveOutcome moved =
            MoveIntoPlace(temporary.nFd, temporary.strPath, strTarget, true, &nErrno);
        // A folder that could not be flushed still holds the whole new file under its name.
        if (moved == MoveOutcome::Moved || moved == MoveOutcome::MovedUnflushed)
            nErrno = 0;
        else if (nErrno == 0)
            nErrno = EIO;
    }
    if (nErrno != 0)
        ::unlink(QFile::encodeName(temporary.strPath).constData());
    ::close(temporary.nFd);
    return nErrno == 0 ? Result::Ok() : CannotWrite(strTarget, nErrno);
}

QString FileBehindLinks(const QString& strPath) {
    QFileInfo target(strPath);
    for (int nDepth = 0; nDepth < 128 && target.isSymLink(); ++nDepth)
        target.setFile(target.symLinkTarget());
    return target.isSymLink() ? strPath : target.filePath();
}

Result CheckOutputTarget(const QString& strTarget, const QStringList& inputs) {
    struct stat target {};
    if (::stat(QFile::encodeName(strTarget).constData(), &target) != 0) {
        const int nErrno = errno;
        // A new name (or one a link names that is not there yet) takes the file as it is made.
        return nErrno == ENOENT ? Result::Ok() : CannotWrite(strTarget, nErrno);
    }
    if (S_ISDIR(target.st_mode))
        return Result::Fail(QCoreApplication::translate(
                                "FileCopy", "Cannot write %1: it is a folder, not a regular file.")
                                .arg(strTarget));
    if (S_ISCHR(target.st_mode) || S_ISBLK(target.st_mode))
        return Result::Fail(QCoreApplication::translate(
                                "FileCopy", "Cannot write %1: it is a device, not a regular file.")
                                .arg(strTarget));
    if (S_ISFIFO(target.st_mode))
        return Result::Fail(QCoreApplication::translate(
                                "FileCopy", "Cannot write %1: it is a pipe, not a regular file.")
                                .arg(strTarget));
    if (S_ISSOCK(target.st_mode))
        return Result::Fail(QCoreApplication::translate(
                                "FileCopy", "Cannot write %1: it is a socket, not a regular file.")
                                .arg(strTarget));
    if (!S_ISREG(target.st_mode))
        return Result::Fail(
            QCoreApplication::translate("FileCopy", "Cannot write %1: it is not a regular file.")
                .arg(strTarget));
    for (const QString& strInput : inputs) {
        struct stat input {};
        if (!strInput.isEmpty() && ::stat(QFile::encodeName(strInput).constData(), &input) == 0 &&
            input.st_dev == target.st_dev && input.st_ino == target.st_ino)
            return Result::Fail(
                QCoreApplication::translate(
                    "FileCopy", "Cannot write %1: it is the same file as %2, which would be lost.")
                    .arg(strTarget, strInput));
    }
    return Result::Ok();
}

std::uint64_t SpaceFreedByRemoving(const QString& strFile) {
    struct stat st {};
    if (::lstat(QFile::encodeName(strFile).constData(), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_nlink != 1 || st.st_size < 0)
        return 0;
    return static_cast<std::uint64_t>(st.st_size);
}

Result CheckFolderInsideRoot(const QString& strFolder, const QString& strRoot) {
    const QString strRealRoot = Resolved(strRoot);
    // The deepest part of the folder that exists: it decides where the rest is made.
    QString strExisting = QDir::cleanPath(QFileInfo(strFolder).absoluteFilePath());
    QString strReal = Resolved(strExisting);
    while (strReal.isEmpty() && strExisting.size() > 1) {
        strExisting = QFileInfo(strExisting).path();
        strReal = Resolved(strExisting);
    }
    const bool bInside =
        !strRealRoot.isEmpty() && !strReal.isEmpty() &&
        (strReal == strRealRoot ||
         strReal.startsWith(strRealRoot.endsWith(u'/') ? strRealRoot : strRealRoot + u'/'));
    if (bInside)
        return Result::Ok();
    return Result::Fail(QCoreApplication::translate("FileCopy", "The folder %1 leads outside %2.")
                            .arg(strFolder, strRoot));
}
