#pragma once

#include "pen/BookCopy.h"
#include "platform/FileCopy.h"
#include "platform/Result.h"

#include <QString>
#include <functional>

// Books moved as whole files, for the pen window and the command line: a book file (a package
// ".dab", a coordinate book ".dcb", or a book copied off a pen, ".das" / ".dcs") installed on a
// pen, a pen's book copied to the computer, a book removed from a pen. Every copy onto a pen goes
// through CInstallCopy (room, locked temporary, the user's Yes before a book is replaced, flush,
// preparation, name) and is read back against its source before it is reported.

struct BookFileInstall {
    QString strSource;  // the book file
    QString strPenRoot; // the pen it goes on, ending with "/"
    int nTitle = 0;     // the title number it goes under: 1 to the kind's limit
};

enum class BookFileOutcome {
    Installed, // on the pen under its name, prepared for the pen and read back
    Declined,  // a book was under the name and the user kept it; nothing changed
    Refused,   // the source is no sound book, the title number is out of range, or the pen
               // cannot take it (no folder, no room, a damaged identity); nothing changed
    Failed,    // the copy, its preparation or its reading back failed; no copy is left
};

struct BookFileResult {
    BookFileOutcome outcome = BookFileOutcome::Failed;
    QString strText;    // for the user: what was done, or why not
    QString strWarning; // installed, but the pen could not confirm the write
    QString strTarget;  // the book's path on the pen, once known
    BookCopyKind kind = BookCopyKind::Package;
};

// The question before a book on the pen is replaced, with the name it has there ("004.das");
// true: replace it.
using ConfirmBookReplace = std::function<bool(const QString& strName)>;

// The first title number of a kind that the pen at strRoot has no book under (packages up to the
// pen list's proposal limit, coordinate books up to theirs), or 0 when none is free.
int FreeTitleNumber(const QString& strRoot, BookCopyKind kind);

// Puts the book file on the pen, prepared for it under the title number. A coordinate book whose
// page table puts no page on a paper (a fresh ".dcb") gets each page on the paper of its number;
// one with a table keeps it. The source is checked as a whole first (ReadBookCopy).
BookFileResult InstallBookFile(const BookFileInstall& request, const ConfirmBookReplace& confirm,
                               const CopyProgress& progress = {});

// Copies a book of a pen to strTarget on the computer (a new file, or one replaced the safe way)
// and reads it back: it must be the book byte for byte. Refused when strTarget is the book itself
// or no regular file. Failure: the reason.
Result BackupBook(const QString& strBook, const QString& strTarget,
                  const CopyProgress& progress = {});

// Removes a book file (or a link under a book's name, as a link) from a pen's book folder, and
// flushes the folder. Refused for a folder. Failure: the reason.
Result RemovePenBook(const QString& strPath);
