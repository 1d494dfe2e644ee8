#include "authoring/project/ProjectFolder.h"

#include "package/SoundFolders.h"
#include "platform/FolderEntries.h"
#include "platform/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <cstring>
#include <optional>

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whether a file name's bytes end with ".mp3" in any letter case: the name then does too, since
// these ASCII bytes stand for themselves whatever comes before them.
bool HasMp3Ending(const char* pName) {
    const std::size_t nLength = std::strlen(pName);
    return nLength >= 4 && ::strcasecmp(pName + nLength - 4, ".mp3") == 0;
}

// The group B folder's name as a listing gives it when spelt exactly.
const QByteArray& ExactGroupBName() {
    static const QByteArray name = SoundFolders::GroupBFolderName().toLatin1();
    return name;
}

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether the name is the group B folder's in any letter case; only ASCII letters fold, so that
// no other character stands for one of its letters.
bool IsGroupBName(const char* pName) {
    const QByteArray& name = ExactGroupBName();
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (AsciiLower(pName[i]) != AsciiLower(name[i]))
            return false; // a shorter name fails at its end
    }
    return pName[name.size()] == 0;
}

// The group B folder under strFolder, given the name it was found under (empty: not there yet).
QString GroupBFolderUnder(const QString& strFolder, const QString& strFound) {
    return strFolder + (strFound.isEmpty() ? SoundFolders::GroupBFolderName() : strFound) + u'/';
}

} // namespace

QStringList ProjectFolder::ListFileNames(const QString& strFolder) {
    QStringList names;
    ForEachEntry(strFolder, [&names](CDirEntry& entry) {
        if (entry.Name()[0] != '.' && entry.IsPlainFile())
            names.append(QFile::decodeName(entry.Name()));
        return true;
    });
    std::sort(names.begin(), names.end());
    return names;
}

QList<FolderEntry> ProjectFolder::ListSoundFiles(const QString& strFolder, bool bSizes) {
    return ListProjectFolder(strFolder, bSizes, nullptr);
}

QList<FolderEntry> ProjectFolder::ListProjectFolder(const QString& strFolder, bool bSizes,
                                                    QString* pGroupBFolder) {
    QList<FolderEntry> entries;
    QString strGroupB;
    bool bExactB = false;
    ForEachEntry(strFolder, [&](CDirEntry& entry) {
        const char* pName = entry.Name();
        if (pGroupBFolder && !bExactB && IsGroupBName(pName) && entry.IsDir()) {
            strGroupB = QString::fromLatin1(pName);
            bExactB = ExactGroupBName() == pName; // the exact spelling wins
            return true;
        }
        if (!HasMp3Ending(pName) || !entry.Exists() || entry.IsDir())
            return true; // a dangling link is passed over too
        const QString strName = QFile::decodeName(pName);
        if (strName.size() < 5 || strName.size() > 9)
            return true;
        FolderEntry found{strName.chopped(4), strFolder + strName, 0, !bSizes};
        if (bSizes) {
            const std::optional<std::uint64_t> size = entry.Size();
            if (!size)
                return true; // vanished since it was listed
            found.nSize = *size;
        }
        entries.append(std::move(found));
        return true;
    });
    if (pGroupBFolder)
        *pGroupBFolder = GroupBFolderUnder(strFolder, strGroupB);
    return entries;
}

std::uint64_t ProjectFolder::FileSize(const QString& strPath) {
    struct stat st {};
    if (::stat(QFile::encodeName(strPath).constData(), &st) != 0)
        return 0;
    return static_cast<std::uint64_t>(st.st_size);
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
    ForEachEntry(strFolder, [&](CDirEntry& entry) {
        if (IsGroupBName(entry.Name()) && entry.IsDir()) {
            strFound = QString::fromLatin1(entry.Name());
            return ExactGroupBName() != entry.Name(); // the exact spelling wins
        }
        return true;
    });
    return GroupBFolderUnder(strFolder, strFound);
}

QString ProjectFolder::FindFile(const QString& strFolder, const QString& strName) {
    if (QFile::exists(strFolder + strName))
        return strFolder + strName;
    QString strFound;
    ForEachEntry(strFolder, [&](CDirEntry& entry) {
        const QString strEntry = QFile::decodeName(entry.Name());
        if (strEntry.compare(strName, Qt::CaseInsensitive) == 0 && entry.Exists() &&
            !entry.IsDir()) {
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
    // Every file but folders (a dangling link or a pipe included) whose name is a leftover's, in
    // the order of their names. Only hidden names can be one, and a project folder holds
    // thousands of sounds: the others are passed over before anything else is done with them.
    QStringList names;
    ForEachEntry(strFolder, [&](CDirEntry& entry) {
        if (entry.Name()[0] != '.')
            return true;
        const QString strName = QFile::decodeName(entry.Name());
        if (LeftoverPattern().match(strName).hasMatch() && !entry.IsDir())
            names.append(strName);
        return true;
    });
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b) < 0; });
    for (const QString& strName : names) {
        const QRegularExpressionMatch match = LeftoverPattern().match(strName);
        const QString strPath = strFolder + strName;
        // A copy a tool works on by its name, and the normaliser's file beside it, belong to the
        // companion they are named after (".NAME.XXXXXX"): while a run holds that, they are its.
        // The normaliser's file also belongs to a copy held itself.
        if (!match.captured(2).isEmpty() &&
            (IsInUse(strPath.chopped(4)) ||
             (match.captured(2).compare(QStringLiteral(".TMP"), Qt::CaseInsensitive) == 0 &&
              IsInUse(strPath.chopped(3) + QStringLiteral("mp3"))))) {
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

FolderOddities FindOddities(const QString& strFolder) {
    FolderOddities oddities;
    QHash<QString, QStringList> byFolded; // ".mp3" names by their lower-case spelling
    QStringList folded;                   // in listing order
    ForEachEntry(strFolder, [&](CDirEntry& entry) {
        const char* pName = entry.Name();
        if (pName[0] == '.') {
            const QString strName = QFile::decodeName(pName);
            if (LeftoverPattern().match(strName).hasMatch() && !entry.IsDir())
                oddities.leftovers.append(strName);
            return true;
        }
        if (!HasMp3Ending(pName))
            return true;
        const QString strName = QFile::decodeName(pName);
        const QString strStem = strName.chopped(4);
        const bool bDigits =
            !strStem.isEmpty() && std::all_of(strStem.begin(), strStem.end(),
                                              [](QChar c) { return c >= u'0' && c <= u'9'; });
        if (bDigits && strStem.size() > 5) {
            if (!entry.IsDir())
                oddities.ignored.append(strName);
            return true;
        }
        if (entry.IsDir())
            return true;
        const QString strFolded = strName.toLower();
        QStringList& names = byFolded[strFolded];
        if (names.isEmpty())
            folded.append(strFolded);
        names.append(strName);
        return true;
    });
    for (const QString& strFolded : folded) {
        QStringList names = byFolded.value(strFolded);
        if (names.size() < 2)
            continue;
        std::sort(names.begin(), names.end());
        oddities.sameButCase.append(names);
    }
    std::sort(oddities.leftovers.begin(), oddities.leftovers.end());
    return oddities;
}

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
    // The program's own temporaries (".NAME.XXXXXX" and a suffix) are locked for as long as a run
    // uses them: one that no lock holds is a leftover of a run that ended, removed now. Anything
    // else there is left for a day.
    static const QRegularExpression own(
        QStringLiteral("^\\..+\\.[A-Za-z0-9]{6}(\\.[A-Za-z0-9]+)?$"));
    for (const QString& strName :
         QDir(strTempFolder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        RemoveUnlockedFile(strTempFolder + strName, own.match(strName).hasMatch() ? 0 : kDay);
}

} // namespace ProjectFolder
