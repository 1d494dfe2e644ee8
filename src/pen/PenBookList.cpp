#include "pen/PenBookList.h"

#include "pen/BookFolder.h"
#include "pen/BookLayout.h"
#include "pen/PenList.h"
#include "pen/TaliInfo.h"
#include "platform/FolderEntries.h"
#include "platform/SafeFile.h"
#include "shared/TitleNumber.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace {

bool HasSuffix(const QString& strName, const char* pSuffix) {
    return strName.endsWith(QLatin1String(pSuffix), Qt::CaseInsensitive);
}

std::optional<BookCopyKind> KindOfName(const QString& strName) {
    if (HasSuffix(strName, ".das") || HasSuffix(strName, ".dab"))
        return BookCopyKind::Package;
    if (HasSuffix(strName, ".dcs") || HasSuffix(strName, ".dcb"))
        return BookCopyKind::CoordinateBook;
    return std::nullopt;
}

bool IsInstalledSuffix(const QString& strName) {
    return HasSuffix(strName, ".das") || HasSuffix(strName, ".dcs");
}

// The size (of a plain file) and time of an entry.
void SetFileFacts(const struct stat& st, PenBook* pBook) {
    pBook->nSize = S_ISREG(st.st_mode) ? static_cast<qint64>(st.st_size) : 0;
    // In UTC: the local time zone is looked up only where a time is shown.
    pBook->modified = QDateTime::fromSecsSinceEpoch(st.st_mtim.tv_sec, Qt::UTC);
}

bool LookAt(const QString& strPath, PenBook* pBook, struct stat* pStat) {
    if (::lstat(QFile::encodeName(strPath).constData(), pStat) != 0)
        return false;
    SetFileFacts(*pStat, pBook);
    return true;
}

// What an interrupted install of a kind leaves: ".NNN.dcs.*.tmp" a coordinate book's.
BookCopyKind LeftoverKind(const QString& strName) {
    return strName.size() > 8 &&
                   strName.mid(4, 5).compare(QLatin1String(".dcs."), Qt::CaseInsensitive) == 0
               ? BookCopyKind::CoordinateBook
               : BookCopyKind::Package;
}

// Why the pen will not see a book under this name in its book folder; empty when it will.
QString NameProblem(const QString& strFolder, const QString& strName, BookCopyKind kind,
                    int* pTitle) {
    if (!IsInstalledSuffix(strName))
        return QCoreApplication::translate(
            "PenBooks", "Not installed: the pen reads only .das and .dcs files. Install it with "
                        "\"Install a Book from a File...\".");
    const std::optional<InstalledBookId> id = ParseInstalledBookName(strName);
    if (!id)
        return QCoreApplication::translate(
            "PenBooks", "The pen reads only names of three digits, such as 001.das or 120.dcs.");
    *pTitle = id->nTitle;
    if (kind == BookCopyKind::Package &&
        (id->nTitle < 1 || id->nTitle > BookLayout::kMaxPackageTitleNumber))
        return QCoreApplication::translate(
                   "PenBooks", "The title number is out of range: sound books take 1 to %1.")
            .arg(BookLayout::kMaxPackageTitleNumber);
    // The name the pen looks for is all small letters.
    const bool bExact = std::none_of(strName.cbegin(), strName.cend(),
                                     [](QChar c) { return c >= u'A' && c <= u'Z'; });
    const QString strExpected = bExact ? strName : InstalledBookName(kind, id->nTitle);
    if (!bExact) {
        // Where the file system tells letters' case apart, the pen does not find "001.DAS".
        struct stat st {};
        const bool bFound =
            ::lstat(QFile::encodeName(strFolder + strExpected).constData(), &st) == 0;
        struct stat mine {};
        const bool bSame =
            bFound && ::lstat(QFile::encodeName(strFolder + strName).constData(), &mine) == 0 &&
            mine.st_ino == st.st_ino && mine.st_dev == st.st_dev;
        if (!bSame)
            return QCoreApplication::translate(
                       "PenBooks", "The pen looks for %1: on this pen letter case matters.")
                .arg(strExpected);
    }
    return {};
}

void TakeHeader(const Result& read, const BookCopyFacts& facts, const QString& strCheckNum,
                PenBook* pBook) {
    if (!read) {
        pBook->state = PenBookState::Damaged;
        pBook->strReason = read.strError;
        return;
    }
    pBook->strName = facts.strName;
    if (!facts.prepared) {
        pBook->preparation = PenBookPreparation::NotPrepared;
        return;
    }
    pBook->nPreparedTitle = facts.prepared->nTitleNumber;
    pBook->preparation = facts.prepared->strCheckNum == strCheckNum ? PenBookPreparation::ThisPen
                                                                    : PenBookPreparation::OtherPen;
}

void ReadHeaderInto(const QString& strPath, const QString& strCheckNum, int nLanguage,
                    PenBook* pBook) {
    BookCopyFacts facts;
    const Result read = ReadBookHeader(strPath, pBook->kind, nLanguage, &facts);
    TakeHeader(read, facts, strCheckNum, pBook);
}

// A book the pen sees by its name and reads: whether it will play it.
void JudgePreparation(PenBook* pBook) {
    switch (pBook->preparation) {
    case PenBookPreparation::NotPrepared:
        pBook->state = PenBookState::Unseen;
        pBook->strReason = QCoreApplication::translate(
            "PenBooks", "Not prepared for a pen (copied by hand?): install it with "
                        "\"Install a Book from a File...\" to prepare it for this pen.");
        return;
    case PenBookPreparation::OtherPen:
        pBook->state = PenBookState::Unseen;
        pBook->strReason = QCoreApplication::translate(
            "PenBooks", "Prepared for another pen (copied by hand?): this pen does not play "
                        "it. Copy it with \"Copy to Another Pen...\" or install it again.");
        return;
    case PenBookPreparation::ThisPen:
    case PenBookPreparation::Unknown:
        break;
    }
    // "000.dcs", a coordinate book without a title label, may be prepared for any number.
    if (pBook->nTitle != 0 && pBook->nPreparedTitle != pBook->nTitle) {
        pBook->state = PenBookState::Unseen;
        pBook->strReason =
            QCoreApplication::translate(
                "PenBooks",
                "Prepared as title %1 but named %2: the pen does not find it under this name.")
                .arg(TitleNumberText(pBook->nPreparedTitle), pBook->strFileName);
    }
}

} // namespace

QString PenBookStateText(PenBookState state) {
    switch (state) {
    case PenBookState::Whole:
        return QCoreApplication::translate("PenBooks", "whole");
    case PenBookState::Damaged:
        return QCoreApplication::translate("PenBooks", "damaged");
    case PenBookState::Leftover:
        return QCoreApplication::translate("PenBooks", "leftover of an interrupted install");
    case PenBookState::Unseen:
        return QCoreApplication::translate("PenBooks", "not seen by the pen");
    }
    return {};
}

QString PenBookPreparationText(PenBookPreparation preparation) {
    switch (preparation) {
    case PenBookPreparation::ThisPen:
        return QCoreApplication::translate("PenBooks", "this pen");
    case PenBookPreparation::OtherPen:
        return QCoreApplication::translate("PenBooks", "another pen");
    case PenBookPreparation::NotPrepared:
        return QCoreApplication::translate("PenBooks", "not prepared");
    case PenBookPreparation::Unknown:
        break;
    }
    return QStringLiteral("-");
}

QString RoomText(std::uint64_t nBytes) {
    if (nBytes < 1000)
        return QCoreApplication::translate("PenBooks", "%1 bytes").arg(nBytes);
    const char* units[] = {"kB", "MB", "GB", "TB"};
    double dValue = static_cast<double>(nBytes) / 1000.0;
    int nUnit = 0;
    while (dValue >= 1000.0 && nUnit < 3) {
        dValue /= 1000.0;
        ++nUnit;
    }
    return QStringLiteral("%1 %2").arg(dValue, 0, 'f', dValue < 10 ? 1 : 0).arg(units[nUnit]);
}

ResultOf<PenBookListing> ListPenBooks(const QString& strRoot, int nLanguage) {
    using Listing = ResultOf<PenBookListing>;
    if (CTaliInfo::IdentityFile(strRoot).isEmpty())
        return Listing::Fail(QCoreApplication::translate(
                                 "PenBooks", "%1 is no pen: it holds no pen identity file (%2).")
                                 .arg(strRoot, QString::fromLatin1(CTaliInfo::kIdentityFile)));
    PenBookListing listing;
    listing.strRoot = strRoot;
    QString strFolder;
    if (const Result folder = CheckBookFolder(strRoot, &strFolder); !folder)
        return Listing::Fail(folder.strError);
    listing.strBookFolder = strFolder.mid(strRoot.size());
    listing.strCheckNum = CTaliInfo::GetBookCheckNum(strRoot);

    // The book folder, by name: books, leftovers, names like books that the pen passes over.
    // Each book is looked at once, through the folder and without following a link.
    ForEachEntry(strFolder, [&](CDirEntry& entry) {
        const QString strName = QFile::decodeName(entry.Name());
        const std::optional<BookCopyKind> kind = KindOfName(strName);
        const bool bLeftover = IsInstallLeftover(strName);
        if (!kind && !bLeftover)
            return true;
        PenBook book;
        book.strFileName = strName;
        book.strRelative = listing.strBookFolder + strName;
        struct stat st {};
        const bool bPlain = entry.ListedType() == DT_REG;
        if (!bPlain && ::fstatat(entry.DirFd(), entry.Name(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return true; // gone since the folder was listed
        // "._001.das" is a desktop's file beside a book, which the clean-up lists.
        if (IsDesktopLeftoverName(strName, !bPlain && S_ISDIR(st.st_mode)))
            return true;
        if (bLeftover) {
            if (bPlain && ::fstatat(entry.DirFd(), entry.Name(), &st, AT_SYMLINK_NOFOLLOW) != 0)
                return true;
            if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
                return true;
            // The copy of an install that still runs is no leftover and has no state yet.
            if (S_ISREG(st.st_mode) && IsInUse(strFolder + strName))
                return true;
            SetFileFacts(st, &book);
            book.state = PenBookState::Leftover;
            book.kind = LeftoverKind(strName);
            listing.books.append(book);
            return true;
        }
        book.kind = *kind;
        if (bPlain || S_ISREG(st.st_mode)) {
            BookCopyFacts facts;
            const Result read =
                ReadBookHeaderAt(entry.DirFd(), entry.Name(), book.kind, nLanguage, &facts, &st);
            SetFileFacts(st, &book);
            TakeHeader(read, facts, listing.strCheckNum, &book);
        } else {
            SetFileFacts(st, &book);
            book.state = PenBookState::Damaged;
            book.strReason = NotPlainFileText(st.st_mode);
        }
        const QString strProblem = NameProblem(strFolder, strName, book.kind, &book.nTitle);
        if (!strProblem.isEmpty()) {
            book.state = PenBookState::Unseen;
            book.strReason = book.strReason.isEmpty()
                                 ? strProblem
                                 : strProblem + QStringLiteral(" ") + book.strReason;
        } else if (book.state == PenBookState::Whole) {
            JudgePreparation(&book);
        }
        listing.books.append(book);
        return true;
    });

    // Books by kind, title number and name, leftovers after them by name.
    std::stable_sort(listing.books.begin(), listing.books.end(),
                     [](const PenBook& a, const PenBook& b) {
                         if (a.IsBook() != b.IsBook())
                             return a.IsBook();
                         if (!a.IsBook())
                             return a.strFileName < b.strFileName;
                         if (a.kind != b.kind)
                             return a.kind == BookCopyKind::Package;
                         if (a.nTitle != b.nTitle)
                             return a.nTitle < b.nTitle;
                         return a.strFileName < b.strFileName;
                     });

    // The rest of the pen: what a clean-up takes, and books where the pen does not look.
    const PenScan scan = ScanPen(strRoot, listing.strBookFolder);
    listing.cleanUp = scan.cleanUp;
    listing.room.nCleanUp = scan.nCleanUpBytes;
    for (const QString& strRelative : scan.misplacedBooks) {
        PenBook book;
        book.strRelative = strRelative;
        book.strFileName = QFileInfo(strRelative).fileName();
        book.kind = KindOfName(book.strFileName).value_or(BookCopyKind::Package);
        struct stat st {};
        if (!LookAt(strRoot + strRelative, &book, &st))
            continue;
        if (const std::optional<InstalledBookId> id = ParseInstalledBookName(book.strFileName))
            book.nTitle = id->nTitle;
        ReadHeaderInto(strRoot + strRelative, listing.strCheckNum, nLanguage, &book);
        const QString strWhere =
            QCoreApplication::translate("PenBooks",
                                        "In the wrong folder: the pen reads books only from %1.")
                .arg(listing.strBookFolder.isEmpty() ? BookFolderPath() : listing.strBookFolder);
        book.strReason = book.state == PenBookState::Damaged
                             ? strWhere + QStringLiteral(" ") + book.strReason
                             : strWhere;
        book.state = PenBookState::Unseen;
        listing.books.append(book);
    }

    std::stable_partition(listing.books.begin(), listing.books.end(),
                          [](const PenBook& book) { return book.IsBook(); });

    // Free is what the user may still write; blocks a file system keeps for its owner are
    // neither free nor anybody's files.
    std::uint64_t nUsed = 0;
    struct statvfs fs {};
    if (::statvfs(QFile::encodeName(strRoot).constData(), &fs) == 0) {
        listing.room.nTotal = static_cast<std::uint64_t>(fs.f_blocks) * fs.f_frsize;
        listing.room.nFree = static_cast<std::uint64_t>(fs.f_bavail) * fs.f_frsize;
        nUsed = static_cast<std::uint64_t>(fs.f_blocks - fs.f_bfree) * fs.f_frsize;
    }
    for (const PenBook& book : listing.books) {
        if (book.IsBook())
            listing.room.nBooks += static_cast<std::uint64_t>(book.nSize);
    }
    listing.room.nOther = nUsed > listing.room.nBooks ? nUsed - listing.room.nBooks : 0;
    return Listing::Ok(listing);
}
