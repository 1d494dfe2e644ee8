#pragma once

// A folder's entries as the kernel lists them: names and, where the listing tells, types, without
// looking at each entry unless asked.

#include <QFile>
#include <QString>

#include <cstdint>
#include <optional>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// One entry of a folder being listed. What the listing itself says of the entry's type is
// trusted; the entry is looked at (through a link, as its users see it) only when the listing
// does not say, or when its size is asked for.
class CDirEntry {
public:
    CDirEntry(int nDirFd, const dirent& entry) : m_nDirFd(nDirFd), m_entry(entry) {}
    const char* Name() const { return m_entry.d_name; }
    // What the listing says the entry is (DT_REG, DT_DIR, DT_LNK, ... or DT_UNKNOWN), a link not
    // followed; and the folder it is listed in, for looking at it without a path.
    unsigned char ListedType() const { return m_entry.d_type; }
    int DirFd() const { return m_nDirFd; }
    // False for a dangling link or an entry that vanished.
    bool Exists() { return !NeedsStat() || Stat(); }
    bool IsPlainFile() {
        if (!NeedsStat())
            return m_entry.d_type == DT_REG;
        return Stat() && S_ISREG(m_st.st_mode);
    }
    bool IsDir() {
        if (!NeedsStat())
            return m_entry.d_type == DT_DIR;
        return Stat() && S_ISDIR(m_st.st_mode);
    }
    std::optional<std::uint64_t> Size() {
        if (!Stat())
            return std::nullopt;
        return static_cast<std::uint64_t>(m_st.st_size);
    }

private:
    bool NeedsStat() const { return m_entry.d_type == DT_UNKNOWN || m_entry.d_type == DT_LNK; }
    bool Stat() {
        if (m_nStat < 0)
            m_nStat = ::fstatat(m_nDirFd, m_entry.d_name, &m_st, 0) == 0 ? 1 : 0;
        return m_nStat == 1;
    }
    int m_nDirFd;
    const dirent& m_entry;
    struct stat m_st {};
    int m_nStat = -1;
};

// Calls visit(entry) for every entry of the folder listed through pDir but "." and "..", until
// visit returns false; closes pDir.
template <typename Visit> void ForEachListedEntry(DIR* pDir, Visit visit) {
    const int nDirFd = ::dirfd(pDir);
    while (const dirent* pEntry = ::readdir(pDir)) {
        const char* pName = pEntry->d_name;
        if (pName[0] == '.' && (pName[1] == 0 || (pName[1] == '.' && pName[2] == 0)))
            continue;
        CDirEntry entry(nDirFd, *pEntry);
        if (!visit(entry))
            break;
    }
    ::closedir(pDir);
}

// The same for the folder strFolder.
template <typename Visit> void ForEachEntry(const QString& strFolder, Visit visit) {
    if (DIR* pDir = ::opendir(QFile::encodeName(strFolder).constData()))
        ForEachListedEntry(pDir, visit);
}

// The same for a folder open as nDirFd, which stays open (the listing reads a copy of it).
template <typename Visit> void ForEachEntryAt(int nDirFd, Visit visit) {
    const int nCopy = ::fcntl(nDirFd, F_DUPFD_CLOEXEC, 0);
    if (nCopy < 0)
        return;
    DIR* pDir = ::fdopendir(nCopy);
    if (!pDir) {
        ::close(nCopy);
        return;
    }
    ::rewinddir(pDir);
    ForEachListedEntry(pDir, visit);
}
