/*
 * Lists the folders a project can be picked from and settles where new projects go. The listing
 * makes one pass over the direct sub-folders, and for each one that holds a project file it walks
 * the whole tree below to add up its size, so its cost grows with the files on disk. Nothing is
 * kept between calls. The disk is changed only where a default folder has to be made.
 */
#include "authoring/project/ProjectList.h"

#include "shared/IniFile.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString kNoSize = QStringLiteral("----");

} // namespace

QString DefaultProjectLocation(const QString& strProgramFolder, const QString& strLanguageIni) {
    const QString strBeside = strProgramFolder + QStringLiteral("SmartData/");
    const QString strInstalled = ReadProfileString(
        QStringLiteral("Install"), QStringLiteral("Lexmora"), QString(), strLanguageIni);
    // An installed location wins as it is written, before either default folder is looked for or
    // made.
    if (!strInstalled.isEmpty())
        return strInstalled;
    // mkdir makes one level only, so it fails when the program's folder is missing or not
    // writable, and the documents folder is taken instead.
    if (QFileInfo(strBeside).isDir() || QDir().mkdir(strBeside))
        return strBeside;
    const QString strDocuments =
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
        QStringLiteral("/SmartData/");
    QDir().mkpath(strDocuments);
    return strDocuments;
}

QList<ProjectListRow> ListProjectFolders(const QString& strLocation,
                                         const QString& strNoProjectText) {
    QList<ProjectListRow> rows;
    const QFileInfoList folders =
        QDir(strLocation)
            .entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                           QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& folder : folders) {
        ProjectListRow row;
        row.strName = folder.fileName();
        // Name filters of QDir ignore letter case unless told otherwise: "X.LMP" counts too.
        const QFileInfoList projectFiles =
            QDir(folder.filePath())
                .entryInfoList({QStringLiteral("*.lmp")}, QDir::Files | QDir::Hidden,
                               QDir::Name | QDir::IgnoreCase);
        row.bIsProject = !projectFiles.isEmpty();
        if (row.bIsProject) {
            row.strSize = FormatProjectSize(GetFolderSize(folder.filePath()));
            // The files are sorted by name, so with "a.lmp" and "b.lmp" the time is that of
            // "a.lmp", even if the other changed later.
            row.strTime = projectFiles.front().lastModified().toLocalTime().toString(
                QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        } else {
            row.strSize = kNoSize;
            row.strTime = strNoProjectText;
        }
        // Prepending turns the name order round: a, b, c comes out as c, b, a.
        rows.prepend(row);
    }
    return rows;
}

std::uint64_t GetFolderSize(const QString& strFolder) {
    std::uint64_t nTotal = 0;
    // Without QDirIterator::FollowSymlinks the iterator does not descend into linked folders.
    QDirIterator it(strFolder,
                    QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        // isFile() follows a link to its target, so links have to be ruled out by their own test.
        if (info.isSymLink() || !info.isFile())
            continue;
        nTotal += static_cast<std::uint64_t>(info.size());
    }
    return nTotal;
}

QString FormatProjectSize(std::uint64_t nBytes) {
    constexpr std::uint64_t kKilo = 1024;
    constexpr std::uint64_t kMega = kKilo * 1024;
    constexpr std::uint64_t kGiga = kMega * 1024;
    const double dBytes = static_cast<double>(nBytes);
    // The unit is chosen before rounding: 1536 bytes give "1.50 KB", and 1048575 bytes, one short
    // of a megabyte, give "1024.00 KB".
    if (nBytes >= kGiga)
        return QString::asprintf("%.2f GB", dBytes / static_cast<double>(kGiga));
    if (nBytes >= kMega)
        return QString::asprintf("%.2f MB", dBytes / static_cast<double>(kMega));
    if (nBytes >= kKilo)
        return QString::asprintf("%.2f KB", dBytes / static_cast<double>(kKilo));
    // Fewer than 1024 bytes are left here, so the cast to int loses nothing.
    if (nBytes > 0)
        return QString::asprintf("%d Byte", static_cast<int>(nBytes));
    return kNoSize;
}
