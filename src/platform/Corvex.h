#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// The maker's file and path operations. Folder results always end with "/", so that a file name
// can be appended directly. Integer results follow the maker's convention: non-zero is success.
class Corvex {
public:
    static int CheckFileExist(const QString& strPath);        // a file (not a folder) is there
    static int CheckDirectoryExist(const QString& strPath);   // a folder is there
    static int CheckPathOrFileExists(const QString& strPath); // a file or a folder is there

    // One folder level; fails when it exists already or cannot be made.
    static bool CreateDirectoryW(const QString& strPath);
    static bool DeleteFileW(const QString& strPath);
    // Moves a file, replacing the target in one step when it exists.
    static bool RenameFile(const QString& strFrom, const QString& strTo);
    // The same for a finished file that replaces a user's file: its bytes reach the disk before it
    // takes the name, and the folder after, so a power cut leaves the old file or the new one,
    // never an empty one. bSyncFolder false leaves the folder to one SyncFolder after a batch.
    static bool RenameFileDurably(const QString& strFrom, const QString& strTo,
                                  bool bSyncFolder = true);
    // Flushes a folder's entries (new names, removals) to the disk.
    static bool SyncFolder(const QString& strFolder);
    // Flushes everything written to the file system that holds strPath: one flush for a batch.
    static bool SyncFileSystem(const QString& strPath);

    static QString GetAppFileName(); // full path of the running executable
    static QString GetAppFilePath(); // its folder
    // Where the program keeps what it writes beside itself (its catalogues, its icon): its own
    // folder when the user may write there, otherwise "Quorvi/" in the user's data folder
    // ($XDG_DATA_HOME, by default ~/.local/share), made when missing. An installed program's
    // folder is read-only, and holds kInstalledMarker so that root does not write there either.
    static constexpr const char* kInstalledMarker = "installed-files-are-read-only";
    static QString GetAppDataPath();
    static QString DataPathFor(const QString& strProgramFolder);
    // The user's data folder: $XDG_DATA_HOME, by default ~/.local/share (without a slash).
    static QString GetUserDataPath();
    // A private per-user folder (mode 0700) under the system temporary folder.
    static QString GetAppTempPath();

    // Bytes free for the user on the volume that holds strRoot, rounded down to whole nUnit
    // blocks (nUnit 0 or 1: exact); 0 when the volume cannot be asked.
    static std::uint64_t GetMyRemainDiskFreeSpace(const QString& strRoot, std::uint64_t nUnit = 1);

    // "1023 Byte", "1.50 KB", "3.00 MB".
    static QString GetSizeFromInt(std::uint64_t nBytes);

    // A pseudo-random integer from nMin to nMax inclusive.
    static int GetRangedRand(int nMin, int nMax);
    // Makes the random sequence repeatable (reproducible builds); nullopt returns to a random seed.
    static void SeedRandom(std::optional<std::uint32_t> nSeed);

    // Local date and time as "YYYY-MM-DD HH:MM:SS".
    static QString GetDateTimeString();
    // Fixes the text GetDateTimeString returns (reproducible builds); an empty text clears it.
    static void SetFixedDateTimeString(const QString& strText);
};
