#pragma once

#include "pen/BookCopy.h"
#include "pen/PenCleanup.h"
#include "platform/Result.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <cstdint>

// What is on a pen, as the pen window and 'lexmora-cli books' show it: every book in its book
// folder with its state, the files named like books that the pen does not see, the room the pen
// has, and what a clean-up would free. Only each book's header is read (ReadBookHeader); a book's
// whole check is VerifyBookCopy.

enum class PenBookState {
    Whole,    // the pen sees it, prepared for this pen
    Damaged,  // the pen cannot read it (strReason says why)
    Leftover, // what an interrupted install left
    Unseen,   // the pen does not see it or will not play it (strReason says why)
};

enum class PenBookPreparation { ThisPen, OtherPen, NotPrepared, Unknown };

struct PenBook {
    QString strRelative; // from the pen's root, as on the pen ("USER/CUSTOM/001.das")
    QString strFileName;
    BookCopyKind kind = BookCopyKind::Package;
    int nTitle = 0;   // as the name gives it; 0 when it gives none
    QString strName;  // a package's name, a coordinate book's title in the list's language
    qint64 nSize = 0; // bytes; 0 for what is no plain file
    QDateTime modified;
    PenBookPreparation preparation = PenBookPreparation::Unknown;
    int nPreparedTitle = 0; // the title number its preparation names
    PenBookState state = PenBookState::Whole;
    QString strReason;
    bool IsBook() const { return state != PenBookState::Leftover; }
};

struct PenRoom {
    std::uint64_t nTotal = 0;
    std::uint64_t nFree = 0;
    std::uint64_t nBooks = 0;   // the files listed as books, wherever they are on the pen
    std::uint64_t nOther = 0;   // everything else the pen's file system holds
    std::uint64_t nCleanUp = 0; // what a clean-up would free
};

struct PenBookListing {
    QString strRoot;       // ends with "/"
    QString strBookFolder; // relative, as on the pen ("USER/CUSTOM/")
    QString strCheckNum;   // the pen's book check value
    QList<PenBook> books;  // the book folder's books by kind and title, then what is misplaced
    QList<CleanUpItem> cleanUp;
    PenRoom room;
};

// Lists the pen at strRoot. Titles are taken in nLanguage (0 Simplified Chinese, 1 Traditional
// Chinese, 2 English). Refused, with the reason, when strRoot holds no pen identity file or its
// book folder leads off the pen, round in a loop, or is a file. A pen without a book folder has
// no books.
ResultOf<PenBookListing> ListPenBooks(const QString& strRoot, int nLanguage);

// The state's word for a list ("whole", "damaged", ...), in the current language.
QString PenBookStateText(PenBookState state);
QString PenBookPreparationText(PenBookPreparation preparation);
// A size for people: "512 bytes", "1.4 MB", "3.2 GB" (powers of 1,000, as drives are sold).
QString RoomText(std::uint64_t nBytes);
