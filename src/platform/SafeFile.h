#pragma once

#include "platform/Result.h"

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include <sys/stat.h>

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
// Opens strPath for reading as OpenPlainFile does, for readers that go through ReadPlainFile: the
// descriptor stays non-blocking (a plain file's reads never wait on that), which spares two calls
// per file to those that read thousands. *pStat gets what the descriptor is.
int OpenPlainFileToRead(const QString& strPath, struct stat* pStat, QString* pError);
// The same for pName in the folder open as nDirFd: a reader of a whole folder spares the kernel
// walking the folder's path again for each of its files.
int OpenPlainFileToReadAt(int nDirFd, const char* pName, struct stat* pStat);
// read(2) on a descriptor from OpenPlainFileToRead: again when interrupted, and blocking from then
// on should a file system make a plain file's reader wait.
long ReadPlainFile(int nFd, char* pData, long nMax);

// The size of strPath when it is a plain file (opened as OpenPlainFile opens it), else nullopt.
std::optional<std::uint64_t> PlainFileSize(const QString& strPath);

// A new, empty file in strTarget's folder under a fresh hidden name (".NAME.XXXXXX" and the
// suffix, such as ".tmp", that tells what is left of an interrupted write), created
// exclusively and without following a link, with the permissions a new file of the user gets.
// It holds an exclusive lock (flock) for as long as nFd stays open, so that a clean-up of what
// interrupted writes left knows it is still being written (IsInUse): keep nFd open until
// strPath is renamed or removed, then close it. Failure: errno tells the system's reason.
struct TemporaryFile {
    int nFd = -1;
    QString strPath;
};
Result CreateTemporaryBeside(const QString& strTarget, TemporaryFile* pFile,
                             const QString& strSuffix = {});

// A new file without a name in strFolder (O_TMPFILE), with the permissions a new file of the user
// gets, for a copy that takes its name only once it is whole (NameUnnamedFile): a run that ends
// before leaves nothing behind, and no clean-up can take it for a leftover. -1 when the folder's
// file system cannot make one (or /proc, through which it is named, is missing): the caller then
// makes a named one with CreateTemporaryBeside.
int CreateUnnamedFile(const QString& strFolder);
// Gives a file from CreateUnnamedFile the name strTarget in one step: linked when the name is
// free, otherwise linked under a fresh hidden name beside it (locked, as CreateTemporaryBeside's)
// and renamed over it. The caller still closes nFd. Failure: the reason, errno the system's.
Result NameUnnamedFile(int nFd, const QString& strTarget);

// Whether a running write holds the lock of the plain file strPath (opened without following a
// link or waiting). A link, a missing file or anything else that cannot be locked is not in use.
bool IsInUse(const QString& strPath);
// Removes the name strPath (a link as a link) unless a running write holds its lock: the lock is
// taken first and kept until the name is gone, so that no write can take it up meanwhile.
// *pInUse (when given) tells a file left alone because it is in use; that is no failure.
Result RemoveUnlessInUse(const QString& strPath, bool* pInUse = nullptr);

// Whether strSource, links followed (as a copy reads it), is the very file named strTarget (the
// name itself, a link not followed): the same device and inode.
bool IsSourceTheTarget(const QString& strSource, const QString& strTarget);

// Gives the file strFrom, written through the open descriptor nFd, the name strTo: the file is
// flushed to its device first, then renamed, then the folder flushed so that the new name is on
// the device too. With bReplace a file under strTo is replaced; without, an existing strTo (even
// one that appears in the very last moment) makes it fail with NameTaken and nothing renamed
// (renameat2 with RENAME_NOREPLACE, or LinkIntoPlace where the file system lacks that).
enum class MoveOutcome {
    Moved,          // under its new name, on the device
    MovedUnflushed, // under its new name, but the folder could not be flushed: the name may not
                    // be on the device yet
    NameTaken,      // strTo exists and was not to be replaced; strFrom is untouched
    Failed,         // not renamed; strFrom is untouched
};
// *pErrno (when given) receives the system's reason of a failure or of the failed flush.
MoveOutcome MoveIntoPlace(int nFd, const QString& strFrom, const QString& strTo, bool bReplace,
                          int* pErrno = nullptr);
// The way without RENAME_NOREPLACE: a second name strTo made for strFrom (which fails on an
// existing strTo), then the name strFrom removed. 0, or the errno of the failure (EEXIST: strTo
// exists; a failed removal of strFrom leaves both names and is no failure).
int LinkIntoPlace(const QString& strFrom, const QString& strTo);
// Removes a leftover of an interrupted run: strPath only when it is a plain file (not a link)
// that no running program holds a lock on and, when nMinAgeSeconds > 0, that was last written at
// least that long ago.
enum class LeftoverRemoval { Removed, NotALeftover, InUse, Failed };
LeftoverRemoval RemoveUnlockedFile(const QString& strPath, qint64 nMinAgeSeconds = 0);

// Copies strSource over strTarget through a fresh temporary beside the target (as
// CreateTemporaryBeside makes it, so that a name nobody vouches for is neither followed nor
// reused) that is flushed to the disk and then takes the target's name in one step, the folder
// flushed after: a failed copy or a power cut leaves the old file as it was or the new one whole.
// Only a plain file is read; a source that is the target itself is done at once. The new file
// has the permissions a new file of the user gets. Failure: the reason (nothing is left beside
// the target).
Result ReplaceFile(const QString& strSource, const QString& strTarget);

// Whether strTarget may be written with what the program makes from inputs (the files it reads
// for it). Refused, with the user's text naming strTarget and why, when it is, links followed,
// the very file of one of inputs (the same device and inode: written over, that input would be
// lost), or when it exists and is no regular file (a folder, a device, a pipe, a socket), which a
// write would replace by a file. A name not taken yet is fine; so is a link to another regular
// file, which the writers here write through (FileBehindLinks). Nothing is changed.
Result CheckOutputTarget(const QString& strTarget, const QStringList& inputs);

// The file that a link at strPath names, followed link by link: the name a writer replaces so
// that the link stays a link. strPath itself when it is no link, or when its links go round.
QString FileBehindLinks(const QString& strPath);

// Writes bytes as the whole new content of strPath through a fresh temporary beside it (as
// ReplaceFile), flushed to the disk before it takes the name in one step, the folder flushed
// after; a failure leaves the old file as it was and nothing beside it. A link at strPath is
// followed to the file it names, which is the one replaced, and a file replaced keeps its
// permissions (a new one gets those of a new file of the user). bInPlaceWhenFolderLocked: when
// the folder refuses a new file (EACCES) but the file itself may be written, it is overwritten in
// place instead. Failure: the reason.
Result WriteFileSafely(const QString& strPath, const QByteArray& bytes,
                       bool bInPlaceWhenFolderLocked = false);

// The room removing strFile gives back: its size when it is a plain file with no other name, else 0
// (removing a link, or one name of several, frees nothing).
std::uint64_t SpaceFreedByRemoving(const QString& strFile);

// Whether strFolder, every link resolved, is strRoot or lies inside it. Only the part of strFolder
// that exists is resolved: what is missing is made later as plain folders. Both are paths of
// folders; strRoot must exist.
Result CheckFolderInsideRoot(const QString& strFolder, const QString& strRoot);
