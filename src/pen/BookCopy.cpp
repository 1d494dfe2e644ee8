/*
 * Finds out what a book file is, collects facts about it and checks an installed copy against its
 * original. ReadOpen is the common first half: it opens the file, settles its kind from the
 * contents and returns the facts with the header bytes. ReadBookCopy stops there, while
 * VerifyBookCopy takes the same open file and header through the preparation, title, page table
 * and comparison checks. ReadBookHeaderAt is a lighter way in that is told the kind and reads no
 * further than the header. Facts reach the caller only when the whole call succeeds; otherwise the
 * Result carries the reason.
 */
#include "pen/BookCopy.h"

#include "package/PackageReader.h"
#include "pen/BookFolder.h"
#include "pen/BookLayout.h"
#include "pen/PenList.h"
#include "platform/SafeFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

using namespace BookLayout;

namespace {

// Files are compared in pieces of this size, so that no read is huge.
constexpr qint64 kComparePiece = 64 * 1024;

// Two hex digits with a leading zero, so 10 becomes "0x0A". Only the digits are put in capitals,
// since the "0x" is added separately.
QString ByteText(unsigned char n) {
    return QStringLiteral("0x") + QString::number(n, 16).rightJustified(2, u'0').toUpper();
}

// What the name of a book file says it holds.
std::optional<BookCopyKind> KindByName(const QString& strFile) {
    // Only what follows the last dot counts, in either case, so "001.DAS" is named as a package.
    // Any other ending gives nullopt: the name claims nothing, and ReadOpen goes by the contents
    // alone.
    const QString strSuffix = QFileInfo(strFile).suffix().toLower();
    if (strSuffix == QLatin1String("das") || strSuffix == QLatin1String("dab"))
        return BookCopyKind::Package;
    if (strSuffix == QLatin1String("dcs") || strSuffix == QLatin1String("dcb"))
        return BookCopyKind::CoordinateBook;
    return std::nullopt;
}

// Opens the file itself, never what a link names: it must be a plain file when looked at without
// following a link, and what is opened (without waiting) must be that same file.
Result OpenWithoutLink(QFile& file, const QString& strPath) {
    const QByteArray path = QFile::encodeName(strPath);
    struct stat named {};
    // lstat describes the link itself where stat would describe its target, so a link fails the
    // plain file test that follows.
    if (::lstat(path.constData(), &named) != 0) {
        return Result::Fail(errno == ENOENT ? QStringLiteral("no such file")
                                            : QString::fromLocal8Bit(std::strerror(errno)));
    }
    if (!S_ISREG(named.st_mode))
        return Result::Fail(NotPlainFileText(named.st_mode));
    QString strError;
    const int nFd = OpenPlainFile(strPath, false, &strError);
    if (nFd < 0)
        return Result::Fail(strError);
    // The name could come to mean another file between the look and the opening. Device and inode
    // number together identify a file, so the two must agree for the opened file and the one
    // looked at.
    struct stat opened {};
    if (::fstat(nFd, &opened) != 0 || opened.st_dev != named.st_dev ||
        opened.st_ino != named.st_ino) {
        ::close(nFd);
        return Result::Fail(QStringLiteral("it was replaced while it was being opened"));
    }
    // With AutoCloseHandle the QFile closes the descriptor from here on. If open() fails it has
    // not taken it over, so it is closed by hand.
    if (!file.open(nFd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(nFd);
        return Result::Fail(QStringLiteral("cannot be opened"));
    }
    return Result::Ok();
}

// Reads exactly nSize bytes at nAt; false at the end of the file or on an error.
bool ReadAt(QFile& file, qint64 nAt, char* pData, qint64 nSize) {
    // Each read seeks first, so callers need not care where CPackageReader or an earlier check
    // left the file's position.
    if (!file.seek(nAt))
        return false;
    qint64 nDone = 0;
    while (nDone < nSize) {
        const qint64 nRead = file.read(pData + nDone, nSize - nDone);
        // Zero is the end of the file. It has to stop the loop as an error does, or the loop would
        // never finish.
        if (nRead <= 0)
            return false;
        nDone += nRead;
    }
    return true;
}

// The first bytes of the file, at most a header's worth.
QByteArray HeaderOf(QFile& file, qint64 nSize) {
    // A file smaller than the header gives all of its bytes, so the result can be short without an
    // error. A failed read gives an empty array instead, which ReadOpen notices by comparing
    // sizes.
    QByteArray header(std::min(nSize, kHeaderSize), '\0');
    if (!ReadAt(file, 0, header.data(), header.size()))
        return {};
    return header;
}

// Where the preparation block of a kind lies, and the title numbers it may name.
qsizetype PreparationAt(BookCopyKind kind) {
    // The block lies at a different offset in each kind of file, while its inner layout is shared.
    // Readers of the block therefore add offsets such as kTitleNumberInBlock to this one.
    return kind == BookCopyKind::Package ? kPackagePreparationAt : kBookPreparationAt;
}
int MaxTitleNumber(BookCopyKind kind) {
    return kind == BookCopyKind::Package ? kMaxPackageTitleNumber : kMaxBookTitleNumber;
}

// Needs a full header, because the fields are read at fixed offsets; both callers make sure of its
// size first. The fields are tested in turn and the first bad one is reported with its offset and
// value.
Result CheckBookHeader(const QByteArray& header) {
    if (const std::uint32_t nVersion = U32At(header, kVersionAt); nVersion != kFormatVersion)
        return Result::Fail(QStringLiteral("the format version at offset %1 is %2, not %3")
                                .arg(kVersionAt)
                                .arg(nVersion)
                                .arg(kFormatVersion));
    if (!IsIdentifier(header.mid(kGuidAt, kGuidSize)))
        return Result::Fail(QStringLiteral("the identifier at offset %1 is not %2 characters "
                                           "from 0x21 to 0x7E")
                                .arg(kGuidAt)
                                .arg(kGuidSize));
    // The limits also protect later steps: TakeBookFacts stores the number as an int, and
    // CheckPageTable uses it to bound the rows.
    if (const std::uint32_t nPages = U32At(header, kPagesAt); nPages < 1 || nPages > kMaxPages)
        return Result::Fail(QStringLiteral("the number of pages at offset %1 is %2, not 1 to %3")
                                .arg(kPagesAt)
                                .arg(nPages)
                                .arg(kMaxPages));
    // The span becomes part of the divisor in CheckPageTable, so a value outside its limits must
    // not get that far.
    if (const std::uint32_t nSpan = U32At(header, kSpanAt); nSpan < 1 || nSpan > kMaxSpan)
        return Result::Fail(QStringLiteral("the page-code span at offset %1 is %2, not 1 to %3")
                                .arg(kSpanAt)
                                .arg(nSpan)
                                .arg(kMaxSpan));
    return Result::Ok();
}

// What a sound coordinate book's header tells: its title in nLanguage, pages, span and the papers
// its page table puts a page on.
void TakeBookFacts(const QByteArray& header, int nLanguage, BookCopyFacts* pFacts) {
    // The stored title begins with a fixed prefix, which is cut off by its length to leave the
    // name.
    pFacts->strName = TitleFor(header, nLanguage).mid(TitlePrefix().size());
    pFacts->nPages = static_cast<int>(U32At(header, kPagesAt));
    pFacts->nSpan = static_cast<int>(U32At(header, kSpanAt));
    // Counts the entries in use, four bytes each, where zero means a paper with no page. The count
    // is added to what pFacts already holds, so the facts must come in fresh.
    for (qsizetype i = 0; i < kPageTableEntries; ++i) {
        if (U32At(header, kPageTableAt + i * 4) != 0)
            ++pFacts->nPapers;
    }
}

// Opens and reads a book file: its facts, and the header for the checks that follow.
Result ReadOpen(QFile& file, const QString& strFile, BookCopyFacts* pFacts, QByteArray* pHeader) {
    if (const Result opened = OpenWithoutLink(file, strFile); !opened)
        return opened;
    // Gathered here and copied out at the very end, so a failure on the way leaves the caller's
    // facts and header untouched.
    BookCopyFacts facts;
    facts.nSize = file.size();
    const QByteArray header = HeaderOf(file, facts.nSize);
    // Compared with the expected size and not with zero: an empty file rightly gives an empty
    // header and goes on to be refused as neither kind.
    if (header.size() != std::min(facts.nSize, kHeaderSize))
        return Result::Fail(QStringLiteral("cannot be read: %1").arg(file.errorString()));

    // A package is told by its whole structure, and first, as the book library tells it: a label
    // package's name starts at offset 0 and may look like a coordinate book's magic.
    const std::optional<BookCopyKind> named = KindByName(strFile);
    // Works on the same open file, which it does not own. It is needed after the decision as well,
    // for the book name and the entries, or for the reason why the file is not a package.
    CPackageReader reader;
    if (reader.Read(&file)) {
        facts.kind = BookCopyKind::Package;
    } else if (header.size() == kHeaderSize && HasBookMagic(header)) {
        facts.kind = BookCopyKind::CoordinateBook;
    } else if (named == BookCopyKind::Package) {
        // Neither form fitted, so the name decides which reason to give: the package reader's for
        // a package's name, the size or the magic for a coordinate book's, and both kinds when the
        // name claims nothing.
        return Result::Fail(QStringLiteral("not a package: %1").arg(reader.ErrorString()));
    } else if (named == BookCopyKind::CoordinateBook) {
        return Result::Fail(header.size() < kHeaderSize
                                ? QStringLiteral("not a coordinate book: %1 bytes, fewer than "
                                                 "its %2-byte header")
                                      .arg(facts.nSize)
                                      .arg(kHeaderSize)
                                : QStringLiteral("not a coordinate book: it does not begin with "
                                                 "\"LXCB\""));
    } else {
        return Result::Fail(QStringLiteral("neither a package nor a coordinate book (as a "
                                           "package: %1)")
                                .arg(reader.ErrorString()));
    }
    // The contents have settled the kind, and a name that claims the other one is an error: a
    // package called "007.dcs" is refused. A file with an unknown ending passes.
    if (named && *named != facts.kind)
        return Result::Fail(facts.kind == BookCopyKind::Package
                                ? QStringLiteral("a package under a coordinate book's name")
                                : QStringLiteral("a coordinate book under a package's name"));

    if (facts.kind == BookCopyKind::Package) {
        facts.strName = reader.Header().strBookName;
        // Counts index entries, so an OID with two sounds counts once.
        facts.nSounds = static_cast<int>(reader.Entries().size());
    } else {
        // The magic alone does not make a coordinate book usable. Its fields are checked before
        // TakeBookFacts turns them into numbers.
        if (const Result sound = CheckBookHeader(header); !sound)
            return sound;
        TakeBookFacts(header, kEnglish, &facts);
    }
    // Left without a value when the file has no usable preparation, which is no error here: an
    // original book has none. VerifyBookCopy demands it separately.
    facts.prepared =
        ParsePreparation(header, PreparationAt(facts.kind), MaxTitleNumber(facts.kind));
    *pFacts = facts;
    *pHeader = header;
    return Result::Ok();
}

// Goes over the preparation block field by field so that each fault gets its own message with an
// offset, where ReadOpen only notes whether there is a preparation.
Result CheckPreparation(const QByteArray& header, BookCopyKind kind) {
    const qsizetype nAt = PreparationAt(kind);
    if (std::memcmp(header.constData() + nAt, kPreparedMarker, 4) != 0)
        return Result::Fail(
            QStringLiteral("not prepared for a pen: offset %1 does not hold \"PREP\"").arg(nAt));
    // Read as unsigned, so a stored number with its top bit set is very large and fails the upper
    // limit instead of turning negative.
    const std::uint32_t nNumber = U32At(header, nAt + kTitleNumberInBlock);
    if (nNumber < 1 || nNumber > static_cast<std::uint32_t>(MaxTitleNumber(kind)))
        return Result::Fail(QStringLiteral("the title number at offset %1 is %2, not 1 to %3")
                                .arg(nAt + kTitleNumberInBlock)
                                .arg(nNumber)
                                .arg(MaxTitleNumber(kind)));
    // The check value ends at its first zero byte; zero bytes fill the rest of its field.
    const qsizetype nValueAt = nAt + kCheckValueInBlock;
    const qsizetype nEnd = FieldBytes(header, nValueAt, kCheckValueSize).size();
    // Starts at the first byte after the value: a value of 4 characters leaves the field from its
    // fifth byte on to be checked. A value that fills the field leaves nothing to check.
    for (qsizetype i = nValueAt + nEnd; i < nValueAt + kCheckValueSize; ++i) {
        if (header[i] != '\0')
            return Result::Fail(QStringLiteral("the check value at offset %1 is not padded with "
                                               "zero bytes: offset %2 holds %3")
                                    .arg(nValueAt)
                                    .arg(i)
                                    .arg(ByteText(static_cast<unsigned char>(header[i]))));
    }
    return Result::Ok();
}

// A copy named as the pen names its books ("NNN.das", "NNN.dcs") must be prepared for that
// number; "000.dcs", a book installed without a title label, may hold any.
Result CheckTitleAgainstName(const QString& strFile, const QByteArray& header, BookCopyKind kind) {
    const std::optional<InstalledBookId> named =
        ParseInstalledBookName(QFileInfo(strFile).fileName());
    // A name that is not in the pen's form and the name for title 0 both end up as 0, and neither
    // asks for a certain number.
    const int nNamed = named ? named->nTitle : 0;
    if (nNamed == 0)
        return Result::Ok();
    const qsizetype nAt = PreparationAt(kind) + kTitleNumberInBlock;
    const std::uint32_t nNumber = U32At(header, nAt);
    // A file named "012.das" whose block holds 13 fails here, although 13 may be a valid number in
    // itself.
    if (nNumber != static_cast<std::uint32_t>(nNamed))
        return Result::Fail(QStringLiteral("the title number at offset %1 is %2, but the file is "
                                           "named for title %3")
                                .arg(nAt)
                                .arg(nNumber)
                                .arg(TitleNumberText(nNamed)));
    return Result::Ok();
}

// Every entry in use is a page's, 650 + r * (span + 3) for row r, and no two are the same; and
// at least one is in use, or the pen finds no page of the book.
Result CheckPageTable(const QByteArray& header, const BookCopyFacts& facts) {
    if (facts.nPapers == 0)
        return Result::Fail(QStringLiteral("the page table at offset %1 is all zero: no page is "
                                           "on any paper")
                                .arg(kPageTableAt));
    // The distance between the entries of two rows. With a span of 10 it is 13, so a book of 3
    // pages may use 650, 663 and 676. 660 falls between rows, and 689 would be row 3, one past the
    // last.
    const std::int64_t nStep = facts.nSpan + kEntryStepBeyondSpan;
    std::map<std::int32_t, qsizetype> seen; // value, paper index
    for (qsizetype i = 0; i < kPageTableEntries; ++i) {
        const qsizetype nAt = kPageTableAt + i * 4;
        // Read as signed, so a value of 2^31 or more becomes negative and fails as lying before
        // the first page's entry.
        const auto nValue = static_cast<std::int32_t>(U32At(header, nAt));
        if (nValue == 0)
            continue;
        // Worked out in 64 bits, because taking the first entry's value from a very low 32-bit
        // number could overflow.
        const std::int64_t nFromFirst = std::int64_t{nValue} - kFirstPageEntry;
        // The test for negative values has to be there beside the remainder: 637 is 13 below 650,
        // and with a step of 13 it leaves no remainder although it belongs to no page.
        if (nFromFirst < 0 || nFromFirst % nStep != 0 || nFromFirst / nStep >= facts.nPages)
            return Result::Fail(QStringLiteral("the page table entry of paper %1 at offset %2 is "
                                               "%3, which is no page's (%4 + %5 * r for r from 0 "
                                               "to %6)")
                                    .arg(i + 1)
                                    .arg(nAt)
                                    .arg(nValue)
                                    .arg(kFirstPageEntry)
                                    .arg(nStep)
                                    .arg(facts.nPages - 1));
        // emplace keeps the earlier entry when the value is already there, so it->second is still
        // the first paper that used it. Papers are counted from 1 in the message and from 0 in the
        // table.
        const auto [it, bNew] = seen.emplace(nValue, i);
        if (!bNew)
            return Result::Fail(QStringLiteral("the page table entries of papers %1 and %2 (at "
                                               "offsets %3 and %4) are both %5")
                                    .arg(it->second + 1)
                                    .arg(i + 1)
                                    .arg(kPageTableAt + it->second * 4)
                                    .arg(nAt)
                                    .arg(nValue));
    }
    return Result::Ok();
}

// The copy is the original byte for byte, apart from the bytes from nSkipFrom to nSkipTo, and as
// long.
Result CompareWithOriginal(QFile& copy, const QString& strOriginal, qint64 nSkipFrom,
                           qint64 nSkipTo) {
    QFile original;
    if (const Result opened = OpenPlainFile(original, strOriginal, QIODevice::ReadOnly); !opened)
        return Result::Fail(QStringLiteral("the original cannot be read: %1").arg(opened.strError));
    const qint64 nCopySize = copy.size();
    const qint64 nOriginalSize = original.size();
    // Only the length both files have is compared at first, so a changed byte is reported before a
    // difference in length.
    const qint64 nCommon = std::min(nCopySize, nOriginalSize);
    QByteArray mine(kComparePiece, Qt::Uninitialized);
    QByteArray theirs(kComparePiece, Qt::Uninitialized);
    for (qint64 nAt = 0; nAt < nCommon; nAt += kComparePiece) {
        const qint64 nPiece = std::min(kComparePiece, nCommon - nAt);
        if (!ReadAt(copy, nAt, mine.data(), nPiece))
            return Result::Fail(
                QStringLiteral("cannot be read at offset %1: %2").arg(nAt).arg(copy.errorString()));
        if (!ReadAt(original, nAt, theirs.data(), nPiece))
            return Result::Fail(QStringLiteral("the original cannot be read at offset %1: %2")
                                    .arg(nAt)
                                    .arg(original.errorString()));
        // Most of the work ends here: the bytes of a piece are looked at one by one only when the
        // piece differs somewhere.
        if (std::memcmp(mine.constData(), theirs.constData(), static_cast<size_t>(nPiece)) == 0)
            continue;
        for (qint64 i = 0; i < nPiece; ++i) {
            const qint64 nOffset = nAt + i;
            // The skipped range is tested by the offset in the file, so it may begin or end inside
            // a piece or run across several. nSkipFrom is skipped and nSkipTo is compared again,
            // and equal numbers skip nothing.
            if (mine[i] == theirs[i] || (nOffset >= nSkipFrom && nOffset < nSkipTo))
                continue;
            return Result::Fail(QStringLiteral("differs from the original at offset %1 (%2 in "
                                               "the copy, %3 in the original)")
                                    .arg(nOffset)
                                    .arg(ByteText(static_cast<unsigned char>(mine[i])))
                                    .arg(ByteText(static_cast<unsigned char>(theirs[i]))));
        }
    }
    // The common part matches, so only the length is left to differ. A copy of 1000 bytes beside
    // an original of 1200 is reported as differing from offset 1000 on.
    if (nCopySize != nOriginalSize)
        return Result::Fail(QStringLiteral("the copy has %1 bytes, the original %2: they differ "
                                           "from offset %3 on")
                                .arg(nCopySize)
                                .arg(nOriginalSize)
                                .arg(nCommon));
    return Result::Ok();
}

} // namespace

// Gives the facts of a book whether it is prepared or not. pFacts must not be null, unlike in
// VerifyBookCopy.
Result ReadBookCopy(const QString& strFile, BookCopyFacts* pFacts) {
    QFile file;
    QByteArray header;
    return ReadOpen(file, strFile, pFacts, &header);
}

Result VerifyBookCopy(const QString& strCopy, const QString& strOriginal, BookCopyFacts* pFacts) {
    // Stays open until the end, so the bytes compared with the original come from the same file
    // whose header was checked, even if the name is given to another file meanwhile.
    QFile file;
    QByteArray header;
    BookCopyFacts facts;
    if (const Result read = ReadOpen(file, strCopy, &facts, &header); !read)
        return read;
    // Comes before the title check, which reads its number from the same block and would otherwise
    // report a title mismatch for a file that was never prepared.
    if (const Result prepared = CheckPreparation(header, facts.kind); !prepared)
        return prepared;
    if (const Result named = CheckTitleAgainstName(strCopy, header, facts.kind); !named)
        return named;
    const bool bBook = facts.kind == BookCopyKind::CoordinateBook;
    // A package has no page table, so this is for coordinate books only.
    if (bBook) {
        if (const Result table = CheckPageTable(header, facts); !table)
            return table;
    }
    // An empty path means that there is no original to compare with, and the checks on the copy
    // alone decide.
    if (!strOriginal.isEmpty()) {
        // What installing changes: the preparation block, and a coordinate book's page table
        // right after it.
        const qint64 nSkipFrom = PreparationAt(facts.kind);
        // The end is one past the last skipped byte. For a coordinate book it is the end of the
        // page table, for a package the end of the preparation block. These bytes are left out of
        // the comparison, so the checks above are what covers them.
        const qint64 nSkipTo =
            bBook ? kPageTableAt + kPageTableEntries * 4 : nSkipFrom + kPreparationSize;
        if (const Result same = CompareWithOriginal(file, strOriginal, nSkipFrom, nSkipTo); !same)
            return same;
    }
    // Callers that only want the verdict may pass null.
    if (pFacts)
        *pFacts = facts;
    return Result::Ok();
}

// Meant for modes that are not a regular file's. What matches none of the tests is called a
// device, which covers character and block devices alike.
QString NotPlainFileText(mode_t mode) {
    const char* pWhat = S_ISLNK(mode)    ? "a link"
                        : S_ISDIR(mode)  ? "a folder"
                        : S_ISFIFO(mode) ? "a pipe"
                        : S_ISSOCK(mode) ? "a socket"
                                         : "a device";
    return QStringLiteral("not a plain file (%1)").arg(QLatin1String(pWhat));
}

Result CompareWholeFiles(const QString& strCopy, const QString& strOriginal) {
    QFile copy;
    if (const Result opened = OpenPlainFile(copy, strCopy, QIODevice::ReadOnly); !opened)
        return opened;
    // The empty range from 0 to 0 skips nothing, so each byte must match, and so must the length.
    return CompareWithOriginal(copy, strOriginal, 0, 0);
}

// Takes the kind on the caller's word and looks only at the header, so the number of sounds in a
// package is not filled in. pName is looked up from the folder open as nDirFd. pStat may be null.
Result ReadBookHeaderAt(int nDirFd, const char* pName, BookCopyKind kind, int nLanguage,
                        BookCopyFacts* pFacts, struct stat* pStat) {
    // Not through a link, and never waiting on a pipe; what is opened must be a plain file.
    const int nFd = ::openat(nDirFd, pName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (nFd < 0) {
        // Kept at once, because the fstatat call below may change errno before the message is
        // made.
        const int nErrno = errno;
        struct stat named {};
        // With O_NOFOLLOW a link makes openat fail with an error that says little to a user.
        // Looking at the name again, still without following it, lets the message say that it is a
        // link or whatever else it is.
        if (::fstatat(nDirFd, pName, &named, AT_SYMLINK_NOFOLLOW) == 0) {
            if (pStat)
                *pStat = named;
            if (!S_ISREG(named.st_mode))
                return Result::Fail(NotPlainFileText(named.st_mode));
        }
        return Result::Fail(nErrno == ENOENT ? QStringLiteral("no such file")
                                             : QString::fromLocal8Bit(std::strerror(nErrno)));
    }
    struct stat st {};
    if (::fstat(nFd, &st) != 0) {
        // Closing the file may change errno, so the reason is kept first.
        const int nErrno = errno;
        ::close(nFd);
        return Result::Fail(QString::fromLocal8Bit(std::strerror(nErrno)));
    }
    // Filled before the checks that follow, so the caller has the file's state even when the
    // contents are then refused.
    if (pStat)
        *pStat = st;
    // Needed after a successful opening too: a folder, or a pipe opened with O_NONBLOCK, can be
    // opened for reading without an error.
    if (!S_ISREG(st.st_mode)) {
        ::close(nFd);
        return Result::Fail(NotPlainFileText(st.st_mode));
    }
    BookCopyFacts facts;
    facts.kind = kind;
    facts.nSize = st.st_size;
    QByteArray header(std::min<qint64>(facts.nSize, kHeaderSize), Qt::Uninitialized);
    qint64 nDone = 0;
    // pread takes the position with each call and may return fewer bytes than asked for, so the
    // rest is requested from where it stopped.
    while (nDone < header.size()) {
        const ssize_t nRead =
            ::pread(nFd, header.data() + nDone, static_cast<size_t>(header.size() - nDone), nDone);
        if (nRead <= 0)
            break;
        nDone += nRead;
    }
    const int nErrno = errno;
    ::close(nFd);
    if (nDone != header.size())
        return Result::Fail(QStringLiteral("cannot be read: %1")
                                .arg(QString::fromLocal8Bit(std::strerror(nErrno))));
    // These are quick tests on a few header fields. The index, the cover record and the bitmap are
    // not looked at, so a file that passes here may still be refused by CPackageReader. The
    // package layout's names are brought in for this branch only, because both layouts have a
    // kHeaderSize.
    if (kind == BookCopyKind::Package) {
        using namespace PackageLayout;
        if (facts.nSize < kSmallestPackage)
            return Result::Fail(QStringLiteral("not a package: %1 bytes, fewer than the smallest "
                                               "package (%2)")
                                    .arg(facts.nSize)
                                    .arg(kSmallestPackage));
        // Seen as unsigned bytes, so that a kind byte from 0x80 up is shown as 128 to 255 in the
        // message and not as a negative number.
        const auto* h = reinterpret_cast<const unsigned char*>(header.constData());
        const int nKindByte = h[kKindByteAt];
        if (nKindByte != 2 && nKindByte != 3)
            return Result::Fail(QStringLiteral("not a package: the kind byte at offset %1 is %2, "
                                               "not 2 or 3")
                                    .arg(kKindByteAt)
                                    .arg(nKindByte));
        // The same limits as the full reader sets, with a value of 2^31 or more again coming out
        // negative.
        const auto nLowest = static_cast<std::int32_t>(U32At(header, kLowestOidAt));
        if (nLowest < 0 || nLowest > kHighestOid)
            return Result::Fail(QStringLiteral("not a package: the lowest OID at offset %1 is %2, "
                                               "outside 0 to %3")
                                    .arg(kLowestOidAt)
                                    .arg(nLowest)
                                    .arg(kHighestOid));
        // The name's place depends on the magic, as in the full reader: after it when it is there,
        // otherwise at offset 0. A package has one name, so nLanguage plays no part.
        const bool bMagic = std::memcmp(header.constData(), kSmartMagic, kMagicSize) == 0;
        facts.strName = PackageHeaderText(header, bMagic ? kMagicSize : 0, kNameMaxSize);
    } else {
        // Must come before the magic and the field checks, which read at fixed offsets and count
        // on a full header.
        if (header.size() < BookLayout::kHeaderSize)
            return Result::Fail(QStringLiteral("not a coordinate book: %1 bytes, fewer than its "
                                               "%2-byte header")
                                    .arg(facts.nSize)
                                    .arg(BookLayout::kHeaderSize));
        if (!HasBookMagic(header))
            return Result::Fail(
                QStringLiteral("not a coordinate book: it does not begin with \"LXCB\""));
        if (const Result sound = CheckBookHeader(header); !sound)
            return sound;
        // Here the title is taken in the caller's language, while ReadOpen takes the English one.
        TakeBookFacts(header, nLanguage, &facts);
    }
    facts.prepared = ParsePreparation(header, PreparationAt(kind), MaxTitleNumber(kind));
    *pFacts = facts;
    return Result::Ok();
}

Result ReadBookHeader(const QString& strFile, BookCopyKind kind, int nLanguage,
                      BookCopyFacts* pFacts) {
    // A device is not even opened: opening some has effects of its own.
    struct stat named {};
    // If lstat itself fails, nothing is reported yet: ReadBookHeaderAt meets the same problem and
    // gives its reason.
    if (::lstat(QFile::encodeName(strFile).constData(), &named) == 0 && !S_ISREG(named.st_mode))
        return Result::Fail(NotPlainFileText(named.st_mode));
    // AT_FDCWD makes a relative path start from the current folder, as an ordinary open would.
    return ReadBookHeaderAt(AT_FDCWD, QFile::encodeName(strFile).constData(), kind, nLanguage,
                            pFacts, nullptr);
}

// Builds one line from the facts: the part for the kind, then the size, then the preparation. A
// package with one sound could read: package "Farm": 1 sound, 2048 bytes, not prepared.
QString BookCopySummary(const BookCopyFacts& facts) {
    QString strText;
    if (facts.kind == BookCopyKind::Package) {
        strText = QStringLiteral("package \"%1\": %2 sound%3")
                      .arg(facts.strName)
                      .arg(facts.nSounds)
                      .arg(facts.nSounds == 1 ? "" : "s");
    } else {
        strText = QStringLiteral("coordinate book \"%1\": %2 page%3, span %4, %5 paper%6 in the "
                                 "page table")
                      .arg(facts.strName)
                      .arg(facts.nPages)
                      .arg(facts.nPages == 1 ? "" : "s")
                      .arg(facts.nSpan)
                      .arg(facts.nPapers)
                      .arg(facts.nPapers == 1 ? "" : "s");
    }
    strText += QStringLiteral(", %1 bytes").arg(facts.nSize);
    if (!facts.prepared)
        return strText + QStringLiteral(", not prepared");
    // An empty check value is shown as a pair of quotes, so that the sentence has no gap. Both
    // texts go into one arg() call, which fills the places together, so a "%2" inside the check
    // value would not be taken for a place.
    return strText + QStringLiteral(", prepared for check value %1 as title %2")
                         .arg(facts.prepared->strCheckNum.isEmpty() ? QStringLiteral("\"\"")
                                                                    : facts.prepared->strCheckNum,
                              TitleNumberText(facts.prepared->nTitleNumber));
}
