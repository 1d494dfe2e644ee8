/*
 * Builds a package from a project's sound list, cover and names. BuildPackage runs one CBuild,
 * which checks everything it can by size and range first, then streams header, reserved index,
 * sound records, cover and OID bitmap through a CPackageWriter. Offsets become known as records
 * are written, so the cover's place and the index are filled in afterwards over bytes reserved for
 * them. The writer works on a temporary file that takes the output's name in the last step; on an
 * earlier failure its destructor deletes that file.
 */
#include "package/PackageBuilder.h"

#include "package/SoundFolders.h"
#include "platform/Corvex.h"
#include "platform/LegacyEncoding.h"
#include "platform/SafeFile.h"
#include "shared/IniFile.h"
#include "shared/LanguageCatalogue.h"
#include "shared/LexmoraText.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace PackageLayout;

namespace {

constexpr std::size_t kChunk = 1024 * 1024; // even, so odd positions stay odd

QString SystemError(int nErrno) {
    return QString::fromLocal8Bit(std::strerror(nErrno));
}

// The name comes from the password database by real user id; the USER variable serves when the id
// has no entry there.
QString LoggedOnUserName() {
    if (const passwd* pEntry = ::getpwuid(::getuid()))
        return QString::fromLocal8Bit(pEntry->pw_name);
    return qEnvironmentVariable("USER");
}

// Low byte first, whatever the machine's byte order: the format word 1 is stored as 01 00.
void PutU16(QByteArray& bytes, qsizetype nAt, std::uint16_t nValue) {
    bytes[nAt] = static_cast<char>(nValue & 0xFF);
    bytes[nAt + 1] = static_cast<char>(nValue >> 8);
}

// Shifting out one byte at a time keeps the result little-endian on any machine: 65534 is stored
// as FE FF 00 00.
void PutU32(char* pAt, std::uint32_t nValue) {
    for (int i = 0; i < 4; ++i)
        pAt[i] = static_cast<char>((nValue >> (8 * i)) & 0xFF);
}

void PutU32(QByteArray& bytes, qsizetype nAt, std::uint32_t nValue) {
    PutU32(bytes.data() + nAt, nValue);
}

// Serves both the header's filler and each record's key byte. The filler range leaves out 0 and
// 255.
char RandomByte() {
    return static_cast<char>(Corvex::GetRangedRand(1, 254) & 0xFF);
}

// Buffered sequential output to the temporary package, with fix-ups written in place at the end.
class CPackageWriter {
public:
    // Closes and deletes whatever Commit has not handed over. This is the clean-up for each early
    // return of a build, so no failure path has to remove the temporary itself.
    ~CPackageWriter() {
        if (m_nFd >= 0)
            ::close(m_nFd);
        if (!m_tempPath.isEmpty())
            ::unlink(m_tempPath.constData());
    }

    // Has to succeed before any output: the buffer gets its size here, and without it Room would
    // have no space to offer. On failure errno is saved at once, before another call can change
    // it.
    bool Create(const QString& strOutput) {
        TemporaryFile temporary;
        if (!CreateTemporaryBeside(strOutput, &temporary)) {
            m_nErrno = errno;
            return false;
        }
        m_nFd = temporary.nFd;
        m_tempPath = QFile::encodeName(temporary.strPath);
        m_buffer.resize(kChunk);
        return true;
    }

    // Counts the bytes accepted so far, including those still in the buffer, so it is the file
    // offset the next appended byte will get. WriteAt does not move it.
    std::int64_t Position() const { return m_nPosition; }

    // Copies in pieces as large as the buffer's room. With 1000 bytes of room, 1500 bytes go in as
    // 1000, then a flush, then 500. False means a write failed and Errno holds the reason.
    bool Append(const char* pData, std::size_t nSize) {
        while (nSize > 0) {
            std::size_t nRoom = 0;
            char* pTo = Room(&nRoom);
            if (!pTo)
                return false;
            const std::size_t nPart = std::min(nRoom, nSize);
            std::memcpy(pTo, pData, nPart);
            Filled(nPart);
            pData += nPart;
            nSize -= nPart;
        }
        return true;
    }

    // Free space at the end of the buffer, flushed first when it is full; the caller fills some
    // of it and reports how much with Filled. Saves a copy of every sound's bytes.
    char* Room(std::size_t* pRoom) {
        if (m_nUsed == m_buffer.size() && !Flush())
            return nullptr;
        *pRoom = m_buffer.size() - m_nUsed;
        return m_buffer.data() + m_nUsed;
    }
    // The size must not exceed the room last reported, since nothing here checks it against the
    // buffer's end.
    void Filled(std::size_t nSize) {
        m_nUsed += nSize;
        m_nPosition += static_cast<std::int64_t>(nSize);
    }
    bool Append(const QByteArray& bytes) {
        return Append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }

    // Overwrites bytes that were appended earlier. The flush comes first because a range still in
    // the buffer would otherwise be written later, over the fix-up. The offset must not be
    // negative, as that would select a sequential write.
    bool WriteAt(std::int64_t nOffset, const char* pData, std::size_t nSize) {
        return Flush() && WriteAll(pData, nSize, nOffset);
    }

    // Puts the finished package in the output's place, on the disk before it takes the name.
    // The temporary stays open, and so locked, until it has the name: a clean-up in another run
    // never takes it for the leftover of an interrupted build.
    bool Commit(const QString& strOutput) {
        if (!Flush())
            return false;
        int nErrno = 0;
        const MoveOutcome moved =
            MoveIntoPlace(m_nFd, QFile::decodeName(m_tempPath), strOutput, true, &nErrno);
        // MovedUnflushed counts as success, while any other outcome keeps the temporary's path so
        // that the destructor removes it.
        if (moved != MoveOutcome::Moved && moved != MoveOutcome::MovedUnflushed) {
            m_nErrno = nErrno;
            return false;
        }
        // A folder that could not be flushed fails no build: the package is whole under its name.
        m_tempPath.clear();
        const int nClosed = ::close(m_nFd);
        // Reset before the result is looked at, so that the destructor does not close the same
        // descriptor number a second time.
        m_nFd = -1;
        if (nClosed != 0) {
            m_nErrno = errno;
            return false;
        }
        return true;
    }

    int Errno() const { return m_nErrno; }

private:
    // The buffer counts as empty afterwards even when the write failed, so a failure cannot be
    // retried and the caller has to give up the build.
    bool Flush() {
        if (m_nUsed == 0)
            return true;
        const bool bOk = WriteAll(m_buffer.data(), m_nUsed);
        m_nUsed = 0;
        return bOk;
    }

    // At the current position, or at nOffset when it is given.
    bool WriteAll(const char* pData, std::size_t nSize, std::int64_t nOffset = -1) {
        // The system may take fewer bytes than asked, so the loop goes on with the rest until all
        // are written.
        while (nSize > 0) {
            const ssize_t n =
                nOffset < 0 ? ::write(m_nFd, pData, nSize) : ::pwrite(m_nFd, pData, nSize, nOffset);
            // A signal interrupted the call before anything was written; the same piece is tried
            // again.
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                // A return of 0 sets no errno, so EIO stands in for the reason. Treating it as a
                // failure also keeps the loop from spinning without progress.
                m_nErrno = n < 0 ? errno : EIO;
                return false;
            }
            pData += n;
            nSize -= static_cast<std::size_t>(n);
            // pwrite leaves the descriptor's own position alone, so the offset is advanced by hand
            // here, and later sequential writes still continue at the end.
            if (nOffset >= 0)
                nOffset += n;
        }
        return true;
    }

    // -1 while no file is open, which the destructor relies on.
    int m_nFd = -1;
    int m_nErrno = 0;
    // Empty when there is no temporary to delete: before Create and after the move.
    QByteArray m_tempPath;
    std::vector<char> m_buffer;
    std::size_t m_nUsed = 0;
    std::int64_t m_nPosition = 0;
};

// Where a record lies: the offset of its key byte, and the sound's length without that byte.
struct RecordRef {
    std::uint32_t nOffset = 0;
    std::uint32_t nLength = 0;
};

// Why a record could not be written.
enum class RecordFailure {
    None,
    Write,      // the package could not be written: the system's reason is the writer's
    Unreadable, // the sound cannot be opened or read ("Open the sound fail" and the reason)
    TooLarge,   // the package would pass 4 GiB
};

// A record written, or why not (with the text the user sees, empty for Write).
struct RecordResult {
    // Meaningful when failure is None; otherwise it stays 0 and 0.
    RecordRef ref;
    RecordFailure failure = RecordFailure::None;
    QString strError;
    explicit operator bool() const { return failure == RecordFailure::None; }
};

// The files one row contributes, by book kind.
struct RowFiles {
    QString strFirst;
    QString strSecond; // empty: the second half repeats the first
};

// A row's file of group A or B, under its real name or the usual one.
QString FileA(const PackageSource& source, const PackageSound& row) {
    return row.strFileA.isEmpty()
               ? SoundFolders::UsualSoundFile(source.strProjectFolder, false, row.strOid)
               : row.strFileA;
}
QString FileB(const PackageSource& source, const PackageSound& row) {
    return row.strFileB.isEmpty()
               ? SoundFolders::UsualSoundFile(source.strProjectFolder, true, row.strOid)
               : row.strFileB;
}

// A one-sound kind takes group A when the row has it and ignores B; otherwise it falls to B. A
// two-sound kind returns two files when the row has both, and a row with just one group returns
// that file alone, with strSecond empty.
RowFiles FilesOfRow(const PackageSource& source, const PackageSound& row) {
    if (IsTwoSoundKind(source.kind) && row.bHasA && row.bHasB)
        return {FileA(source, row), FileB(source, row)};
    return {row.bHasA ? FileA(source, row) : FileB(source, row), {}};
}

// One build, used for a single Run. It keeps references to the source and the progress, so both
// must outlive it, and it owns the writer, so its end also cleans up an unfinished temporary.
class CBuild {
public:
    CBuild(const PackageSource& source, IBuildProgress& progress)
        : m_source(source), m_progress(progress) {}

    Result Run(const QString& strNamed);

private:
    // Shows the text on the detail line and returns the same text, so that the window and the
    // caller report the same reason.
    Result Fail(const QString& strText) {
        m_progress.SetDetailText(strText);
        return Result::Fail(strText);
    }
    Result WriteFailed() {
        return Fail(LexmoraText("Text[41]", "Create Smart Tali file failed!") + u' ' +
                    SystemError(m_writer.Errno()));
    }
    // Writes one record from an open file.
    RecordResult WriteRecord(const QString& strFile, const QString& strShownName);
    // A Write failure carries no text of its own, so its message is made from the writer's errno;
    // the other failures bring theirs along.
    Result RecordFailed(const RecordResult& record) {
        return record.failure == RecordFailure::Write ? WriteFailed() : Fail(record.strError);
    }
    QByteArray Header(int nLowest, int nCoverOid, int nRows) const;

    const PackageSource& m_source;
    IBuildProgress& m_progress;
    CPackageWriter m_writer;
};

// Starts from 1024 bytes of 0xFF and overwrites the fields, so unfilled bytes keep that value.
// Each replace swaps as many bytes as it puts in, which keeps the size and the later fields in
// place. The name and GUID are not cut here: Run must have checked their lengths before calling.
QByteArray CBuild::Header(int nLowest, int nCoverOid, int nRows) const {
    QByteArray header(kHeaderSize, '\xFF');
    qsizetype nAt = 0;
    if (HasMagic(m_source.kind)) {
        header.replace(0, kMagicSize, QByteArray(kSmartMagic, kMagicSize));
        // The magic pushes the name to byte 4; the longest name, 95 bytes, then ends at byte 98,
        // still below the unused range.
        nAt = kMagicSize;
    }
    const QByteArray name = LegacyEncoding::Encode(m_source.strBookName);
    header.replace(nAt, name.size(), name);
    const QByteArray guid = LegacyEncoding::Encode(m_source.strBookGuid);
    header.replace(kGuidAt, guid.size(), guid);
    // Cut to the field's size rather than refused, since an overlong user name would run into the
    // format word at 330.
    const QByteArray user = LegacyEncoding::Encode(LoggedOnUserName()).left(kUserMaxSize);
    header.replace(kUserAt, user.size(), user);
    PutU16(header, kFormatWordAt, kFormatWord);
    PutU32(header, kCoverOidAt, static_cast<std::uint32_t>(nCoverOid));
    PutU32(header, kMarkerAt, kMarker);
    header[kKindByteAt] = static_cast<char>(KindByte(m_source.kind));
    for (qsizetype i = 0; i < kFillerSize; ++i)
        header[kFillerAt + i] = RandomByte();
    header[kZerosAt] = 0;
    header[kZerosAt + 1] = 0;
    PutU32(header, kLowestOidAt, static_cast<std::uint32_t>(nLowest));
    // The cover's offset and length stay 0xFF until the cover is written.
    const QByteArray created =
        LegacyEncoding::Encode(QStringLiteral("Create by Lexmora ") + Corvex::GetDateTimeString())
            .left(kCreatedMaxSize);
    header.replace(kCreatedAt, created.size(), created);
    PutU32(header, kRowCountAt, static_cast<std::uint32_t>(nRows));
    for (qsizetype i = 0; i < kTailFillerSize; ++i)
        header[kTailFillerAt + i] = RandomByte();
    return header;
}

// Appends a random key byte and then the scrambled sound, read straight into the writer's buffer.
// For a 300-byte file at position 5000, the result is offset 5000 and length 300, and the next
// record starts at 5301.
RecordResult CBuild::WriteRecord(const QString& strFile, const QString& strShownName) {
    auto failed = [](RecordFailure failure, const QString& strError = {}) {
        RecordResult result;
        result.failure = failure;
        result.strError = strError;
        return result;
    };
    QFile file;
    if (const Result opened =
            OpenPlainFile(file, strFile, QIODevice::ReadOnly | QIODevice::Unbuffered);
        !opened) {
        return failed(RecordFailure::Unreadable, LexmoraText("Text[45]", "Open the sound fail") +
                                                     strShownName + QStringLiteral(": ") +
                                                     opened.strError);
    }
    const std::int64_t nOffset = m_writer.Position();
    // The length is fixed here and the loop copies exactly that many bytes, so a file that grows
    // meanwhile is cut at this size.
    const std::int64_t nLength = file.size();
    // Run has already added up the sizes, but a file may have grown since. Passing this test also
    // means that the offset and length fit the 32-bit casts at the end.
    if (nOffset + 1 + nLength > kMaxPackage) {
        return failed(
            RecordFailure::TooLarge,
            QCoreApplication::translate(
                "PackageBuilder", "The package would pass 4 GiB at %1; it cannot hold more sounds.")
                .arg(strShownName));
    }
    const char nKey = RandomByte();
    if (!m_writer.Append(&nKey, 1)) {
        return failed(RecordFailure::Write);
    }
    std::int64_t nDone = 0;
    while (nDone < nLength) {
        std::size_t nRoom = 0;
        char* pTo = m_writer.Room(&nRoom);
        if (!pTo) {
            return failed(RecordFailure::Write);
        }
        // A piece ends at the buffer's room or the sound's end, whichever comes first, so the read
        // never runs past the buffer.
        const std::size_t nWant = static_cast<std::size_t>(
            std::min<std::int64_t>(static_cast<std::int64_t>(nRoom), nLength - nDone));
        const qint64 nRead = file.read(pTo, static_cast<qint64>(nWant));
        if (nRead < 0) {
            return failed(RecordFailure::Unreadable,
                          LexmoraText("Text[45]", "Open the sound fail") + strShownName +
                              QStringLiteral(": ") + file.errorString());
        }
        // A file that turned out shorter than its length leaves zero bytes in the rest.
        std::memset(pTo + nRead, 0, nWant - static_cast<std::size_t>(nRead));
        // The scramble depends on odd and even positions within the sound, not within the piece.
        // If the first piece took 999 bytes, the next starts at 999, and its first byte needs the
        // odd mask.
        ScrambleBytes(pTo, static_cast<qsizetype>(nWant), static_cast<unsigned char>(nKey), nDone);
        // Reported after scrambling, because the next Room call may flush whatever has been
        // counted.
        m_writer.Filled(nWant);
        nDone += static_cast<std::int64_t>(nWant);
    }
    RecordResult written;
    written.ref = {static_cast<std::uint32_t>(nOffset), static_cast<std::uint32_t>(nLength)};
    return written;
}

// The order matters: checks that need no file come first, then the temporary is created, then the
// bytes go out in file order, and the two fix-ups and the commit end the build. Each failure
// returns through Fail, so its text is shown as well.
Result CBuild::Run(const QString& strNamed) {
    if (const Result fit = CheckOutputTarget(strNamed, PackageInputs(m_source)); !fit)
        return Fail(fit.strError);
    // The package takes the place of the file a link names, so that the link stays.
    const QString strOutput = FileBehindLinks(strNamed);
    const int nCoverOid = ParseLeadingInt(m_source.strCoverOid);
    const int nRows = static_cast<int>(m_source.rows.size());
    if (nRows < 1)
        return Fail(LexmoraText("Text[39]", "No content, unable to generate Smart Tali file!"));
    m_progress.SetDetailText(
        LexmoraText("Text[40]", "Import the file header information to package"));

    OidBitmap bitmap;
    const auto [nHighest, nLowest] = ScanOidRange(m_source.rows, bitmap);
    // ScanOidRange leaves an outside OID out of the bitmap but still counts it in the range, so
    // such rows are refused here. After this loop the lowest and highest lie within 0 to 65535.
    for (const PackageSound& row : m_source.rows) {
        const int nOid = ParseLeadingInt(row.strOid);
        if (nOid < 0 || nOid > kHighestOid)
            return Fail(QCoreApplication::translate(
                            "PackageBuilder",
                            "The OID of %1.mp3 is outside 0 to 65535; rename or remove the file.")
                            .arg(row.strOid));
    }
    // Both ends count: OIDs 100 to 103 give 4 entries, which take 32 bytes for one sound per OID
    // or 64 for two. The span is at least 1 and at most 65536.
    const std::int64_t nSpan = nHighest - nLowest + 1;
    const std::int64_t nEntrySize = IndexEntrySize(m_source.kind);

    // Refuse a package that cannot be addressed before writing any of it.
    std::int64_t nTotal =
        kHeaderSize + nSpan * nEntrySize + 1 + QFileInfo(m_source.strCoverFile).size() + kTailSize;
    for (const PackageSound& row : m_source.rows) {
        const RowFiles files = FilesOfRow(m_source, row);
        nTotal += 1 + QFileInfo(files.strFirst).size();
        if (!files.strSecond.isEmpty())
            nTotal += 1 + QFileInfo(files.strSecond).size();
    }
    if (nTotal > kMaxPackage)
        return Fail(
            QCoreApplication::translate("PackageBuilder",
                                        "The package would be %1 bytes; it can hold at most 4 GiB.")
                .arg(nTotal));

    m_progress.SetRange(nRows);
    // From here on a temporary exists, and any return before the commit leaves its removal to the
    // writer's destructor.
    if (!m_writer.Create(strOutput))
        return Fail(LexmoraText("Text[41]", "Create Smart Tali file failed!") + u' ' +
                    SystemError(m_writer.Errno()));

    const QByteArray bookName = LegacyEncoding::Encode(m_source.strBookName);
    if (!BookNameFits(m_source.strBookName))
        return Fail(LexmoraText("Text[42]", "Book name length can not be over 96!"));
    // Like the name check above, this must come before Header, which copies the GUID without
    // cutting it. At most 49 bytes from byte 200 stay clear of the user name at 300.
    if (LegacyEncoding::Encode(m_source.strBookGuid).size() > kGuidMaxSize)
        return Fail(LexmoraText("Text[43]", "GUID exception!"));

    // The index space is appended as 0xFF now to hold its place, so the first record starts right
    // after it.
    if (!m_writer.Append(Header(nLowest, nCoverOid, nRows)) ||
        !m_writer.Append(QByteArray(nSpan * nEntrySize, '\xFF')))
        return WriteFailed();

    // Filled in memory while the sounds are written. An OID in the range that has no row keeps its
    // 0xFF entry.
    QByteArray index(nSpan * nEntrySize, '\xFF');
    const QString strImporting = LexmoraText("Text[44]", "Importing ");
    for (const PackageSound& row : m_source.rows) {
        const QString strShown = row.strOid + QStringLiteral(".mp3");
        m_progress.StepIt();
        m_progress.PumpMessages();
        m_progress.SetDetailText(strImporting + strShown);
        // Pumped again so that the new text can appear before the copy, which may take a while,
        // begins.
        m_progress.PumpMessages();

        const RowFiles files = FilesOfRow(m_source, row);
        const RecordResult first = WriteRecord(files.strFirst, strShown);
        if (!first)
            return RecordFailed(first);
        // With no second file the second half points to the same record as the first, so the sound
        // is stored once and referred to twice.
        RecordResult second = first;
        if (!files.strSecond.isEmpty()) {
            second = WriteRecord(files.strSecond, strShown);
            if (!second)
                return RecordFailed(second);
        }
        // The entry's place follows from the OID, not from the row's order: with lowest OID 100
        // and 8-byte entries, OID 102 lands at byte 16. If two rows have the same OID, the later
        // one overwrites the entry.
        char* pEntry = index.data() + (ParseLeadingInt(row.strOid) - nLowest) * nEntrySize;
        PutU32(pEntry, first.ref.nOffset);
        PutU32(pEntry + 4, first.ref.nLength);
        if (IsTwoSoundKind(m_source.kind)) {
            PutU32(pEntry + kRecordRefSize, second.ref.nOffset);
            PutU32(pEntry + kRecordRefSize + 4, second.ref.nLength);
        }
    }

    if (!QFile::exists(m_source.strCoverFile))
        return Fail(LexmoraText("Text[46]", "Unable to open the cover sound."));
    const RecordResult cover = WriteRecord(m_source.strCoverFile, QStringLiteral("title.mp3"));
    // An unreadable cover gets its own message in place of the general one for sounds; the other
    // failures are reported as for any record.
    if (!cover) {
        return cover.failure == RecordFailure::Unreadable
                   ? Fail(LexmoraText("Text[46]", "Unable to open the cover sound."))
                   : RecordFailed(cover);
    }
    // The tail must follow the cover record directly, as the last bytes appended; both writes
    // after it land inside space already reserved.
    if (!m_writer.Append(kBitmapBegins, kMarkSize) ||
        !m_writer.Append(reinterpret_cast<const char*>(bitmap.data()), bitmap.size()) ||
        !m_writer.Append(kBitmapEnds, kMarkSize))
        return WriteFailed();

    char coverField[8];
    PutU32(coverField, cover.ref.nOffset);
    PutU32(coverField + 4, cover.ref.nLength);
    // One 8-byte write fills both fields, which works as long as the length lies right behind the
    // offset.
    static_assert(kCoverLengthAt == kCoverOffsetAt + 4);
    if (!m_writer.WriteAt(kCoverOffsetAt, coverField, sizeof coverField))
        return WriteFailed();

    m_progress.SetDetailText(LexmoraText("Text[47]", "Import index information to package"));
    m_progress.PumpMessages();
    // The index replaces its 0xFF placeholder, and the commit has to come last, since after it the
    // file already bears the output's name.
    if (!m_writer.WriteAt(kIndexAt, index.constData(), static_cast<std::size_t>(index.size())) ||
        !m_writer.Commit(strOutput))
        return WriteFailed();
    return Result::Ok();
}

} // namespace

// The lowest starts at 99999, above any valid OID, so the first valid row always brings it down.
// The caller's bitmap is cleared first, so nothing carries over from an earlier scan.
std::pair<int, int> ScanOidRange(const std::vector<PackageSound>& rows, OidBitmap& bitmap) {
    bitmap.fill(0);
    int nHighest = 0;
    int nLowest = 99999;
    for (const PackageSound& row : rows) {
        const int nOid = ParseLeadingInt(row.strOid);
        nHighest = std::max(nHighest, nOid);
        nLowest = std::min(nLowest, nOid);
        if (nOid >= 0 && nOid <= kHighestOid)
            MarkOid(bitmap, nOid);
    }
    return {nHighest, nLowest};
}

// Names are resolved through FileA and FileB, as the build itself does, so the output is compared
// with the very paths that would be read.
QStringList PackageInputs(const PackageSource& source) {
    QStringList inputs{source.strProjectFile, source.strCoverFile};
    // An upper bound, the project file and cover plus two files a row: 10 rows reserve 22 places.
    inputs.reserve(2 + 2 * static_cast<qsizetype>(source.rows.size()));
    for (const PackageSound& row : source.rows) {
        if (row.bHasA)
            inputs.append(FileA(source, row));
        if (row.bHasB)
            inputs.append(FileB(source, row));
    }
    return inputs;
}

Result BuildPackage(const PackageSource& source, const QString& strOutput,
                    IBuildProgress& progress) {
    return CBuild(source, progress).Run(strOutput);
}

// Measures encoded bytes, not characters: 47 two-byte characters make 94 bytes and fit, 48 make 96
// and do not.
bool BookNameFits(const QString& strBookName) {
    return LegacyEncoding::Encode(strBookName).size() <= kNameMaxSize;
}
