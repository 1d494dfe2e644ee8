#include "ProjectFolder.h"

#include <QFile>

#include <dirent.h>
#include <sys/stat.h>

namespace {

// Calls visit(name, isDir, size) for every entry of the folder but "." and "..".
template <typename Visit> void ForEachEntry(const QString& strFolder, Visit visit) {
    const QByteArray folder = QFile::encodeName(strFolder);
    DIR* pDir = ::opendir(folder.constData());
    if (!pDir)
        return;
    const int nDirFd = ::dirfd(pDir);
    while (const dirent* pEntry = ::readdir(pDir)) {
        const char* pName = pEntry->d_name;
        if (pName[0] == '.' && (pName[1] == 0 || (pName[1] == '.' && pName[2] == 0)))
            continue;
        struct stat st{};
        if (::fstatat(nDirFd, pName, &st, 0) != 0)
            continue; // a dangling link or an entry that vanished
        if (!visit(QFile::decodeName(pName), S_ISDIR(st.st_mode), static_cast<std::uint64_t>(st.st_size)))
            break;
    }
    ::closedir(pDir);
}

} // namespace

QList<FolderEntry> ProjectFolder::ListSoundFiles(const QString& strFolder) {
    QList<FolderEntry> entries;
    ForEachEntry(strFolder, [&](const QString& strName, bool bDir, std::uint64_t nSize) {
        if (bDir || strName.size() < 5 || strName.size() > 9 ||
            !strName.endsWith(QLatin1String(".mp3"), Qt::CaseInsensitive))
            return true;
        entries.append({strName.chopped(4), strFolder + strName, nSize});
        return true;
    });
    return entries;
}

QString ProjectFolder::GroupBFolder(const QString& strFolder) {
    QString strFound;
    ForEachEntry(strFolder, [&](const QString& strName, bool bDir, std::uint64_t) {
        if (bDir && strName.compare(QLatin1String("B"), Qt::CaseInsensitive) == 0) {
            strFound = strName;
            return strName != QLatin1String("B"); // the exact spelling wins
        }
        return true;
    });
    return strFolder + (strFound.isEmpty() ? QStringLiteral("B") : strFound) + u'/';
}

QString ProjectFolder::FindFile(const QString& strFolder, const QString& strName) {
    if (QFile::exists(strFolder + strName))
        return strFolder + strName;
    QString strFound;
    ForEachEntry(strFolder, [&](const QString& strEntry, bool bDir, std::uint64_t) {
        if (!bDir && strEntry.compare(strName, Qt::CaseInsensitive) == 0) {
            strFound = strEntry;
            return false;
        }
        return true;
    });
    return strFolder + (strFound.isEmpty() ? strName : strFound);
}

QString ProjectFolder::CoverFile(const QString& strFolder) {
    return FindFile(strFolder, QStringLiteral("title.mp3"));
}
