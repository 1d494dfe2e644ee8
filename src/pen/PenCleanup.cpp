#include "pen/PenCleanup.h"

#include "pen/BookFolder.h"
#include "pen/PenList.h"
#include "platform/FolderEntries.h"
#include "platform/SafeFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

QString SystemText(int nErrno) {
    return QString::fromLocal8Bit(std::strerror(nErrno));
}

bool IsBookLikeName(const QString& strName) {
    for (const char* pSuffix : {".das", ".dcs", ".dab", ".dcb"}) {
        if (strName.endsWith(QLatin1String(pSuffix), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// The names of a folder's entries, without "." and "..". Takes nFd over.
QList<QByteArray> EntryNames(int nFd) {
    QList<QByteArray> names;
    DIR* pDir = ::fdopendir(nFd);
    if (!pDir) {
        ::close(nFd);
        return names;
    }
    while (const dirent* pEntry = ::readdir(pDir)) {
        if (std::strcmp(pEntry->d_name, ".") == 0 || std::strcmp(pEntry->d_name, "..") == 0)
            continue;
        names.append(QByteArray(pEntry->d_name));
    }
    ::closedir(pDir);
    return names;
}

struct Walk {
    PenScan scan;
    QString strRoot;
    QString strBookFolder; // relative, as on the pen
    dev_t device = 0;
    int nEntries = 0;

    bool Counted() { return ++nEntries <= kMaxScanEntries; }

    // The bytes of the files in a folder, all through (links count nothing).
    std::uint64_t FolderBytes(int nDirFd, int nDepth) {
        std::uint64_t nBytes = 0;
        const int nFd = ::dup(nDirFd);
        if (nFd < 0)
            return 0;
        for (const QByteArray& name : EntryNames(nFd)) {
            if (!Counted())
                break;
            struct stat st {};
            if (::fstatat(nDirFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            if (S_ISREG(st.st_mode)) {
                nBytes += static_cast<std::uint64_t>(st.st_size);
            } else if (S_ISDIR(st.st_mode) && st.st_dev == device && nDepth < kMaxScanDepth) {
                const int nChild = ::openat(nDirFd, name.constData(), kFolderFlags);
                if (nChild >= 0) {
                    nBytes += FolderBytes(nChild, nDepth + 1);
                    ::close(nChild);
                }
            }
        }
        return nBytes;
    }

    void Add(CleanUpKind kind, const QString& strRelative, const struct stat& st,
             std::uint64_t nBytes) {
        CleanUpItem item;
        item.kind = kind;
        item.strRelative = strRelative;
        item.bFolder = S_ISDIR(st.st_mode);
        item.nBytes = nBytes;
        item.nDevice = static_cast<std::uint64_t>(st.st_dev);
        item.nInode = static_cast<std::uint64_t>(st.st_ino);
        scan.cleanUp.append(item);
        scan.nCleanUpBytes += nBytes;
    }

    void Folder(int nDirFd, const QString& strRelative, int nDepth) {
        const bool bBookFolder = strRelative == strBookFolder;
        ForEachEntryAt(nDirFd, [&](CDirEntry& entry) {
            if (!Counted())
                return false;
            // The listing's own word on what an entry is spares looking at each book; folders,
            // and what a clean-up may take, are looked at (without following a link).
            const unsigned char nType = entry.ListedType();
            struct stat st {};
            const auto look = [&] {
                return ::fstatat(nDirFd, entry.Name(), &st, AT_SYMLINK_NOFOLLOW) == 0;
            };
            if (nType == DT_UNKNOWN && !look())
                return true;
            const bool bFolder = nType == DT_UNKNOWN ? S_ISDIR(st.st_mode) : nType == DT_DIR;
            const bool bFileOrLink = nType == DT_UNKNOWN
                                         ? S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)
                                         : nType == DT_REG || nType == DT_LNK;
            const QString strName = QFile::decodeName(entry.Name());
            const QString strPath = strRelative + strName;
            if (bBookFolder && bFileOrLink && IsInstallLeftover(strName)) {
                if (nType != DT_UNKNOWN && !look())
                    return true;
                // The copy of an install that is still running is no leftover.
                if (S_ISREG(st.st_mode) && IsInUse(strRoot + strPath))
                    return true;
                Add(CleanUpKind::InstallLeftover, strPath, st,
                    S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0);
            } else if ((bFolder || bFileOrLink) && IsDesktopLeftoverName(strName, bFolder)) {
                if (nType != DT_UNKNOWN && !look())
                    return true;
                std::uint64_t nBytes =
                    S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0;
                if (S_ISDIR(st.st_mode)) {
                    // Another file system mounted inside the pen is not the pen's.
                    if (st.st_dev != device)
                        return true;
                    const int nChild = ::openat(nDirFd, entry.Name(), kFolderFlags);
                    if (nChild < 0)
                        return true;
                    nBytes = FolderBytes(nChild, nDepth + 1);
                    ::close(nChild);
                }
                Add(CleanUpKind::DesktopFile, strPath, st, nBytes);
            } else if (bFolder) {
                if (nDepth >= kMaxScanDepth || (nType != DT_UNKNOWN && !look()) ||
                    st.st_dev != device)
                    return true;
                const int nChild = ::openat(nDirFd, entry.Name(), kFolderFlags);
                if (nChild < 0)
                    return true;
                Folder(nChild, strPath + u'/', nDepth + 1);
                ::close(nChild);
            } else if (!bBookFolder && IsBookLikeName(strName)) {
                scan.misplacedBooks.append(strPath);
            }
            return true;
        });
    }
};

// Opens the folder that holds strRelative's last part, one name at a time from the pen's root,
// never through a link and never off the pen's file system. -1 (errno set) when it cannot.
int OpenParentOnPen(int nRootFd, dev_t device, const QString& strRelative, QByteArray* pLeaf) {
    const QStringList parts = strRelative.split(u'/', Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.contains(QStringLiteral("..")) ||
        parts.contains(QStringLiteral("."))) {
        errno = EINVAL;
        return -1;
    }
    int nFd = ::dup(nRootFd);
    for (qsizetype i = 0; nFd >= 0 && i + 1 < parts.size(); ++i) {
        const int nNext = ::openat(nFd, QFile::encodeName(parts[i]).constData(), kFolderFlags);
        const int nErrno = errno;
        ::close(nFd);
        nFd = nNext;
        struct stat st {};
        if (nFd >= 0 && (::fstat(nFd, &st) != 0 || st.st_dev != device)) {
            ::close(nFd);
            nFd = -1;
            errno = EXDEV;
        } else if (nFd < 0) {
            errno = nErrno;
        }
    }
    *pLeaf = QFile::encodeName(parts.back());
    return nFd;
}

// Removes an entry of a folder, a folder with all it holds, never following a link or leaving
// the file system. 0, or the errno of the first failure.
int RemoveEntry(int nParentFd, const QByteArray& name, dev_t device) {
    struct stat st {};
    if (::fstatat(nParentFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? 0 : errno;
    if (!S_ISDIR(st.st_mode))
        return ::unlinkat(nParentFd, name.constData(), 0) == 0 ? 0 : errno;
    if (st.st_dev != device)
        return EXDEV;
    const int nFd = ::openat(nParentFd, name.constData(), kFolderFlags);
    if (nFd < 0)
        return errno;
    int nFirst = 0;
    const int nList = ::dup(nFd);
    if (nList >= 0) {
        for (const QByteArray& child : EntryNames(nList)) {
            if (const int nErr = RemoveEntry(nFd, child, device); nErr != 0 && nFirst == 0)
                nFirst = nErr;
        }
    }
    ::close(nFd);
    if (nFirst != 0)
        return nFirst;
    return ::unlinkat(nParentFd, name.constData(), AT_REMOVEDIR) == 0 ? 0 : errno;
}

QString Kept(const QString& strRelative, const QString& strWhy) {
    return strRelative + QStringLiteral(": ") + strWhy;
}

} // namespace

bool IsDesktopLeftoverName(const QString& strName, bool bFolder) {
    const auto is = [&](const char* pName) {
        return strName.compare(QLatin1String(pName), Qt::CaseInsensitive) == 0;
    };
    if (bFolder)
        return strName.startsWith(QLatin1String(".Trash-"), Qt::CaseInsensitive) ||
               is(".Trashes") || is(".Spotlight-V100") || is(".fseventsd");
    return (strName.startsWith(QLatin1String("._")) && strName.size() > 2) || is(".DS_Store") ||
           is("Thumbs.db");
}

PenScan ScanPen(const QString& strRoot, const QString& strBookFolder) {
    Walk walk;
    walk.strRoot = strRoot;
    walk.strBookFolder = strBookFolder;
    const int nRoot = ::open(QFile::encodeName(strRoot).constData(), kFolderFlags);
    if (nRoot < 0)
        return {};
    struct stat st {};
    if (::fstat(nRoot, &st) == 0) {
        walk.device = st.st_dev;
        walk.Folder(nRoot, QString(), 0);
    }
    ::close(nRoot);
    const auto byPath = [](const CleanUpItem& a, const CleanUpItem& b) {
        return a.strRelative < b.strRelative;
    };
    std::sort(walk.scan.cleanUp.begin(), walk.scan.cleanUp.end(), byPath);
    std::sort(walk.scan.misplacedBooks.begin(), walk.scan.misplacedBooks.end());
    return walk.scan;
}

CleanUpReport CleanUpPen(const QString& strRoot, const QList<CleanUpItem>& items) {
    CleanUpReport report;
    const int nRoot = ::open(QFile::encodeName(strRoot).constData(), kFolderFlags);
    struct stat rootStat {};
    if (nRoot < 0 || ::fstat(nRoot, &rootStat) != 0) {
        const QString strWhy = SystemText(errno);
        for (const CleanUpItem& item : items)
            report.failed.append(Kept(item.strRelative, strWhy));
        if (nRoot >= 0)
            ::close(nRoot);
        return report;
    }
    const dev_t device = rootStat.st_dev;
    for (const CleanUpItem& item : items) {
        QByteArray leaf;
        const int nParent = OpenParentOnPen(nRoot, device, item.strRelative, &leaf);
        if (nParent < 0) {
            report.failed.append(Kept(item.strRelative, SystemText(errno)));
            continue;
        }
        struct stat st {};
        const bool bThere = ::fstatat(nParent, leaf.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
        const QString strName = QFile::decodeName(leaf);
        const bool bSame = bThere && static_cast<std::uint64_t>(st.st_dev) == item.nDevice &&
                           static_cast<std::uint64_t>(st.st_ino) == item.nInode &&
                           S_ISDIR(st.st_mode) == item.bFolder;
        const bool bStillNamed = item.kind == CleanUpKind::InstallLeftover
                                     ? IsInstallLeftover(strName)
                                     : IsDesktopLeftoverName(strName, item.bFolder);
        if (!bThere) {
            ::close(nParent);
            continue; // gone already
        }
        if (!bSame || !bStillNamed) {
            report.kept.append(Kept(
                item.strRelative,
                QCoreApplication::translate("PenBooks", "it changed since the pen was looked at")));
            ::close(nParent);
            continue;
        }
        if (item.kind == CleanUpKind::InstallLeftover) {
            ::close(nParent);
            bool bInUse = false;
            const Result removed = RemoveUnlessInUse(strRoot + item.strRelative, &bInUse);
            if (!removed) {
                report.failed.append(Kept(item.strRelative, removed.strError));
            } else if (bInUse) {
                report.kept.append(
                    Kept(item.strRelative,
                         QCoreApplication::translate("PenBooks", "an install is writing it")));
            } else {
                report.removed.append(item.strRelative);
                report.nFreed += item.nBytes;
            }
            continue;
        }
        const int nErr = RemoveEntry(nParent, leaf, device);
        ::close(nParent);
        if (nErr != 0) {
            report.failed.append(Kept(item.strRelative, SystemText(nErr)));
            continue;
        }
        report.removed.append(item.strRelative);
        report.nFreed += item.nBytes;
    }
    if (!report.removed.isEmpty())
        ::syncfs(nRoot);
    ::close(nRoot);
    return report;
}
