#pragma once

#include "pen/Mirvane.h"
#include "platform/Result.h"

#include <QString>

#include <optional>
#include <sys/stat.h>

// The two kinds of book a pen holds in USER/CUSTOM/: Lexmora's packages (".das", copies of
// ".dab") and coordinate books (".dcs", copies of ".dcb").
enum class BookCopyKind { Package, CoordinateBook };

// What a book file tells of itself.
struct BookCopyFacts {
    BookCopyKind kind = BookCopyKind::Package;
    QString strName;  // a package's book name; a coordinate book's title (English first), no "DCB"
    qint64 nSize = 0; // bytes
    std::optional<PreparedFor> prepared; // nullopt: not prepared
    int nSounds = 0;                     // package: the OIDs its index gives a sound
    int nPages = 0; // coordinate book: pages, page-code span and page table entries in use
    int nSpan = 0;
    int nPapers = 0;
};

// Reads a book file (a package, a coordinate book, or a copy of either on a pen) and checks its
// structure: a package all through, as CPackageReader checks it; a coordinate book's header as the
// book library reads it (magic, version, identifier, pages, span). A file named ".das" or ".dab"
// must be a package, one named ".dcs" or ".dcb" a coordinate book; any other name takes what the
// content is. Only a plain file that is not a link is opened, never waiting on a pipe or a device,
// and every read is bounded by the file's size. Failure: the first damage found, in the user's
// words (without the file's name).
Result ReadBookCopy(const QString& strFile, BookCopyFacts* pFacts);

// What the first kHeaderSize bytes of a book file of the given kind tell, and nothing beyond them
// (a listing of a pen with hundreds of books reads only their headers): a package's kind byte,
// format word, marker and lowest OID, and a file long enough for its header and tail; a coordinate
// book's magic, version, identifier, pages and span. The name is a coordinate book's title in
// nLanguage (0 Simplified Chinese, 1 Traditional Chinese, 2 English), else its English one.
// Opened as ReadBookCopy opens. Failure: the damage found, in the user's words.
Result ReadBookHeader(const QString& strFile, BookCopyKind kind, int nLanguage,
                      BookCopyFacts* pFacts);
// The same for the entry pName of the folder open as nDirFd (AT_FDCWD: a path), with what the
// entry is (*pStat, when given and the entry could be looked at) for a listing that needs its
// size and time too.
Result ReadBookHeaderAt(int nDirFd, const char* pName, BookCopyKind kind, int nLanguage,
                        BookCopyFacts* pFacts, struct stat* pStat);

// Checks a copy installed on a pen as a whole: what ReadBookCopy checks, then a preparation block
// with its marker, a title number in the range of its kind (and, for a copy named "NNN.das" or
// "NNN.dcs" with NNN not 000, the number NNN) and a check value padded with zero bytes, and for a
// coordinate book a page table with at least one entry in use, whose entries in use are each
// 650 + r * (span + 3) for a page r (0 for the first) of the book, no value twice. With strOriginal
// (not empty) the copy must also be the original byte for byte, preparation block (and page table)
// apart, and as long. Failure: the first damage or difference, a difference with its byte offset.
Result VerifyBookCopy(const QString& strCopy, const QString& strOriginal, BookCopyFacts* pFacts);

// Why a file of this mode is not read as a book: "not a plain file (a link)" and the like.
QString NotPlainFileText(mode_t mode);

// Whether strCopy is strOriginal byte for byte, and as long. Failure: the first difference with its
// byte offset, or why one of them cannot be read.
Result CompareWholeFiles(const QString& strCopy, const QString& strOriginal);

// One line about a book file that has been read: its kind and name, what it holds, its size and
// what it was prepared for, such as
// package "My Book": 3 sounds, 12345 bytes, prepared for check value C0FFEE as title 001
QString BookCopySummary(const BookCopyFacts& facts);
