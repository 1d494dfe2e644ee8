/*
 * Maps slash-separated keys onto the freedesktop files that tie a file extension to a program, and
 * registers such a tie. A first part with a leading dot is an extension, kept as a MIME package;
 * any other names a program entry, kept as a .desktop file whose Name, Icon and Exec lines hold
 * its values. Classify turns a key path into its kind and name, from which the class's methods
 * pick file and line. RegisterFileType drives them: old choices are cleared while the package
 * still names the old type, then package, default choice, icon and command are written, and
 * Refresh comes last. The write helpers compare with the disk first and set the flags by which
 * Refresh picks the caches to rebuild.
 */
#include "shared/FileTypeAssociation.h"

#include "platform/ProcessRunner.h"
#include "shared/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

const QString kDesktopSection = QStringLiteral("Desktop Entry");
// MimeType puts this before a program entry's name and ReadClassKeyDefault strips it again, so
// both must use the same prefix for a stored name to come back unchanged.
const QString kMimeTypePrefix = QStringLiteral("application/x-");
// The sections of mimeapps.list that remember the desktop's choices for a type.
const QStringList kChoiceSections = {QStringLiteral("Default Applications"),
                                     QStringLiteral("Added Associations"),
                                     QStringLiteral("Removed Associations")};

// Names that pass become parts of file names, XML and MIME types without any escaping, so slashes,
// quotes, spaces, "<" and "&" must stay out. The first character may not be a dot: "tar.gz"
// passes, while "..", ".x" and the empty string fail.
bool IsSafeName(const QString& strName) {
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_+-][A-Za-z0-9_.+-]*$"));
    return pattern.match(strName).hasMatch();
}

// The XDG rules have a relative path in these variables ignored, so it is treated like an unset
// one. With XDG_DATA_HOME set to "data", the result is ".local/share" under the home folder.
QString HomeFolder(const char* pVariable, const QString& strFallback) {
    const QString strValue = qEnvironmentVariable(pVariable);
    if (!strValue.isEmpty() && QDir::isAbsolutePath(strValue))
        return QDir::cleanPath(strValue);
    return QDir::homePath() + u'/' + strFallback;
}

// Desktop-entry string values escape backslashes and line breaks.
QString EscapeDesktopValue(const QString& strText) {
    QString strOut;
    for (QChar c : strText) {
        switch (c.unicode()) {
        case u'\\':
            strOut += QStringLiteral("\\\\");
            break;
        case u'\n':
            strOut += QStringLiteral("\\n");
            break;
        case u'\r':
            strOut += QStringLiteral("\\r");
            break;
        case u'\t':
            strOut += QStringLiteral("\\t");
            break;
        default:
            strOut += c;
        }
    }
    return strOut;
}

// Reverses EscapeDesktopValue and also knows "\s" for a space, which that one never writes. Each
// backslash is consumed together with the character after it: in a\\nb the second backslash
// belongs to the first, so the result is a\nb with a literal backslash and no line break.
QString UnescapeDesktopValue(const QString& strText) {
    QString strOut;
    for (qsizetype i = 0; i < strText.size(); ++i) {
        // A lone backslash at the very end has no partner and is kept as it stands; without the
        // size test the next read would run past the text.
        if (strText[i] != u'\\' || i + 1 == strText.size()) {
            strOut += strText[i];
            continue;
        }
        const QChar c = strText[++i];
        // The last branch yields the character itself, which is also how a doubled backslash
        // becomes a single one.
        strOut += c == u'n'   ? QChar(u'\n')
                  : c == u'r' ? QChar(u'\r')
                  : c == u't' ? QChar(u'\t')
                  : c == u's' ? QChar(u' ')
                              : c;
    }
    return strOut;
}

// Every start registers again: a file that already holds the bytes is left alone, so that neither
// it nor the desktop's caches built from it change.
bool HoldsBytes(const QString& strPath, const QByteArray& bytes) {
    QFile file(strPath);
    // The size comparison comes before the read, so a file of another length is never loaded. A
    // missing or unreadable file counts as different.
    return file.open(QIODevice::ReadOnly) && file.size() == bytes.size() && file.readAll() == bytes;
}

// bChanged is set when the file is written.
bool WriteWhole(const QString& strPath, const QByteArray& bytes, bool& bChanged) {
    if (HoldsBytes(strPath, bytes))
        return true;
    if (!QDir().mkpath(QFileInfo(strPath).absolutePath()))
        return false;
    // QSaveFile collects the bytes in a temporary file and commit() puts it in place of the old
    // one. Leaving before commit() drops the temporary, so a short write keeps the old content.
    QSaveFile file(strPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    bChanged = true;
    return file.commit();
}

// The INI counterpart of WriteWhole. It does not make the folder, so callers run mkpath first or
// have just loaded the file from there.
bool SaveIni(const CIniFile& file, const QString& strPath, bool& bChanged) {
    if (HoldsBytes(strPath, file.ToBytes()))
        return true;
    bChanged = true;
    return file.Save(strPath).bOk;
}

// For ".abc" and "Q1" the package declares application/x-Q1 with the glob *.abc. An empty
// strProgId gives a well-formed package without a type: the extension then exists as a key but has
// no default, which ReadClassKeyDefault reports as an empty string. Both names are inserted
// unescaped, so callers must have passed them through IsSafeName.
QByteArray PackageBytes(const QString& strExtension, const QString& strProgId) {
    QByteArray bytes =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    if (!strProgId.isEmpty()) {
        bytes += "  <mime-type type=\"" + CClassRoot::MimeType(strProgId).toUtf8() +
                 "\">\n"
                 "    <comment>" +
                 strProgId.toUtf8() +
                 "</comment>\n"
                 "    <glob pattern=\"*" +
                 strExtension.toUtf8() +
                 "\"/>\n"
                 "  </mime-type>\n";
    }
    bytes += "</mime-info>\n";
    return bytes;
}

} // namespace

DesktopFolders DesktopFolders::FromEnvironment() {
    return {HomeFolder("XDG_DATA_HOME", QStringLiteral(".local/share")),
            HomeFolder("XDG_CONFIG_HOME", QStringLiteral(".config"))};
}

// Works in place and makes one spelling of an extension: "TXT" and ".Txt" both become ".txt". The
// leading dot matters because Classify tells extensions from program entries by it. Only empty
// input is refused.
bool NormalizeExtension(QString& strExtension) {
    if (strExtension.isEmpty())
        return false;
    strExtension = strExtension.toLower();
    if (!strExtension.startsWith(u'.'))
        strExtension.prepend(u'.');
    return true;
}

// Gives the parent and the last part: "Q1/shell/" becomes "Q1" and "shell", and a path of one part
// such as ".txt" has an empty parent. DeleteClassKeyTree relies on that empty parent to recognise
// a top-level key.
std::pair<QString, QString> SplitKeyPath(const QString& strKeyPath) {
    QString strPath = strKeyPath;
    while (strPath.endsWith(u'/'))
        strPath.chop(1);
    const qsizetype nSlash = strPath.lastIndexOf(u'/');
    if (nSlash < 0)
        return {QString(), strPath};
    return {strPath.left(nSlash), strPath.mid(nSlash + 1)};
}

// Builds an Exec line with the path quoted and %f where the desktop puts the opened file. Inside
// the quotes, a quote, backtick, dollar sign or backslash needs a backslash before it, and a
// percent sign is doubled so that it is not read as a field code: /opt/a$b/5% becomes
// "/opt/a\$b/5%%" %f. This is quoting for the command line alone; WriteClassKeyDefault adds the
// escaping of the desktop file on top.
QString MakeOpenCommand(const QString& strProgramPath) {
    QString strQuoted;
    for (QChar c : strProgramPath) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            strQuoted += u'\\';
        strQuoted += c;
        if (c == u'%')
            strQuoted += u'%';
    }
    return u'"' + strQuoted + QStringLiteral("\" %f");
}

CClassRoot::CClassRoot(DesktopFolders folders) : m_folders(std::move(folders)) {}

// strExtension must carry its dot, which mid(1) cuts off: ".txt" leads to quorvi-txt.xml.
QString CClassRoot::PackageFile(const QString& strExtension) const {
    return m_folders.strDataHome + QStringLiteral("/mime/packages/quorvi-") + strExtension.mid(1) +
           QStringLiteral(".xml");
}

QString CClassRoot::DesktopFile(const QString& strProgId) const {
    return m_folders.strDataHome + QStringLiteral("/applications/quorvi-") + strProgId +
           QStringLiteral(".desktop");
}

QString CClassRoot::MimeAppsFile() const {
    return m_folders.strConfigHome + QStringLiteral("/mimeapps.list");
}

QString CClassRoot::MimeType(const QString& strProgId) {
    return kMimeTypePrefix + strProgId;
}

// Decides what a key path stands for, without looking at the disk. Trailing slashes are ignored
// and the fixed words match in any case, but the first part keeps its case because it goes into
// file names. *pName gets that first part even when the result is Invalid, so callers must check
// the kind before using it.
CClassRoot::KeyKind CClassRoot::Classify(const QString& strKeyPath, QString* pName) {
    QString strPath = strKeyPath;
    while (strPath.endsWith(u'/'))
        strPath.chop(1);
    const QStringList parts = strPath.split(u'/');
    const QString& strFirst = parts.front();
    if (pName)
        *pName = strFirst;
    if (strFirst.startsWith(u'.')) {
        // An extension has no deeper keys here. The desktop's choices below it, such as
        // ".txt/Default Applications", are therefore Invalid, and DeleteClassKeyTree handles them
        // before it classifies.
        if (parts.size() != 1 || !IsSafeName(strFirst.mid(1)))
            return KeyKind::Invalid;
        return KeyKind::Extension;
    }
    if (!IsSafeName(strFirst))
        return KeyKind::Invalid;
    auto is = [&](int i, const char* pWord) {
        return parts[i].compare(QLatin1String(pWord), Qt::CaseInsensitive) == 0;
    };
    switch (parts.size()) {
    case 1:
        return KeyKind::ProgId;
    case 2:
        // "shell" and "shell/open" hold no line of their own in the desktop file, so they count as
        // the program entry itself. Code that removes or rewrites the entry must therefore tell
        // them apart by the slash, as DeleteClassKeyTree does.
        return is(1, "DefaultIcon") ? KeyKind::Icon
               : is(1, "shell")     ? KeyKind::ProgId
                                    : KeyKind::Invalid;
    case 3:
        return is(1, "shell") && is(2, "open") ? KeyKind::ProgId : KeyKind::Invalid;
    case 4:
        return is(1, "shell") && is(2, "open") && is(3, "command") ? KeyKind::Command
                                                                   : KeyKind::Invalid;
    default:
        return KeyKind::Invalid;
    }
}

// A key counts as open when the file behind it exists and may be written. For an icon or command
// key that is the whole desktop file; whether the Icon or Exec line is in it is not checked.
bool CClassRoot::OpenKey(const QString& strKeyPath) const {
    QString strName;
    switch (Classify(strKeyPath, &strName)) {
    case KeyKind::Extension: {
        QFileInfo info(PackageFile(strName));
        return info.isFile() && info.isWritable();
    }
    case KeyKind::ProgId:
    case KeyKind::Icon:
    case KeyKind::Command: {
        QFileInfo info(DesktopFile(strName));
        return info.isFile() && info.isWritable();
    }
    case KeyKind::Invalid:
        break;
    }
    return false;
}

bool CClassRoot::CreateClassKeyPath(const QString& strKeyPath) {
    if (strKeyPath.isEmpty())
        return false;
    QString strPath = strKeyPath;
    if (!strPath.endsWith(u'/'))
        strPath += u'/';
    // Every key along the path is made, so that a later write finds it.
    for (qsizetype nSlash = strPath.indexOf(u'/'); nSlash >= 0;
         nSlash = strPath.indexOf(u'/', nSlash + 1)) {
        QString strName;
        const KeyKind kind = Classify(strPath.left(nSlash), &strName);
        if (kind == KeyKind::Invalid)
            return false;
        if (kind == KeyKind::Extension) {
            // An existing package is left as it is, since an empty one written over it would lose
            // the type it declares.
            if (!QFileInfo::exists(PackageFile(strName)) &&
                !WriteWhole(PackageFile(strName), PackageBytes(strName, {}), m_bMimeChanged))
                return false;
            continue;
        }
        const QString strFile = DesktopFile(strName);
        if (QFileInfo::exists(strFile))
            continue;
        CIniFile desktop;
        desktop.encoding = TextEncoding::Utf8;
        desktop.strLineEnd = QStringLiteral("\n");
        desktop.SetValue(kDesktopSection, QStringLiteral("Type"), QStringLiteral("Application"));
        // The name doubles as the visible title until a default is written to the entry's own key.
        // NoDisplay keeps the entry out of menus while it can still open files.
        desktop.SetValue(kDesktopSection, QStringLiteral("Name"), strName);
        desktop.SetValue(kDesktopSection, QStringLiteral("NoDisplay"), QStringLiteral("true"));
        desktop.SetValue(kDesktopSection, QStringLiteral("MimeType"), MimeType(strName) + u';');
        if (!QDir().mkpath(QFileInfo(strFile).absolutePath()) ||
            !SaveIni(desktop, strFile, m_bDesktopChanged))
            return false;
    }
    return true;
}

// For an extension the text is the program entry's name and lands in two files, the package and
// the default choice; for other keys it is one line of the desktop file. The path is classified
// before anything is created, so an invalid one leaves no files behind.
bool CClassRoot::WriteClassKeyDefault(const QString& strKeyPath, const QString& strText) {
    QString strName;
    const KeyKind kind = Classify(strKeyPath, &strName);
    if (kind == KeyKind::Invalid || !CreateClassKeyPath(strKeyPath))
        return false;
    if (kind == KeyKind::Extension) {
        // This text ends up in the package's XML and in a desktop file's name. An empty text is
        // allowed and takes the type out of the package, leaving the stored choices alone.
        if (!strText.isEmpty() && !IsSafeName(strText))
            return false;
        if (!WriteWhole(PackageFile(strName), PackageBytes(strName, strText), m_bMimeChanged))
            return false;
        if (strText.isEmpty())
            return true;
        // mimeapps.list also holds the choices for other types, so it is loaded and one entry set
        // in it. Encoding and line ends are chosen only for a file that does not exist yet.
        CIniFile apps = CIniFile::Load(MimeAppsFile());
        if (!apps.bExists) {
            apps.encoding = TextEncoding::Utf8;
            apps.strLineEnd = QStringLiteral("\n");
        }
        // The value is a list of desktop file names without folders, each ended by a semicolon:
        // type application/x-Q1 gets "quorvi-Q1.desktop;".
        apps.SetValue(kChoiceSections[0], MimeType(strText),
                      QFileInfo(DesktopFile(strText)).fileName() + u';');
        // The desktop reads the choices directly: no cache to refresh for them.
        bool bChoicesChanged = false;
        return QDir().mkpath(m_folders.strConfigHome) &&
               SaveIni(apps, MimeAppsFile(), bChoicesChanged);
    }
    const QString strKey = kind == KeyKind::Icon      ? QStringLiteral("Icon")
                           : kind == KeyKind::Command ? QStringLiteral("Exec")
                                                      : QStringLiteral("Name");
    CIniFile desktop = CIniFile::Load(DesktopFile(strName));
    if (!desktop.bExists)
        return false;
    desktop.SetValue(kDesktopSection, strKey, EscapeDesktopValue(strText));
    return SaveIni(desktop, DesktopFile(strName), m_bDesktopChanged);
}

// Tells two cases apart: nullopt when the key's file cannot be read or the path is invalid, and an
// empty string when the file is there but holds no value. The result for an extension is the
// program entry's name, with the MIME prefix removed.
std::optional<QString> CClassRoot::ReadClassKeyDefault(const QString& strKeyPath) const {
    QString strName;
    const KeyKind kind = Classify(strKeyPath, &strName);
    if (kind == KeyKind::Extension) {
        QFile package(PackageFile(strName));
        if (!package.open(QIODevice::ReadOnly))
            return std::nullopt;
        static const QRegularExpression typePattern(
            QStringLiteral("<mime-type\\s+type\\s*=\\s*\"([^\"]*)\""));
        // Reads at most 1 MiB and takes the first type declared, which is enough for the packages
        // written here, as they declare one at most.
        const auto match = typePattern.match(QString::fromUtf8(package.read(1 << 20)));
        if (!match.hasMatch())
            return QString();
        QString strType = match.captured(1);
        if (strType.startsWith(kMimeTypePrefix))
            strType = strType.mid(kMimeTypePrefix.size());
        return strType;
    }
    if (kind == KeyKind::Invalid)
        return std::nullopt;
    const CIniFile desktop = CIniFile::Load(DesktopFile(strName));
    if (!desktop.bExists)
        return std::nullopt;
    const QString strKey = kind == KeyKind::Icon      ? QStringLiteral("Icon")
                           : kind == KeyKind::Command ? QStringLiteral("Exec")
                                                      : QStringLiteral("Name");
    return UnescapeDesktopValue(desktop.Value(kDesktopSection, strKey).value_or(QString()));
}

// Lists the sections that hold an entry for the extension's current type. That type comes from the
// package, so once the package is removed or names another type, the old type's choices can no
// longer be found through this key.
QStringList CClassRoot::SubKeys(const QString& strKeyPath) const {
    QString strName;
    if (Classify(strKeyPath, &strName) != KeyKind::Extension)
        return {};
    const QString strProgId = ReadClassKeyDefault(strKeyPath).value_or(QString());
    if (strProgId.isEmpty())
        return {};
    const CIniFile apps = CIniFile::Load(MimeAppsFile());
    QStringList subKeys;
    for (const QString& strSection : kChoiceSections) {
        if (apps.Value(strSection, MimeType(strProgId)))
            subKeys.append(strSection);
    }
    return subKeys;
}

bool CClassRoot::DeleteClassKeyTree(const QString& strKeyPath) {
    // A sub-key of an extension is one section of the desktop's choices for its type.
    const auto [strParent, strLast] = SplitKeyPath(strKeyPath);
    // True for a path such as ".txt/Added Associations", where strLast is the section's name. Only
    // this type's entry goes; a section without one makes the call fail.
    if (strParent.startsWith(u'.') && !strParent.contains(u'/')) {
        const QString strProgId = ReadClassKeyDefault(strParent).value_or(QString());
        CIniFile apps = CIniFile::Load(MimeAppsFile());
        if (strProgId.isEmpty() || !apps.Value(strLast, MimeType(strProgId)))
            return false;
        apps.SetValue(strLast, MimeType(strProgId), std::nullopt);
        return apps.Save(MimeAppsFile()).bOk;
    }

    QString strName;
    const KeyKind kind = Classify(strKeyPath, &strName);
    bool bOk = true;
    // The choices go before the package because each nested call reads the type from it. The call
    // stands left of "&& bOk" so that the remaining sections are still tried after one has failed.
    for (const QString& strSub : SubKeys(strKeyPath))
        bOk = DeleteClassKeyTree(strParent.isEmpty() ? strLast + u'/' + strSub
                                                     : strKeyPath + u'/' + strSub) &&
              bOk;
    switch (kind) {
    case KeyKind::Extension:
        if (!QFile::remove(PackageFile(strName)))
            return false;
        m_bMimeChanged = true;
        return bOk;
    case KeyKind::ProgId:
        // "Q1/shell" is classified like "Q1", so without the slash test deleting the sub-key would
        // remove the whole desktop file with its icon and command.
        if (strKeyPath.contains(u'/') || !QFile::remove(DesktopFile(strName)))
            return false;
        m_bDesktopChanged = true;
        return bOk;
    case KeyKind::Icon:
    case KeyKind::Command: {
        CIniFile desktop = CIniFile::Load(DesktopFile(strName));
        if (!desktop.bExists)
            return false;
        // An icon or command key is one line of the shared desktop file, so only that line is
        // taken out and the entry stays.
        desktop.SetValue(kDesktopSection,
                         kind == KeyKind::Icon ? QStringLiteral("Icon") : QStringLiteral("Exec"),
                         std::nullopt);
        return SaveIni(desktop, DesktopFile(strName), m_bDesktopChanged) && bOk;
    }
    case KeyKind::Invalid:
        break;
    }
    return false;
}

void CClassRoot::Refresh() const {
    // Each tool is a process of its own that rereads every file of its folder: worth starting
    // only when the files it reads changed.
    const QString strMime = m_folders.strDataHome + QStringLiteral("/mime");
    // A missing mime.cache means that the database has not been built in this folder, so the tool
    // runs even if the packages were already up to date.
    if (m_bMimeChanged || !QFileInfo::exists(strMime + QStringLiteral("/mime.cache")))
        RunAndCapture(QStringLiteral("update-mime-database"), {strMime});
    if (m_bDesktopChanged)
        RunAndCapture(QStringLiteral("update-desktop-database"),
                      {m_folders.strDataHome + QStringLiteral("/applications")});
}

// Returns 1 on success and 0 on failure. strProgId is also an output: without bOverwrite, an
// extension that already has a type keeps it, and the caller gets that type's name back. With
// bOverwrite, or for a new extension, package, default choice, icon and command are all written.
int RegisterFileType(const QString& strExtension, QString& strProgId, const QString& strIcon,
                     const QString& strCommand, bool bOverwrite, const DesktopFolders& folders) {
    QString strExt = strExtension;
    if (!NormalizeExtension(strExt) || strProgId.isEmpty())
        return 0;
    CClassRoot root(folders);

    const bool bPresent = root.OpenKey(strExt);
    const bool bKeep = bPresent && !bOverwrite;
    if (bPresent && bOverwrite) {
        // The whole association goes, the desktop's remembered choices with it. The extension's
        // package and our own default for the same type are written again below in place rather
        // than removed first, so that a registration that changes nothing writes nothing.
        const bool bSameType = root.ReadClassKeyDefault(strExt) == strProgId;
        // This has to run before the new type is written, because SubKeys and DeleteClassKeyTree
        // find the old choices through the type still in the package. If ".abc" moves from Q1 to
        // Q2, the entries of Q1 go here; if it stays Q1, its default is kept and only added and
        // removed associations are dropped.
        for (const QString& strSub : root.SubKeys(strExt)) {
            if (bSameType && strSub == kChoiceSections[0])
                continue;
            if (!root.DeleteClassKeyTree(strExt + u'/' + strSub))
                break;
        }
    }

    bool bWriteProgId = true;
    if (bKeep) {
        const QString strFound = root.ReadClassKeyDefault(strExt).value_or(QString());
        // A package without a type has nothing to keep, so the given strProgId is written into it
        // below.
        if (!strFound.isEmpty()) {
            strProgId = strFound;
            bWriteProgId = false;
        }
    } else if (!root.CreateClassKeyPath(strExt)) {
        return 0;
    }
    if (bWriteProgId && !root.WriteClassKeyDefault(strExt, strProgId))
        return 0;
    // When an extension is kept, the icon and command are left alone, even if the type was just
    // filled in. The caches need refreshing only in that last case.
    if (bKeep) {
        if (bWriteProgId)
            root.Refresh();
        return 1;
    }

    const QString strIconKey = strProgId + QStringLiteral("/DefaultIcon");
    if (!root.CreateClassKeyPath(strIconKey) || !root.WriteClassKeyDefault(strIconKey, strIcon))
        return 0;
    const QString strCommandKey = strProgId + QStringLiteral("/shell/open/command");
    if (!root.CreateClassKeyPath(strCommandKey) ||
        !root.WriteClassKeyDefault(strCommandKey, strCommand))
        return 0;
    // Comes after the last write, so that the tools read the finished package and desktop file.
    root.Refresh();
    return 1;
}
