#include "authoring/project/SideCopy.h"

#include "authoring/project/SoundKeeping.h"
#include "authoring/project/SoundToolsInternal.h"
#include "platform/Corvex.h"
#include "platform/Interruption.h"
#include "platform/SafeFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <unistd.h>

using namespace SoundToolsInternal;

namespace SideCopy {

namespace {

// mp3gain writes its new file under the side copy's name with "TMP" for the extension.
QString NormaliserTemporary(const QString& strSide) {
    return strSide.chopped(3) + QStringLiteral("TMP");
}

// Lets go of the companion's lock, removing it first so that it never outlives its copy.
void ReleaseSideLock(SideFile& side) {
    for (int& nRegistered : side.registered) {
        UnregisterTemporary(nRegistered);
        nRegistered = -1;
    }
    if (!side.strLock.isEmpty())
        QFile::remove(side.strLock);
    if (side.nLockFd >= 0)
        ::close(side.nLockFd);
    side.strLock.clear();
    side.nLockFd = -1;
}

// Copies the bytes of a plain file opened by OpenPlainFileToRead (closed here) into a file the
// caller made, flushed to the disk when bFlush says so. QFile::copy is not used: a batch flushes
// all its copies in one go. Empty on success, otherwise the reason.
QString CopyOpenFile(const QString& strSource, int nIn, std::int64_t nSize, int nOut, bool bFlush,
                     const QString& strFolder) {
    QString strError;
    // One buffer for every copy: a batch import copies thousands of small files.
    static thread_local std::vector<char> buffer(256 * 1024);
    const long nBuffer = static_cast<long>(buffer.size());
    std::int64_t nCopied = 0;
    // The kernel copies within a file system without the bytes passing through here. It stops at
    // the first refusal (another file system, an old kernel, an error): the copy goes on from
    // there by reading and writing, which then names any error. A call that copies nothing before
    // the file's size is reached goes on that way too: some file systems say nothing where they
    // mean "not here".
    for (;;) {
        const ssize_t nDone = ::copy_file_range(nIn, nullptr, nOut, nullptr, 1 << 30, 0);
        if (nDone < 0 && errno == EINTR)
            continue;
        if (nDone <= 0 && (nDone < 0 || nCopied < nSize))
            break;
        nCopied += nDone;
        if (nDone == 0 || nCopied >= nSize) {
            // As with a short read below: the size the file had when it was opened is its end.
            ::close(nIn);
            if (bFlush && ::fsync(nOut) != 0)
                strError = CannotWriteText(strFolder, errno);
            return strError;
        }
    }
    for (;;) {
        const long nRead = ReadPlainFile(nIn, buffer.data(), nBuffer);
        if (nRead < 0) {
            strError = QCoreApplication::translate("SoundTools", "cannot read %1: %2")
                           .arg(strSource, SystemText(errno));
            break;
        }
        if (nRead == 0)
            break;
        for (ssize_t nDone = 0; strError.isEmpty() && nDone < nRead;) {
            const ssize_t nWritten =
                ::write(nOut, buffer.data() + nDone, static_cast<size_t>(nRead - nDone));
            if (nWritten < 0 && errno == EINTR)
                continue;
            if (nWritten <= 0)
                strError = CannotWriteText(strFolder, nWritten < 0 ? errno : ENOSPC);
            else
                nDone += nWritten;
        }
        if (!strError.isEmpty())
            break;
        nCopied += nRead;
        // A short read that reaches the size the file had when it was opened is its end: the
        // read that would say so is spared.
        if (nRead < nBuffer && nCopied >= nSize)
            break;
    }
    ::close(nIn);
    if (strError.isEmpty() && bFlush && ::fsync(nOut) != 0)
        strError = CannotWriteText(strFolder, errno);
    return strError;
}

QString CopyBytes(const QString& strSource, int nOut, bool bFlush, const QString& strFolder) {
    QString strError;
    struct stat st {};
    const int nIn = OpenPlainFileToRead(strSource, &st, &strError);
    if (nIn < 0)
        return strError;
    return CopyOpenFile(strSource, nIn, st.st_size, nOut, bFlush, strFolder);
}

// An empty side copy for strTarget in its folder strFolder, held in *pSide: without a name unless a
// tool needs one (or the file system cannot make a file without one). A named one ends in ".mp3" so
// that the normaliser's own file is named after it. Empty on success, otherwise the reason.
QString CreateSide(const QString& strTarget, const QString& strFolder, SideName name,
                   SideFile* pSide) {
    if (name == SideName::NotNeeded) {
        pSide->nFd = CreateUnnamedFile(strFolder);
        if (pSide->nFd >= 0)
            return {};
    }
    TemporaryFile lock;
    if (!CreateTemporaryBeside(strTarget, &lock))
        return CannotWriteText(strFolder, errno);
    pSide->strLock = lock.strPath;
    pSide->nLockFd = lock.nFd;
    // The companion's name is this run's alone, and so is the copy's after it: O_EXCL never takes
    // or follows what else might have that name.
    const QString strPath = lock.strPath + QStringLiteral(".mp3");
    const int nFd = ::open(QFile::encodeName(strPath).constData(),
                           O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (nFd < 0) {
        const int nErrno = errno;
        ReleaseSideLock(*pSide);
        return CannotWriteText(strFolder, nErrno);
    }
    pSide->strPath = strPath;
    pSide->nFd = nFd;
    // An interrupted run takes them all with it: the companion, the copy and the normaliser's file.
    pSide->registered[0] = RegisterTemporary(strPath);
    pSide->registered[1] = RegisterTemporary(NormaliserTemporary(strPath));
    pSide->registered[2] = RegisterTemporary(lock.strPath);
    return {};
}

// CopyBeside from a source already open (by OpenPlainFileToRead; closed here), for no tool.
QString CopyOpenBeside(const QString& strSource, int nIn, std::int64_t nSize,
                       const QString& strTarget, SideFile* pSide) {
    const QString strFolder = QFileInfo(strTarget).absolutePath();
    if (QString strError = CreateSide(strTarget, strFolder, SideName::NotNeeded, pSide);
        !strError.isEmpty()) {
        ::close(nIn);
        return strError;
    }
    const QString strError = CopyOpenFile(strSource, nIn, nSize, pSide->nFd, false, strFolder);
    if (!strError.isEmpty())
        DropSide(*pSide);
    return strError;
}

// Normalises a side copy with mp3gain. mp3gain puts a new file in the copy's place, which is
// then held instead of the old one. Empty on success, otherwise the reason.
QString NormaliseSide(SideFile& side, int nOffset) {
    const CapturedOutput output = RunNormaliser(side.strPath, nOffset);
    if (!output.bStarted || output.nExitCode != 0)
        return ToolFailedText(QStringLiteral("mp3gain"), output);
    // The file under the copy's name now is the normaliser's (or the copy itself, when it found
    // nothing to change and wrote in place); the companion's lock keeps it from the clean-up.
    const int nFd = OpenPlainFile(side.strPath, false, nullptr);
    if (nFd < 0)
        return QCoreApplication::translate("SoundTools", "mp3gain could not normalise the sound");
    ::close(side.nFd);
    side.nFd = nFd;
    return {};
}

// Normalises a side copy; when the normaliser fails, the copy is dropped and doAgain puts a new
// one, without a name, in its place. Empty when normalised; otherwise doAgain's reason, or when it
// succeeded, why the sound is not normalised.
QString NormaliseOrDoAgain(SideFile& side, int nOffset, const std::function<QString()>& doAgain) {
    const QString strReason = NormaliseSide(side, nOffset);
    if (strReason.isEmpty())
        return {};
    DropSide(side);
    if (QString strAgain = doAgain(); !strAgain.isEmpty())
        return strAgain;
    return QCoreApplication::translate("SoundTools", "%1; the sound was taken without normalising")
        .arg(strReason);
}

} // namespace

int BatchPart() {
    static const int nPart = [] {
        constexpr int kLeast = 256;
        constexpr int kMost = 4096;
        struct rlimit limit {};
        if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
            return kLeast;
        return static_cast<int>(std::clamp<rlim_t>(limit.rlim_cur / 4, kLeast, kMost));
    }();
    return nPart;
}

void DropSide(SideFile& side) {
    if (!side.strPath.isEmpty()) {
        QFile::remove(side.strPath);
        QFile::remove(NormaliserTemporary(side.strPath));
    }
    if (side.nFd >= 0)
        ::close(side.nFd);
    ReleaseSideLock(side);
    side = {};
}

void KeepSide(SideFile& side) {
    if (side.nFd >= 0)
        ::close(side.nFd);
    ReleaseSideLock(side);
    side = {};
}

QString CopyBeside(const QString& strSource, const QString& strTarget, SideFile* pSide,
                   SideName name, bool bFlush) {
    const QString strFolder = QFileInfo(strTarget).absolutePath();
    if (QString strError = CreateSide(strTarget, strFolder, name, pSide); !strError.isEmpty())
        return strError;
    const QString strError = CopyBytes(strSource, pSide->nFd, bFlush, strFolder);
    if (!strError.isEmpty())
        DropSide(*pSide);
    return strError;
}

QString CopyOpenUnlessSame(const QString& strSource, int nIn, const struct stat& source,
                           const QString& strTarget, SideFile* pSide, bool* pInPlace) {
    struct stat target {};
    if (::stat(QFile::encodeName(strTarget).constData(), &target) == 0 &&
        source.st_dev == target.st_dev && source.st_ino == target.st_ino) {
        ::close(nIn);
        *pInPlace = true;
        return {};
    }
    *pInPlace = false;
    return CopyOpenBeside(strSource, nIn, source.st_size, strTarget, pSide);
}

QString NormaliseSideOrCopyAgain(SideFile& side, int nOffset, const QString& strSource,
                                 const QString& strTarget) {
    return NormaliseOrDoAgain(side, nOffset, [&] {
        return CopyBeside(strSource, strTarget, &side, SideName::NotNeeded);
    });
}

QString MakeBeside(const ImportItem& item, const SoundEncoding& encoding, SideFile* pSide,
                   SideName name, const SoundMakingProgress& onProgress) {
    const QString strFolder = QFileInfo(item.strTarget).absolutePath();
    if (QString strError = CreateSide(item.strTarget, strFolder, name, pSide); !strError.isEmpty())
        return strError;
    const Result made = MakeSound(item, encoding, pSide->nFd, onProgress);
    if (!made) {
        // The encoder writes beside the target: a folder that filled up is why it failed.
        struct statvfs st {};
        const bool bFull =
            ::fstatvfs(pSide->nFd, &st) == 0 && (st.f_bavail == 0 || st.f_favail == 0);
        DropSide(*pSide);
        return bFull ? CannotWriteText(strFolder, ENOSPC) : made.strError;
    }
    return {};
}

QString NormaliseOrMakeAgain(SideFile& side, int nOffset, const ImportItem& item,
                             const SoundEncoding& encoding) {
    return NormaliseOrDoAgain(
        side, nOffset, [&] { return MakeBeside(item, encoding, &side, SideName::NotNeeded); });
}

Result NameSide(const SideFile& side, const QString& strTarget) {
    // The sound there until now goes to the trash first when the change is to be undoable.
    if (const Result kept = SoundKeeping::KeepBeforeReplacing(strTarget); !kept)
        return kept;
    const bool bNamed = side.strPath.isEmpty() ? bool(NameUnnamedFile(side.nFd, strTarget))
                                               : Corvex::RenameFile(side.strPath, strTarget);
    if (bNamed)
        return Result::Ok();
    const int nError = errno;
    SoundKeeping::ReturnKept(strTarget);
    return Result::Fail(
        QCoreApplication::translate("SoundTools", "the sound could not take its name: %1")
            .arg(SystemText(nError)));
}

void PlaceSides(std::vector<SideFile>& sides, const QStringList& targets, QStringList& reasons,
                qsizetype nFirst) {
    QSet<QString> folders;
    for (size_t i = 0; i < sides.size(); ++i) {
        if (sides[i].IsHeld())
            folders.insert(QFileInfo(targets[static_cast<qsizetype>(i)]).absolutePath());
    }
    for (const QString& strFolder : folders)
        Corvex::SyncFileSystem(strFolder);
    for (size_t i = 0; i < sides.size(); ++i) {
        SideFile& side = sides[i];
        if (!side.IsHeld())
            continue;
        const QString& strTarget = targets[static_cast<qsizetype>(i)];
        if (const Result named = NameSide(side, strTarget); named) {
            KeepSide(side);
        } else {
            reasons[nFirst + static_cast<qsizetype>(i)] = named.strError;
            DropSide(side);
        }
    }
    for (const QString& strFolder : folders)
        Corvex::SyncFolder(strFolder);
}

} // namespace SideCopy
