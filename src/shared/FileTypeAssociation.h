#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

// The desktop's folders for file-type associations ($XDG_DATA_HOME, $XDG_CONFIG_HOME).
struct DesktopFolders {
    QString strDataHome;   // ends without "/"
    QString strConfigHome; // ends without "/"
    static DesktopFolders FromEnvironment();
};

// Lower case with a leading full stop (".LMP", "lmp" -> ".lmp"); false for an empty extension.
bool NormalizeExtension(QString& strExtension);
// "a/b/c/" -> ("a/b", "c"); "a" -> ("", "a").
std::pair<QString, QString> SplitKeyPath(const QString& strKeyPath);
// The open command of a program for its desktop entry: the quoted program path and the file.
QString MakeOpenCommand(const QString& strProgramPath);

// The class root of file-type keys, kept the freedesktop way:
//   ".ext"                 a shared-mime-info package mapping *.ext to "application/x-<ProgID>",
//                          and the desktop's choices for that type in mimeapps.list (its sub-keys);
//                          its value is the ProgID
//   "ProgID"               a desktop entry "quorvi-<ProgID>.desktop" (never deleted here)
//   "ProgID/DefaultIcon"   that entry's Icon
//   "ProgID/shell/open/command"  that entry's Exec
// Key paths use "/" between names.
class CClassRoot {
public:
    explicit CClassRoot(DesktopFolders folders);

    // The key exists and may be changed.
    bool OpenKey(const QString& strKeyPath) const;
    bool CreateClassKeyPath(const QString& strKeyPath);
    bool WriteClassKeyDefault(const QString& strKeyPath, const QString& strText);
    // nullopt when the key cannot be read.
    std::optional<QString> ReadClassKeyDefault(const QString& strKeyPath) const;
    QStringList SubKeys(const QString& strKeyPath) const;
    bool DeleteClassKeyTree(const QString& strKeyPath);

    QString PackageFile(const QString& strExtension) const;
    QString DesktopFile(const QString& strProgId) const;
    QString MimeAppsFile() const;
    static QString MimeType(const QString& strProgId);

    // Lets the desktop see the changes this object wrote: update-mime-database when a mime
    // package changed or the mime cache is missing, update-desktop-database when a desktop entry
    // changed (each when installed). A file is written only when its bytes change.
    void Refresh() const;

private:
    enum class KeyKind { Invalid, Extension, ProgId, Icon, Command };
    static KeyKind Classify(const QString& strKeyPath, QString* pName);

    DesktopFolders m_folders;
    bool m_bMimeChanged = false;
    bool m_bDesktopChanged = false;
};

// Associates the extension with the ProgID, its icon and its open command. With bOverwrite the
// extension's association is replaced; without, an existing one stays and its ProgID is handed
// back in strProgId. 1 on success, 0 on failure (for example a read-only folder).
int RegisterFileType(const QString& strExtension, QString& strProgId, const QString& strIcon,
                     const QString& strCommand, bool bOverwrite,
                     const DesktopFolders& folders = DesktopFolders::FromEnvironment());
