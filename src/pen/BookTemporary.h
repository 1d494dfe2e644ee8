#pragma once

#include "platform/FileCopy.h"
#include "platform/Result.h"
#include "platform/SafeFile.h"

#include <QString>
#include <cstdint>
#include <optional>

// The steps both installs (a package, a coordinate book) take to put a book file on a pen, so
// that each rule holds in one place: the room a book needs, the temporary copy that a running
// install keeps locked, the final name that replaces a book only with the user's Yes, and the
// reasons of failures in the user's words.

// Why a write on the pen failed, as a sentence for the user: the pen is read-only, full, or a
// link on it leads round in a loop, as the system says (nErrno) or the pen's file system tells
// (strOnPen, any path on the pen, asked when nErrno is 0). Empty when none of these applies.
QString PenWriteProblem(int nErrno, const QString& strOnPen = {});

// Where a book of nSize bytes from strSource finds room on a pen with nFree bytes free, decided
// before anything on the pen changes. bReplacing: strTarget holds a book that the user agreed to
// replace.
enum class BookRoom {
    Beside,     // beside the old book (or where none is): nothing is removed before the copy
    OldPlace,   // only once the old book is gone, which is not the source: it goes first
    None,       // not even in the old book's place
    SourceOnly, // only in the old book's place, but the old book is the very file to install
};
BookRoom FindBookRoom(const QString& strSource, std::uint64_t nSize, std::uint64_t nFree,
                      const QString& strTarget, bool bReplacing);
// The reason of BookRoom::SourceOnly, for the user.
QString SourceOnlyProblem();

// Refuses a check value that no prepared copy can hold (the pen's identity file is damaged),
// before anything is written: fails with the reason.
Result CheckValueProblem(const QString& strCheckNum);

// A book's copy on its way onto the pen: a fresh hidden temporary beside the target, locked for
// as long as this object lives (a clean-up of leftovers leaves it alone), and removed again
// unless it was given the book's name.
class CBookTemporary {
public:
    CBookTemporary() = default;
    CBookTemporary(const CBookTemporary&) = delete;
    CBookTemporary& operator=(const CBookTemporary&) = delete;
    ~CBookTemporary();

    // Creates the temporary beside strTarget (".NAME.XXXXXX" and strSuffix). Failure: the reason
    // (PenWriteProblem, else the system's text).
    Result Create(const QString& strTarget, const QString& strSuffix = {});
    // Copies strSource into it, flushed to the pen. Failure: the reason, as Create's.
    Result CopyFrom(const QString& strSource, const CopyProgress& progress);
    const QString& Path() const { return m_strPath; }

    // Gives the copy the name strTarget (MoveIntoPlace): an existing strTarget is replaced only
    // with bReplace. A copy not moved is removed at once. *pProblem (when given) receives the
    // reason of Failed and of MovedUnflushed.
    MoveOutcome Place(const QString& strTarget, bool bReplace, QString* pProblem = nullptr);

private:
    void Discard();

    int m_nFd = -1;
    QString m_strPath;
};

// What an install reports besides its catalogue texts: that the book is in place but the pen
// could not confirm the write (with the system's reason), and that another install took the
// title number while this one copied.
QString UnconfirmedWarning(const QString& strProblem);
QString TakenMeanwhileProblem();
