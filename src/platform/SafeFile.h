#pragma once

#include "Result.h"

#include <QIODevice>
#include <QString>
#include <cstdint>
#include <optional>

class QFile;

// Files from places nobody vouches for (a pen, a project folder someone sent) are opened so that
// a name cannot trick the program: a pipe or a device named like a sound never blocks a reader,
// and a new file beside a target never follows or reuses whatever already has a name there.

// Opens strPath for reading (bWrite: reading and writing) only when it is a plain file, without
// waiting on a pipe or a device on the way. The descriptor (close-on-exec, reads block as usual),
// or -1 with the user's text in *pError.
int OpenPlainFile(const QString& strPath, bool bWrite, QString* pError);
// The same handed to file, which then owns the descriptor. mode is ReadOnly or ReadWrite.
Result OpenPlainFile(QFile& file, const QString& strPath, QIODevice::OpenMode mode);

// The size of strPath when it is a plain file (opened as OpenPlainFile opens it), else nullopt.
std::optional<std::uint64_t> PlainFileSize(const QString& strPath);

// A new, empty file in strTarget's folder under a fresh hidden name (".NAME.XXXXXX" and the
// suffix, such as ".tmp", that tells what is left of an interrupted write), created
// exclusively and without following a link, with the permissions a new file of the user gets.
// nFd holds an exclusive lock (flock) on it, which tells a later run's clean-up that the file is
// in use: keep nFd open until strPath is renamed or removed, then close it.
struct TemporaryFile {
    int nFd = -1;
    QString strPath;
};
Result CreateTemporaryBeside(const QString& strTarget, TemporaryFile* pFile, const QString& strSuffix = {});

// Removes a leftover of an interrupted run: strPath only when it is a plain file (not a link)
// that no running program holds a lock on and, when nMinAgeSeconds > 0, that was last written at
// least that long ago.
enum class LeftoverRemoval { Removed, NotALeftover, InUse, Failed };
LeftoverRemoval RemoveUnlockedFile(const QString& strPath, qint64 nMinAgeSeconds = 0);
// Whether a running program holds a lock on the plain file strPath.
bool IsFileLocked(const QString& strPath);

// The room removing strFile gives back: its size when it is a plain file with no other name, else 0
// (removing a link, or one name of several, frees nothing).
std::uint64_t SpaceFreedByRemoving(const QString& strFile);

// Whether strFolder, every link resolved, is strRoot or lies inside it. Only the part of strFolder
// that exists is resolved: what is missing is made later as plain folders. Both are paths of
// folders; strRoot must exist.
Result CheckFolderInsideRoot(const QString& strFolder, const QString& strRoot);
