#pragma once

#include <QList>
#include <QString>
#include <cstdint>

// One row of the list of existing projects the "Create Project" window shows.
struct ProjectListRow {
    QString strName; // the sub-folder's name
    QString strSize; // FormatProjectSize of the folder, or "----" when it holds no project
    QString strTime; // last change of its project file, or the "no project" text
    bool bIsProject = false;
};

// The sub-folders of strLocation, newest-listed first: the folders are enumerated by name
// (ignoring letter case, so the order does not depend on the file system) and the list is
// reversed, because the window inserts each folder at the top. A folder counts as a project when
// it holds a "*.lmp" file (any letter case); the time is that of the first such file by name.
QList<ProjectListRow> ListProjectFolders(const QString& strLocation,
                                         const QString& strNoProjectText);

// The bytes of all files under strFolder, recursively. Symbolic links are neither followed nor
// counted, so a link loop cannot make the count endless; unreadable folders are skipped.
std::uint64_t GetFolderSize(const QString& strFolder);

// Where new projects go unless the user chose a place: the folder the installation named
// ("[Install] Lexmora" of strLanguageIni), else "SmartData/" beside the program, else, when that
// cannot be made (a program installed for the whole system), "SmartData/" in the user's documents
// folder, which is then made. Ends with "/".
QString DefaultProjectLocation(const QString& strProgramFolder, const QString& strLanguageIni);

// "1.50 GB", "2.00 MB", "1.00 KB", "512 Byte", and "----" for nothing at all.
QString FormatProjectSize(std::uint64_t nBytes);
