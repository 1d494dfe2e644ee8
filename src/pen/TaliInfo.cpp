/*
 * Looks for pens and reads and writes the INI files on them. ScanPenRoots gathers candidate
 * folders from the mount table, the environment and the session's chosen folders, and keeps those
 * for which IdentityFile finds a usable file. GetTaliDisk stores that result, so it must run
 * before GetTaliCount and GetTaliDiskName have anything to tell. The per-pen getters go back to
 * the disk on each call, through PenSection or ModuleFile, and FindOnPen resolves the names.
 * GetModuleType knows only what an earlier GetModule or GetModuleIndex stored.
 */
#include "pen/TaliInfo.h"

#include "pen/MountTable.h"
#include "platform/FolderEntries.h"
#include "shared/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <mutex>

namespace {

const QString kPen = QStringLiteral("Pen");
const QString kModules = QStringLiteral("Modules");
const QString kDefaultModuleFile = QStringLiteral("SWITCH.DAT");

// Guards the two caches below. Disk work is done before it is taken, so a slow pen does not hold
// up a caller that only wants the stored roots.
std::mutex g_lock;
QStringList g_roots;               // the last rescan
QHash<QString, int> g_moduleTypes; // module keys and names of the last listings

// File systems that never hold a pen: the kernel's own and network shares, which can hang.
const QSet<QString> kSkippedTypes = {
    QStringLiteral("proc"),       QStringLiteral("sysfs"),       QStringLiteral("devtmpfs"),
    QStringLiteral("devpts"),     QStringLiteral("cgroup"),      QStringLiteral("cgroup2"),
    QStringLiteral("securityfs"), QStringLiteral("pstore"),      QStringLiteral("bpf"),
    QStringLiteral("debugfs"),    QStringLiteral("tracefs"),     QStringLiteral("mqueue"),
    QStringLiteral("hugetlbfs"),  QStringLiteral("configfs"),    QStringLiteral("fusectl"),
    QStringLiteral("autofs"),     QStringLiteral("binfmt_misc"), QStringLiteral("nfs"),
    QStringLiteral("nfs4"),       QStringLiteral("cifs"),        QStringLiteral("smb3"),
    QStringLiteral("fuse.sshfs"), QStringLiteral("rpc_pipefs"),  QStringLiteral("nsfs"),
    QStringLiteral("efivarfs"),   QStringLiteral("selinuxfs"),
};

// Roots are compared as plain strings and joined to relative paths without a separator, so each
// needs exactly this form: "/media/pen" becomes "/media/pen/", and "/" stays as it is.
QString WithSlash(QString strPath) {
    if (!strPath.endsWith(u'/'))
        strPath += u'/';
    return strPath;
}

// The type is tested here, before anything looks inside the mount, because the search for an
// identity file would already touch a share that hangs.
QStringList MountPoints() {
    QStringList points;
    for (const MountEntry& mount : ReadMountTable()) {
        if (!kSkippedTypes.contains(mount.strType))
            points.append(WithSlash(mount.strPoint));
    }
    return points;
}

QString IdentityOf(const QString& strRoot) {
    return CTaliInfo::IdentityFile(strRoot);
}

// The [Pen] section of a pen's identity file, read once for all the values one use needs.
CIniSection PenSection(const QString& strRoot) {
    const QString strFile = IdentityOf(strRoot);
    if (strFile.isEmpty())
        return {};
    return CIniFile::Load(strFile).Section(kPen);
}

// A language of 0 or more is tried first: "Name" with language 3 looks up "Name[3]". When that is
// missing or empty the plain "Name" answers, and -1 goes straight to the plain key.
QString PenValue(const CIniSection& pen, const QString& strKey, int nLanguage) {
    if (nLanguage >= 0) {
        if (auto value = pen.Value(QStringLiteral("%1[%2]").arg(strKey).arg(nLanguage));
            value && !value->isEmpty())
            return *value;
    }
    return pen.Value(strKey, QString());
}

// Carries its own leading space and brackets, so that callers can append it as it is: "1.2" gives
// " (1.2)", and no version adds nothing.
QString VersionText(const CIniSection& pen) {
    const QString strVersion = PenValue(pen, QStringLiteral("Version"), -1);
    return strVersion.isEmpty() ? QString() : QStringLiteral(" (") + strVersion + u')';
}

// A pen without a name is "Tali"; a folder that is no pen has none.
QString NameText(const QString& strRoot, const CIniSection& pen, int nLanguage) {
    QString strName = PenValue(pen, QStringLiteral("Name"), nLanguage);
    // An empty section comes both from a pen without a name and from a folder that is no pen, so
    // the identity file is looked up again to tell the two apart.
    if (strName.isEmpty() && !IdentityOf(strRoot).isEmpty())
        strName = QStringLiteral("Tali");
    return strName.isEmpty() ? QString() : u' ' + strName;
}

// The module list file of a pen, "" when it has none.
QString ModuleFile(const QString& strRoot) {
    const QString strIdentity = IdentityOf(strRoot);
    if (strIdentity.isEmpty())
        return {};
    const QString strName = ReadProfileString(kPen, kModules, QString(), strIdentity);
    // The name is text from the pen and is resolved below its root. Two dots anywhere rule it out,
    // so "A..B.DAT" also counts as no list, as does a name starting with "/".
    if (strName.isEmpty() || strName.contains(QLatin1String("..")) || strName.startsWith(u'/'))
        return {};
    const QString strFile = CTaliInfo::FindOnPen(strRoot, strName);
    // FindOnPen returns a path even where nothing exists, so the file itself has to be checked.
    return QFileInfo(strFile).isFile() ? strFile : QString();
}

struct Module {
    QString strName;
    QString strKey;
    int nType = 2;
};

// pCurrent may be null when the caller does not need the current index.
QList<Module> ReadModules(const QString& strFile, int* pCurrent) {
    QList<Module> modules;
    // Parsed once: a list of 256 modules is three lookups each, which must not rescan the file.
    const CIniSection list = CIniFile::Load(strFile).Section(kModules);
    // Limits what a damaged list can ask for: a Count of 1000 reads 256 entries, a negative one
    // reads none.
    const int nCount =
        std::clamp(ParseLeadingInt(list.Value(QStringLiteral("Count"), QString())), 0, 256);
    modules.reserve(nCount);
    // An entry with missing keys is still appended, so that a module's index in the result stays
    // its number in the file.
    for (int i = 0; i < nCount; ++i) {
        Module module;
        module.strName = list.Value(QStringLiteral("Name[%1]").arg(i), QString());
        module.strKey = list.Value(QStringLiteral("Key[%1]").arg(i), module.strName);
        module.nType =
            ParseLeadingInt(list.Value(QStringLiteral("Type[%1]").arg(i), QStringLiteral("2")));
        modules.append(module);
    }
    if (pCurrent)
        *pCurrent = ParseLeadingInt(list.Value(QStringLiteral("Current"), QStringLiteral("0")));
    return modules;
}

// Files each type under the key and the name, so GetModuleType accepts either. A later listing
// overwrites equal keys, and the entries of earlier listings stay.
void Remember(const QList<Module>& modules) {
    std::lock_guard guard(g_lock);
    for (const Module& module : modules) {
        g_moduleTypes.insert(module.strKey, module.nType);
        if (!module.strName.isEmpty())
            g_moduleTypes.insert(module.strName, module.nType);
    }
}

} // namespace

namespace {
// Separate from g_lock, and the two are never held together: ScanPenRoots calls ChosenPenRoots
// before GetTaliDisk takes g_lock.
std::mutex g_chosenLock;
QStringList g_chosenRoots;
} // namespace

Result CTaliInfo::AddChosenPenRoot(const QString& strFolder) {
    const QFileInfo folder(strFolder);
    if (strFolder.isEmpty() || !folder.isDir())
        return Result::Fail(QCoreApplication::translate("PenBooks", "%1 is not a folder.")
                                .arg(QDir::toNativeSeparators(strFolder)));
    // Brings the folder into the form ScanPenRoots uses, so that the same folder is recognised
    // however it was typed: "/home/pens/../pens/a" becomes "/home/pens/a/".
    const QString strRoot = WithSlash(QDir::cleanPath(folder.absoluteFilePath()));
    if (strRoot.contains(u'#'))
        return Result::Fail(QCoreApplication::translate("PenBooks",
                                                        "A pen's folder cannot have \"#\" in its "
                                                        "path: %1")
                                .arg(strRoot));
    if (IdentityFile(strRoot).isEmpty())
        return Result::Fail(QCoreApplication::translate(
                                "PenBooks", "%1 is no pen: it holds no pen identity file (%2), "
                                            "which every pen has in its top folder.")
                                .arg(strRoot, QString::fromLatin1(kIdentityFile)));
    std::lock_guard guard(g_chosenLock);
    // Choosing a folder a second time also succeeds, but leaves a single entry.
    if (!g_chosenRoots.contains(strRoot))
        g_chosenRoots.append(strRoot);
    return Result::Ok();
}

QStringList CTaliInfo::ChosenPenRoots() {
    std::lock_guard guard(g_chosenLock);
    return g_chosenRoots;
}

// The order of the sources is the order of the result: mounts, then TALI_PEN_ROOTS, then chosen
// folders. A root that turns up in several of them keeps its first place.
QStringList CTaliInfo::ScanPenRoots() {
    QStringList roots;
    // The string checks come first because IdentityFile has to go to the disk.
    auto consider = [&](const QString& strRoot) {
        // "#" separates the roots in GetTaliDiskName, so a root holding one cannot be listed.
        if (strRoot.contains(u'#') || roots.contains(strRoot) || IdentityFile(strRoot).isEmpty())
            return;
        roots.append(strRoot);
    };
    for (const QString& strPoint : MountPoints())
        consider(strPoint);
    // Empty parts are dropped, so "/a::/b" names two folders. A relative folder is taken from the
    // current directory.
    for (const QString& strFolder :
         qEnvironmentVariable("TALI_PEN_ROOTS").split(u':', Qt::SkipEmptyParts))
        consider(WithSlash(QDir::cleanPath(QDir(strFolder).absolutePath())));
    // Chosen folders are tested again on every scan: one whose identity file has gone is left out,
    // and comes back when the file does.
    for (const QString& strRoot : ChosenPenRoots())
        consider(strRoot);
    return roots;
}

void CTaliInfo::GetTaliDisk() {
    // Scanned before locking; readers see either the whole old list or the whole new one.
    const QStringList roots = ScanPenRoots();
    std::lock_guard guard(g_lock);
    g_roots = roots;
}

int CTaliInfo::GetTaliCount() {
    std::lock_guard guard(g_lock);
    return static_cast<int>(g_roots.size());
}

QString CTaliInfo::GetTaliDiskName() {
    std::lock_guard guard(g_lock);
    return g_roots.join(u'#');
}

QString CTaliInfo::GetVersion(const QString& strPiece) {
    return VersionText(PenSection(strPiece));
}

QString CTaliInfo::GetPenName(const QString& strPiece, int nLanguage) {
    return NameText(strPiece, PenSection(strPiece), nLanguage);
}

// For the root "/media/pen/", the name "Lila" and the version "1.2" this gives "/media/pen/ Lila
// (1.2)".
QString CTaliInfo::GetPenEntryText(const QString& strPiece, int nLanguage) {
    const CIniSection pen = PenSection(strPiece);
    return strPiece + NameText(strPiece, pen, nLanguage) + VersionText(pen);
}

QString CTaliInfo::GetBookCheckNum(const QString& strRoot) {
    return PenValue(PenSection(strRoot), QStringLiteral("CheckNum"), -1);
}

int CTaliInfo::GetSpecial(const QString& strRoot) {
    // Keeps "no identity file" (-1) apart from "identity file without a Special value" (0).
    if (IdentityOf(strRoot).isEmpty())
        return -1;
    const QString strValue = PenValue(PenSection(strRoot), QStringLiteral("Special"), -1);
    return strValue.isEmpty() ? 0 : ParseLeadingInt(strValue);
}

int CTaliInfo::GetModule(const QString& strRoot, QString& strList, int, int) {
    strList.clear();
    const QString strFile = ModuleFile(strRoot);
    if (strFile.isEmpty())
        return -1;
    int nCurrent = 0;
    const QList<Module> modules = ReadModules(strFile, &nCurrent);
    QStringList names;
    for (const Module& module : modules)
        names.append(module.strName);
    // Empty names are joined too, so that the place of a name in strList matches the module's
    // index.
    strList = names.join(u'|');
    Remember(modules);
    return modules.isEmpty() ? -1 : nCurrent;
}

void CTaliInfo::SetModule(const QString& strRoot, const QString& strList, int nPosition) {
    if (IdentityOf(strRoot).isEmpty())
        return;
    if (nPosition == 0) {
        // The default module list of a pen that has none: general mode first, current.
        const QString strFile = FindOnPen(strRoot, strList);
        // Only a plain file name in the top folder is accepted. FindOnPen ignores letter case, so
        // an existing "switch.dat" also stops a new "SWITCH.DAT" from being made.
        if (strList.contains(u'/') || strList.isEmpty() || QFileInfo::exists(strFile))
            return;
        CIniFile list;
        list.encoding = TextEncoding::Utf8;
        list.lines = {QStringLiteral("[Modules]"),        QStringLiteral("Count=2"),
                      QStringLiteral("Current=0"),        QStringLiteral("Name[0]=GENERAL"),
                      QStringLiteral("Key[0]=GENERAL"),   QStringLiteral("Type[0]=0"),
                      QStringLiteral("Name[1]=VARUDIRI"), QStringLiteral("Key[1]=VARUDIRI"),
                      QStringLiteral("Type[1]=1")};
        // This makes the file only. ModuleFile finds it once the identity file names it, which
        // SetSpecial records.
        list.Save(strFile);
        return;
    }
    const QString strFile = ModuleFile(strRoot);
    if (strFile.isEmpty())
        return;
    const QList<Module> modules = ReadModules(strFile, nullptr);
    // Positions count from 1 here and Current counts from 0, so position 2 writes Current=1. A
    // position outside the list changes nothing.
    if (nPosition < 1 || nPosition > modules.size())
        return;
    WriteProfileString(kModules, QStringLiteral("Current"), QString::number(nPosition - 1), strFile,
                       TextEncoding::Utf8);
}

void CTaliInfo::SetSpecial(const QString& strRoot, const QString& strValue,
                           const QString& strFile) {
    const QString strIdentity = IdentityOf(strRoot);
    if (strIdentity.isEmpty())
        return;
    // An empty argument leaves its key untouched, so either value can be set without the other.
    if (!strValue.isEmpty())
        WriteProfileString(kPen, QStringLiteral("Special"), strValue, strIdentity,
                           TextEncoding::Utf8);
    if (!strFile.isEmpty())
        WriteProfileString(kPen, kModules, strFile, strIdentity, TextEncoding::Utf8);
}

// Returns the module's key, not a number. The position counts from 0, unlike in SetModule.
QString CTaliInfo::GetModuleIndex(const QString& strRoot, int nPosition) {
    const QString strFile = ModuleFile(strRoot);
    if (strFile.isEmpty())
        return {};
    const QList<Module> modules = ReadModules(strFile, nullptr);
    Remember(modules);
    if (nPosition < 0 || nPosition >= modules.size())
        return {};
    return modules[nPosition].strKey;
}

int CTaliInfo::GetModuleType(const QString& strKeyOrName) {
    std::lock_guard guard(g_lock);
    return g_moduleTypes.value(strKeyOrName, 2);
}

QString CTaliInfo::IdentityFile(const QString& strRoot) {
    // Without this test WithSlash would turn an empty root into "/" and the search would run in
    // the system's top folder.
    if (strRoot.isEmpty())
        return {};
    const QString strFile = FindOnPen(strRoot, QString::fromLatin1(kIdentityFile));
    // An identity file too large to be read makes no pen: nothing could be listed for it.
    const QFileInfo info(strFile);
    return info.isFile() && info.size() <= CIniFile::kMaxFileBytes ? strFile : QString();
}

// Walks the path part by part, replacing each part with its real name on the disk. At the start of
// each turn strPath ends with "/".
QString CTaliInfo::FindOnPen(const QString& strRoot, const QString& strRelative) {
    QString strPath = WithSlash(strRoot);
    const QStringList parts = strRelative.split(u'/', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& strPart = parts[i];
        QString strFound;
        // An exact match wins and spares listing the folder.
        if (QFileInfo::exists(strPath + strPart)) {
            strFound = strPart;
        } else {
            // By name only: a folder of a mounted system can hold thousands of entries.
            ForEachEntry(strPath, [&](CDirEntry& entry) {
                // Of several names that differ only in case the smallest is taken, so the result
                // does not hang on the order of the folder's entries: "BOOK" finds "Book" before
                // "book".
                const QString strEntry = QFile::decodeName(entry.Name());
                if (strEntry.compare(strPart, Qt::CaseInsensitive) == 0 &&
                    (strFound.isEmpty() || strEntry < strFound))
                    strFound = strEntry;
                return true;
            });
        }
        // From the first missing part on, the rest is kept as given: where only "User" exists,
        // "USER/CUSTOM/001.das" gives "User/CUSTOM/001.das" below the root. The split dropped a
        // closing slash, so it is put back.
        if (strFound.isEmpty())
            return strPath + parts.mid(i).join(u'/') +
                   (strRelative.endsWith(u'/') ? QStringLiteral("/") : QString());
        strPath +=
            strFound +
            (i + 1 < parts.size() || strRelative.endsWith(u'/') ? QStringLiteral("/") : QString());
    }
    return strPath;
}
