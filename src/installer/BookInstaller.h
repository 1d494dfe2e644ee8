#pragma once

#include "installer/PageTable.h"
#include "platform/Result.h"

#include <QString>
#include <cstdint>

// What an installation shows and asks: the status line, the question before a book on the pen is
// replaced, and the copy's progress (the window stays alive meanwhile).
class IBookInstallView {
public:
    virtual ~IBookInstallView() = default;
    virtual void SetStatus(const QString& strText) = 0;
    // "Title label already exist, ..." with its caption; true for Yes.
    virtual bool ConfirmReplace(const QString& strQuestion, const QString& strCaption) = 0;
    // The copy starts (the window turns busy and shows its bar); the caller ends it.
    virtual void CopyStarted() = 0;
    virtual void CopyProgress(std::int64_t nTotal, std::int64_t nCopied) = 0;
};

struct BookInstallRequest {
    QString strBookPath;
    QString strPenRoot;         // ends with "/"
    QString strTitleNo;         // the title label as typed
    bool bNoTitleLabel = false; // installed as "000.dcs"
    CPageTable pages;           // the page table as adjusted
};

enum class BookInstallOutcome {
    Refused,       // an input or book check failed, or the pen cannot take it; nothing written
    Declined,      // a book of that label was there and the user kept it
    CopyFailed,    // the copy (or storing its table, or giving it its name) failed; the pen is as
                   // before
    PrepareFailed, // the copy could not be prepared for the pen; it was removed again
    Installed,     // the book is on the pen under its name, prepared, with its page table
    TitleTaken,    // another install put a book under the label meanwhile; that one was kept
};

struct BookInstallResult {
    BookInstallOutcome outcome = BookInstallOutcome::Refused;
    QString strText;    // the last status text; empty when declined
    QString strWarning; // installed, but the pen could not confirm the write (also in strText)
    QString strTarget;  // "USER/CUSTOM/NNN.dcs" on the pen, once known
    int nTitleNo = 0;
};

// The checks before anything else: a book was chosen, a title label typed and from 1 to 999. The
// status text when one fails; otherwise the title number.
ResultOf<int> CheckInstallInput(const QString& strBookPath, const QString& strTitleNo);

// Installs the book on the pen under its title label: checks the book (size, pages, page-code
// span), makes the book folder (refused when a link leads it off the pen or round in a loop),
// asks before replacing a book, checks the pen's check value and the free space, copies the book
// under a fresh temporary name of its own (".NNN.dcs.XXXXXX.tmp", locked while the install runs),
// prepares it for the pen with its check value and title number, stores the page table and only
// then gives it the book's name, replacing a book there only with the user's Yes. An earlier
// book of that label stays until then, unless the new one fits only in its place: then it goes
// before the copy (refused when it is the very book to install). A failure leaves no temporary
// file; a failure of the pen says why (read-only, full, a link loop) after the catalogue text.
BookInstallResult InstallBook(const BookInstallRequest& request, IBookInstallView& view);
