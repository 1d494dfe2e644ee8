#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

// What may be removed from a pen to free its room, and only that: the leftovers of interrupted
// installs in its book folder, and the files desktops leave on removable drives (".Trash-*",
// "._*", ".DS_Store", ".Trashes", ".Spotlight-V100", ".fseventsd", "Thumbs.db"). The pen is
// walked without following a link and without leaving its file system; what is listed is
// removed only when asked, and each item is looked at again (the same file or folder, still
// under its name) before it goes.

enum class CleanUpKind {
    InstallLeftover, // in the book folder: ".NNN.das.*", ".NNN.dcs.*.tmp", "*.tmp"
    DesktopFile,     // a desktop's trash, index or resource file, anywhere on the pen
};

struct CleanUpItem {
    QString strRelative;      // from the pen's root, as on the pen ("USER/CUSTOM/.001.das.x1Yz")
    std::uint64_t nBytes = 0; // the bytes of its files (a folder's, all through)
    bool bFolder = false;
    CleanUpKind kind = CleanUpKind::DesktopFile;
    std::uint64_t nDevice = 0; // what it was when listed, so that a file put in its place
    std::uint64_t nInode = 0;  // meanwhile is not taken for it
};

// Whether strName is one that desktops leave on removable drives (letter case aside, as FAT
// keeps it). bFolder: the entry is a folder (".Trash-1000", ".Trashes", ".Spotlight-V100",
// ".fseventsd"); the others are files.
bool IsDesktopLeftoverName(const QString& strName, bool bFolder);

// A walk of the pen at strRoot (ending with "/"): what a clean-up would remove, and the files
// outside the book folder (strBookFolder, relative, such as "USER/CUSTOM/") named like books
// (".das", ".dcs", ".dab", ".dcb"), which the pen does not see there. A leftover that an install
// still writes is not listed. Bounded: at most kMaxDepth folders deep and kMaxEntries entries.
struct PenScan {
    QList<CleanUpItem> cleanUp; // by path
    QStringList misplacedBooks; // relative paths, by path
    std::uint64_t nCleanUpBytes = 0;
};
constexpr int kMaxScanDepth = 16;
constexpr int kMaxScanEntries = 200000;
PenScan ScanPen(const QString& strRoot, const QString& strBookFolder);

// Removes the items a scan listed (and nothing else): a file or link as itself, a folder with
// everything in it, never following a link and never leaving the pen's file system. An item that
// is no longer what was listed, or a leftover an install has begun to write since, is kept.
struct CleanUpReport {
    QStringList removed; // relative paths
    QStringList kept;    // relative path: why
    QStringList failed;  // relative path: the system's reason
    std::uint64_t nFreed = 0;
};
CleanUpReport CleanUpPen(const QString& strRoot, const QList<CleanUpItem>& items);
