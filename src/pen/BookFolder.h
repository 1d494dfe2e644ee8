#pragma once

#include "pen/BookCopy.h"

#include <QList>
#include <QString>

#include <optional>

// How a pen's book folder is named and what lies in it: the books by their file names
// ("NNN.das" a package, "NNN.dcs" a coordinate book) and what interrupted installs left beside
// them. Names only: nothing here opens a file.

// The book folder under a pen's root, as the pen names it (found in any letter case).
QString BookFolderPath();

// The file name of an installed book: its title number in three digits and its kind's extension,
// such as "007.das" or "120.dcs" ("000.dcs" for a coordinate book without a title label).
QString InstalledBookName(BookCopyKind kind, int nTitle);

// An installed book's kind and title number, as its file name gives them.
struct InstalledBookId {
    BookCopyKind kind = BookCopyKind::Package;
    int nTitle = 0;
};

// Whether strName is an installed book's name ("NNN.das" or "NNN.dcs", letter case aside, the
// whole name): its kind and title number when it is.
std::optional<InstalledBookId> ParseInstalledBookName(const QString& strName);

// Whether strName is what an interrupted install leaves in the book folder: a hidden
// ".NNN.das.*" or ".NNN.dcs.*.tmp", or any "*.tmp" (letter case aside, the whole name).
bool IsInstallLeftover(const QString& strName);

// The entries of a pen's book folder that the book listing and removal look at, by name alone.
struct BookFolderEntry {
    QString strName;          // as on the pen
    bool bBook = false;       // "NNN.das" or "NNN.dcs" (letter case aside)
    bool bCoordinate = false; // a book: ".dcs"
    int nTitle = 0;           // a book: NNN
    bool bLeftover = false;   // ".NNN.das.*", ".NNN.dcs.*.tmp" or "*.tmp"
};
// Every book and leftover in strFolder (ending with "/"), books by kind and title number, then
// leftovers by name. Other names are not listed.
QList<BookFolderEntry> ListBookFolder(const QString& strFolder);
