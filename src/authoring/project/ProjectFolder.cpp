#include "authoring/project/ProjectFolder.h"

#include "platform/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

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

QString ProjectFolder::OidDigits(int nOid) {
    return QString::asprintf("%05d", nOid);
}

QString ProjectFolder::SoundName(int nOid) {
    return OidDigits(nOid) + QStringLiteral(".mp3");
}

QString ProjectFolder::SoundFile(const QString& strGroupFolder, int nOid) {
    return FindFile(strGroupFolder, SoundName(nOid));
}

bool ProjectFolder::MakeGroupBFolder(const QString& strFolder) {
    const QString strGroupB = GroupBFolder(strFolder);
    return QFileInfo(strGroupB).isDir() || QDir().mkdir(strGroupB);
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

namespace {

// The names of what the program writes beside a sound, the cover or a package before it takes
// its name: ".NAME.XXXXXX", a normalised copy ".NAME.XXXXXX.mp3", and the normaliser's own file
// ".NAME.XXXXXX.TMP".
const QRegularExpression& LeftoverPattern() {
    static const QRegularExpression pattern(
        QStringLiteral(
            "^\\.([0-9]{5}\\.mp3|title\\.mp3|.+\\.dab)\\.[A-Za-z0-9]{6}(\\.mp3|\\.TMP)?$"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

void RemoveLeftoversIn(const QString& strFolder, QStringList* pKept) {
    const QStringList names =
        QDir(strFolder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& strName : names) {
        const QRegularExpressionMatch match = LeftoverPattern().match(strName);
        if (!match.hasMatch())
            continue;
        const QString strPath = strFolder + strName;
        // The normaliser's file belongs to the copy it works on: while that copy is held, so is it.
        if (match.captured(2).compare(QStringLiteral(".TMP"), Qt::CaseInsensitive) == 0 &&
            IsInUse(strPath.chopped(3) + QStringLiteral("mp3"))) {
            pKept->append(strPath);
            continue;
        }
        const LeftoverRemoval removal = RemoveUnlockedFile(strPath);
        if (removal == LeftoverRemoval::InUse || removal == LeftoverRemoval::Failed)
            pKept->append(strPath);
    }
}

} // namespace

namespace ProjectFolder {

QStringList RemoveLeftovers(const QString& strFolder) {
    QStringList kept;
    RemoveLeftoversIn(strFolder, &kept);
    const QString strGroupB = GroupBFolder(strFolder);
    if (QFileInfo(strGroupB).isDir() && !QFileInfo(strGroupB.chopped(1)).isSymLink())
        RemoveLeftoversIn(strGroupB, &kept);
    return kept;
}

void RemoveOldTemporaries(const QString& strTempFolder) {
    constexpr qint64 kDay = 24 * 60 * 60;
    // Only a private folder of the user's own: when none could be made, the temporary folder is
    // the system's, shared with every other program.
    struct stat st {};
    const QString strFolder = QDir::cleanPath(strTempFolder);
    if (!QFileInfo(strFolder).fileName().startsWith(QStringLiteral("quorvi-")) ||
        ::lstat(QFile::encodeName(strFolder).constData(), &st) != 0 || !S_ISDIR(st.st_mode) ||
        st.st_uid != ::getuid() || (st.st_mode & 077) != 0)
        return;
    for (const QString& strName :
         QDir(strTempFolder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        RemoveUnlockedFile(strTempFolder + strName, kDay);
}

} // namespace ProjectFolder
