/*
 * Checks a package file from end to end, then hands out its sounds one record at a time.
 * CPackageReader::Read lends its header, entry list and bitmap to a StructureReader, whose steps
 * fill them and stop at the first failure with one error text. The header leads to the cover
 * record, the cover record to the bitmap, and the bitmap's highest mark to the size of the index,
 * so those steps cannot change places. Afterwards KeyByte, ReadSound and ReadSoundPart go back to
 * the same device for a record's bytes and restore them in place.
 */
#include "package/PackageReader.h"

#include "platform/LegacyEncoding.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace PackageLayout;

namespace {

// A header, one index entry, one key byte and the tail: nothing shorter can be a package.
// Sounds are read and restored in pieces of this size, so no single read is huge.
constexpr std::int64_t kReadPiece = 1 << 20;

// Lowest byte first, whatever the machine's own order or the pointer's alignment: the bytes 0A 01
// 00 00 give 266. The bytes are taken as unsigned because a plain char from 0x80 up could be
// negative and would fill the higher bits with ones.
std::uint32_t U32At(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
           static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

// The same four bytes as a signed number, so FF FF FF FF gives -1. The range checks on the lowest
// OID and the row count rely on such values coming out negative.
std::int32_t I32At(const char* p) {
    return static_cast<std::int32_t>(U32At(p));
}

std::uint16_t U16At(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return static_cast<std::uint16_t>(b[0] | b[1] << 8);
}

// An index entry, or one half of it, counts as unused when its bytes are all 0xFF. A single other
// byte makes it an entry in use that has to pass CheckRecord.
bool AllFF(const char* p, std::int64_t nSize) {
    return std::all_of(p, p + nSize, [](char c) { return static_cast<unsigned char>(c) == 0xFF; });
}

// A text field ends at its first 0xFF byte or after its largest size.
QString TextAt(const QByteArray& header, int nOffset, int nMaxSize) {
    // mid() stops at the end of the array, so a header shorter than the field gives fewer bytes
    // rather than a read past it.
    QByteArray bytes = header.mid(nOffset, nMaxSize);
    const qsizetype nEnd = bytes.indexOf('\xFF');
    if (nEnd >= 0)
        bytes.truncate(nEnd);
    return LegacyEncoding::Decode(bytes);
}

QString ByteCount(std::int64_t nCount) {
    return nCount == 1 ? QStringLiteral("1 byte") : QStringLiteral("%1 bytes").arg(nCount);
}

QString RecordText(std::int64_t nOffset, std::int64_t nLength) {
    return QStringLiteral("offset %1, length %2").arg(nOffset).arg(nLength);
}

// Reads exactly nSize bytes at nPosition, refusing anything past the end of the file.
bool ReadAt(QIODevice& device, std::int64_t nPosition, char* pData, std::int64_t nSize,
            QString* pError) {
    const std::int64_t nFileSize = device.size();
    // The size is compared with what is left after nPosition instead of adding the two, which
    // could overflow. The position is tested first, so the difference is not negative here. With a
    // file of 100 bytes, 10 bytes at 90 pass and 11 are refused.
    if (nPosition < 0 || nSize < 0 || nPosition > nFileSize || nSize > nFileSize - nPosition) {
        *pError = QStringLiteral("cannot read %1 bytes at offset %2: the file has only %3 bytes")
                      .arg(nSize)
                      .arg(nPosition)
                      .arg(nFileSize);
        return false;
    }
    if (!device.seek(nPosition)) {
        *pError =
            QStringLiteral("cannot seek to offset %1: %2").arg(nPosition).arg(device.errorString());
        return false;
    }
    std::int64_t nDone = 0;
    // A device may give fewer bytes than asked for, so reading goes on until the whole range is
    // there.
    while (nDone < nSize) {
        const qint64 nRead = device.read(pData + nDone, nSize - nDone);
        // Zero has to end the loop as well as a negative count, or a file that shrank after the
        // size check would keep it turning forever.
        if (nRead <= 0) {
            *pError = QStringLiteral("cannot read %1 bytes at offset %2: %3")
                          .arg(nSize)
                          .arg(nPosition)
                          .arg(nRead < 0 ? device.errorString()
                                         : QStringLiteral("unexpected end of the file"));
            return false;
        }
        nDone += nRead;
    }
    return true;
}

// One record an index entry points at, kept to find overlaps.
struct RecordUse {
    std::int64_t nStart = 0;
    std::int64_t nEnd = 0; // one past the last byte: key byte plus sound
    int nOid = 0;
};

// The steps of reading a package's structure, sharing the file and what is known so far.
struct StructureReader {
    // References to the caller's own objects: a step that fails leaves them half filled, and
    // CPackageReader::Read is what clears them again.
    QIODevice& device;
    PackageHeader& header;
    QList<PackageEntry>& entries;
    OidBitmap& bitmap;
    QString* pError;

    // Taken once at the start of Run; ReadTail measures the cover record and the tail against it.
    std::int64_t nFileSize = 0;
    // Set by ReadTail from the kind. Twice kRecordRefSize means that each entry has two halves,
    // one for each sound.
    std::int64_t nEntrySize = 0;
    std::int64_t nRecordsStart = 0; // right after the index
    // Filled by CheckRecord and sorted by CheckOverlaps. The cover record is not among them:
    // CheckRecord already makes each sound record end at or before the cover.
    std::vector<RecordUse> uses;

    // Returns false so that a step can report and leave in one statement, which also ends the
    // chain in Run.
    bool Fail(const QString& strError) {
        *pError = strError;
        return false;
    }
    bool ReadBytes(std::int64_t nPosition, char* pData, std::int64_t nSize) {
        return ReadAt(device, nPosition, pData, nSize, pError);
    }

    bool Run() {
        nFileSize = device.size();
        if (nFileSize < kHeaderSize)
            return Fail(
                QStringLiteral("file is shorter than a package header (%1 bytes)").arg(nFileSize));
        if (nFileSize < kSmallestPackage)
            return Fail(QStringLiteral("file has %1 bytes, fewer than the smallest package "
                                       "(%2 bytes)")
                            .arg(nFileSize)
                            .arg(kSmallestPackage));
        // The && chain is the order of work. ReadTail needs the kind and the cover's place from
        // ReadHeader, ReadSpan needs the bitmap that ReadTail loads, and ReadIndex needs the span.
        // The last three checks only compare what has been collected by then.
        return ReadHeader() && ReadTail() && ReadSpan() && ReadIndex() && CheckOverlaps() &&
               CheckBitmap() && CheckRowCount();
    }

    bool ReadHeader() {
        QByteArray raw(kHeaderSize, Qt::Uninitialized);
        if (!ReadBytes(0, raw.data(), kHeaderSize))
            return false;
        const char* h = raw.constData();
        // Two independent marks give the kind: the magic chooses between the smart and the label
        // pair, and the kind byte chooses within the pair, 2 for the first and 3 for the second.
        const bool bMagic = std::memcmp(h, kSmartMagic, kMagicSize) == 0;
        header.nKindByte = static_cast<unsigned char>(h[kKindByteAt]);
        if (header.nKindByte != 2 && header.nKindByte != 3)
            return Fail(QStringLiteral("kind byte at offset %1 is %2, expected 2 or 3")
                            .arg(kKindByteAt)
                            .arg(header.nKindByte));
        const bool bTwo = header.nKindByte == 3;
        header.kind = bMagic ? (bTwo ? BOOK_SMART_DIGLOSSIA : BOOK_SMART)
                             : (bTwo ? BOOK_LABEL_EX : BOOK_LABEL);
        // Without the magic the name takes the very first bytes of the file; with it, the name
        // begins right after the magic.
        header.strBookName = TextAt(raw, bMagic ? kMagicSize : 0, kNameMaxSize);
        header.strBookGuid = TextAt(raw, kGuidAt, kGuidMaxSize);
        header.strUserName = TextAt(raw, kUserAt, kUserMaxSize);
        header.nFormatWord = U16At(h + kFormatWordAt);
        header.nCoverOid = I32At(h + kCoverOidAt);
        header.nMarker = U32At(h + kMarkerAt);
        header.nLowestOid = I32At(h + kLowestOidAt);
        // Taken as they stand. ReadTail compares the cover's offset and length with the file's
        // size before anything is read through them.
        header.nCoverOffset = U32At(h + kCoverOffsetAt);
        header.nCoverLength = U32At(h + kCoverLengthAt);
        header.strCreated = TextAt(raw, kCreatedAt, kCreatedMaxSize);
        header.nRowCount = I32At(h + kRowCountAt);
        // Later steps use this number to look into the bitmap and to count index entries, so it
        // must be in range before ReadSpan runs. A stored value of 2^31 or more arrives here as a
        // negative number and is refused too.
        if (header.nLowestOid < 0 || header.nLowestOid > kHighestOid)
            return Fail(QStringLiteral("lowest OID at offset %1 is %2, outside 0 to %3")
                            .arg(kLowestOidAt)
                            .arg(header.nLowestOid)
                            .arg(kHighestOid));
        return true;
    }

    // The header does not hold the index size. The bitmap marks every row's OID, so its highest
    // mark is the last OID of the index. (The entry of the lowest OID need not point at the first
    // record: when two names give one OID, the later record is the one indexed.)
    bool ReadSpan() {
        int nHighest = -1;
        // Goes down from the top and ends at the first mark found, which is therefore the highest;
        // -1 stays when there is none.
        for (int nOid = kHighestOid; nOid >= 0 && nHighest < 0; --nOid) {
            if (IsOidMarked(bitmap, nOid))
                nHighest = nOid;
        }
        if (nHighest < 0)
            return Fail(QStringLiteral("the bitmap marks no OID"));
        // Keeps the span at 1 or more. A lowest OID of 100 with a highest mark of 99 would give a
        // span of 0.
        if (nHighest < header.nLowestOid)
            return Fail(QStringLiteral("the bitmap marks no OID from the lowest OID %1 on")
                            .arg(header.nLowestOid));
        if (!IsOidMarked(bitmap, header.nLowestOid))
            return Fail(QStringLiteral("the bitmap does not mark the lowest OID %1")
                            .arg(header.nLowestOid));
        // Both ends count: a lowest OID of 1000 and a highest mark of 1004 make 5 entries, used or
        // not, and the records can start only after all five.
        const std::int64_t nSpan = nHighest - header.nLowestOid + 1;
        nRecordsStart = kIndexAt + nSpan * nEntrySize;
        // ReadTail could only make sure of room for one entry. Repeating the test with the full
        // span proves that the whole index lies before the cover, and so inside the file, before
        // ReadIndex allocates and reads it.
        if (std::int64_t{header.nCoverOffset} < nRecordsStart)
            return Fail(QStringLiteral("cover record at offset %1 lies inside the header or the "
                                       "index (the records start at %2)")
                            .arg(header.nCoverOffset)
                            .arg(nRecordsStart));
        header.nSpan = static_cast<int>(nSpan);
        return true;
    }

    // The cover record, "BOID", the bitmap and "EOID" close the file.
    bool ReadTail() {
        nEntrySize = IndexEntrySize(header.kind);
        nRecordsStart = kIndexAt + nEntrySize; // at least one index entry; ReadSpan knows more
        const std::int64_t nCoverOffset = header.nCoverOffset;
        // Worked out in 64 bits because two 32-bit numbers can add up to more than 32 bits hold.
        // The 1 is the key byte: a cover at 5000 with length 200 has its key at 5000 and its sound
        // from 5001 to 5200, so "BOID" is expected at 5201.
        const std::int64_t nCoverEnd = nCoverOffset + 1 + std::int64_t{header.nCoverLength};
        if (nCoverOffset < nRecordsStart)
            return Fail(QStringLiteral("cover record at offset %1 lies inside the header or the "
                                       "index (the records start at %2)")
                            .arg(nCoverOffset)
                            .arg(nRecordsStart));
        if (nCoverEnd + kTailSize > nFileSize)
            return Fail(QStringLiteral("file is truncated: the cover record (%1), \"BOID\", the "
                                       "bitmap and \"EOID\" need %2 bytes, the file has %3")
                            .arg(RecordText(nCoverOffset, header.nCoverLength))
                            .arg(nCoverEnd + kTailSize)
                            .arg(nFileSize));
        // Holds the bare bytes of a mark with no closing zero, so it is compared by size and not
        // as a string.
        char mark[kMarkSize];
        if (!ReadBytes(nCoverEnd, mark, kMarkSize))
            return false;
        if (std::memcmp(mark, kBitmapBegins, kMarkSize) != 0)
            return Fail(QStringLiteral("missing \"BOID\" after the cover record (%1) at offset %2")
                            .arg(RecordText(nCoverOffset, header.nCoverLength))
                            .arg(nCoverEnd));
        const std::int64_t nBitmapAt = nCoverEnd + kMarkSize;
        if (!ReadBytes(nBitmapAt, reinterpret_cast<char*>(bitmap.data()), kBitmapSize))
            return false;
        if (!ReadBytes(nBitmapAt + kBitmapSize, mark, kMarkSize))
            return false;
        if (std::memcmp(mark, kBitmapEnds, kMarkSize) != 0)
            return Fail(QStringLiteral("file does not end with \"EOID\": offset %1, after the "
                                       "bitmap, holds other bytes")
                            .arg(nBitmapAt + kBitmapSize));
        // A file that is too short was refused above, so a difference here means extra bytes after
        // "EOID". Testing this last lets a misplaced mark be reported as such first.
        if (nCoverEnd + kTailSize != nFileSize)
            return Fail(QStringLiteral("file does not end with \"EOID\": %1 follow%2 it")
                            .arg(ByteCount(nFileSize - nCoverEnd - kTailSize))
                            .arg(nFileSize - nCoverEnd - kTailSize == 1 ? "s" : ""));
        return true;
    }

    // Takes one 8-byte half, the offset and then the length, and accepts it only if key byte and
    // sound lie between the index and the cover. An accepted record is also noted in uses for
    // CheckOverlaps.
    bool CheckRecord(int nOid, const char* pHalf, PackageRecordRef* pRef) {
        pRef->nOffset = U32At(pHalf);
        pRef->nLength = U32At(pHalf + 4);
        const std::int64_t nStart = pRef->nOffset;
        const std::int64_t nEnd = nStart + 1 + std::int64_t{pRef->nLength};
        // nEnd is one past the last byte, so it may equal the cover's offset. With the cover at
        // 9000, a record at 8900 of length 99 ends at 9000 and passes; length 100 does not.
        if (nStart < nRecordsStart || nEnd > std::int64_t{header.nCoverOffset})
            return Fail(QStringLiteral("index entry of OID %1 points outside the sound records "
                                       "(%2; the records lie from offset %3 to %4)")
                            .arg(nOid)
                            .arg(RecordText(nStart, pRef->nLength))
                            .arg(nRecordsStart)
                            .arg(header.nCoverOffset));
        uses.push_back({nStart, nEnd, nOid});
        return true;
    }

    bool ReadIndex() {
        // At most 65536 entries of 16 bytes, and ReadTail has shown that they lie in the file.
        QByteArray index(header.nSpan * nEntrySize, Qt::Uninitialized);
        if (!ReadBytes(kIndexAt, index.data(), index.size()))
            return false;
        // An entry does not store its OID; its place in the index gives it. With a lowest OID of
        // 1000, the entry at i = 3 belongs to OID 1003. Counting upwards also puts the entries in
        // ascending order.
        for (std::int64_t i = 0; i < header.nSpan; ++i) {
            const int nOid = static_cast<int>(header.nLowestOid + i);
            const char* pEntry = index.constData() + i * nEntrySize;
            // A gap in the OIDs, which is allowed. CheckBitmap later makes sure that the bitmap
            // does not mark it.
            if (AllFF(pEntry, nEntrySize))
                continue;
            PackageEntry entry;
            entry.nOid = nOid;
            // Entries with both halves unused have been skipped, so this finds exactly one half
            // unused. The size is tested first because a one-sound entry has no second half, and
            // looking for it would read into the next entry or past the index.
            if (nEntrySize == 2 * kRecordRefSize &&
                (AllFF(pEntry, kRecordRefSize) || AllFF(pEntry + kRecordRefSize, kRecordRefSize)))
                return Fail(QStringLiteral("index entry of OID %1 has sound %2 unused but sound "
                                           "%3 in use")
                                .arg(nOid)
                                .arg(AllFF(pEntry, kRecordRefSize) ? QStringLiteral("A")
                                                                   : QStringLiteral("B"))
                                .arg(AllFF(pEntry, kRecordRefSize) ? QStringLiteral("B")
                                                                   : QStringLiteral("A")));
            if (!CheckRecord(nOid, pEntry, &entry.first))
                return false;
            if (nEntrySize == 2 * kRecordRefSize) {
                // An OID with one sound has both halves naming its one record.
                PackageRecordRef second = entry.first;
                // Equal halves are one record, so it is checked and noted only once. Noting it
                // twice would make CheckOverlaps report the record as overlapping itself.
                if (std::memcmp(pEntry, pEntry + kRecordRefSize, kRecordRefSize) != 0 &&
                    !CheckRecord(nOid, pEntry + kRecordRefSize, &second))
                    return false;
                entry.second = second;
            }
            entries.append(entry);
        }
        return true;
    }

    // After sorting by start, comparing neighbours is enough: if each record starts at or after
    // the end of the one before, no two can overlap. Two OIDs naming the same record are refused
    // as well, since even a record with no sound occupies its key byte.
    bool CheckOverlaps() {
        std::sort(uses.begin(), uses.end(),
                  [](const RecordUse& a, const RecordUse& b) { return a.nStart < b.nStart; });
        for (size_t i = 1; i < uses.size(); ++i) {
            const RecordUse& a = uses[i - 1];
            const RecordUse& b = uses[i];
            // Touching is allowed: a record at 5000 with length 99 ends at 5100, and the next may
            // start there but not at 5099.
            if (b.nStart >= a.nEnd)
                continue;
            // Turns the range back into the stored length by taking off the key byte.
            const QString strA = RecordText(a.nStart, a.nEnd - a.nStart - 1);
            const QString strB = RecordText(b.nStart, b.nEnd - b.nStart - 1);
            if (a.nOid == b.nOid)
                return Fail(QStringLiteral("the two records of OID %1 overlap (%2 and %3)")
                                .arg(a.nOid)
                                .arg(strA, strB));
            return Fail(QStringLiteral("records of OID %1 (%2) and OID %3 (%4) overlap")
                            .arg(a.nOid)
                            .arg(strA)
                            .arg(b.nOid)
                            .arg(strB));
        }
        return true;
    }

    // Compares bitmap and index in both directions over the whole OID range, so a mark without an
    // entry and an entry without a mark both fail.
    bool CheckBitmap() {
        std::vector<bool> used(static_cast<size_t>(kHighestOid + 1), false);
        for (const PackageEntry& entry : entries)
            used[static_cast<size_t>(entry.nOid)] = true;
        // Equal to the highest mark that ReadSpan found, so the marks reported as outside the
        // index are those below the lowest OID.
        const std::int64_t nHighest = std::int64_t{header.nLowestOid} + header.nSpan - 1;
        for (int nOid = 0; nOid <= kHighestOid; ++nOid) {
            const bool bMarked = IsOidMarked(bitmap, nOid);
            if (bMarked == used[static_cast<size_t>(nOid)])
                continue;
            if (!bMarked)
                return Fail(QStringLiteral("index entry of OID %1 is in use but the bitmap does "
                                           "not mark it")
                                .arg(nOid));
            if (nOid < header.nLowestOid || nOid > nHighest)
                return Fail(QStringLiteral("bitmap marks OID %1, which lies outside the index "
                                           "(OIDs %2 to %3)")
                                .arg(nOid)
                                .arg(header.nLowestOid)
                                .arg(nHighest));
            return Fail(
                QStringLiteral("bitmap marks OID %1 but its index entry is empty").arg(nOid));
        }
        return true;
    }

    // Several names can give one OID ("5.mp3" and "00005.mp3"): the later one's record is the
    // one indexed, so there may be more rows than entries, never fewer.
    bool CheckRowCount() {
        // A negative row count is refused here too, since it is below any number of entries. Two
        // names for OID 5 give 2 rows and 1 entry, which passes.
        if (header.nRowCount < entries.size())
            return Fail(QStringLiteral("row count at offset %1 is %2, fewer than the %3 index "
                                       "entries in use")
                            .arg(kRowCountAt)
                            .arg(header.nRowCount)
                            .arg(entries.size()));
        return true;
    }
};

} // namespace

// Sets the text that HasError and ErrorString go by, and returns false for the caller to pass on.
bool CPackageReader::Fail(const QString& strError) {
    m_strError = strError;
    return false;
}

// Lets code that holds only a header's bytes read a field by the same rules as the full reader;
// ReadBookHeaderAt takes a package's name this way.
QString PackageHeaderText(const QByteArray& header, int nOffset, int nMaxSize) {
    return TextAt(header, nOffset, nMaxSize);
}

bool CPackageReader::Read(QIODevice* pDevice) {
    // Kept for the later sound reads but not owned: nothing here closes or deletes it.
    m_pDevice = pDevice;
    m_strError.clear();
    m_header = PackageHeader();
    m_entries.clear();
    m_bitmap.fill(0);
    if (!m_pDevice || !m_pDevice->isOpen() || !m_pDevice->isReadable())
        return Fail(QStringLiteral("the file is not open for reading"));
    // The structure is followed from the header to the end of the file and back to the index,
    // which needs seek() and a known size.
    if (m_pDevice->isSequential())
        return Fail(QStringLiteral("the file cannot be read at random positions"));
    QString strError;
    // The braces fill the first five members in the order they are declared, so a new member has
    // to go after them. The others start from their own defaults.
    StructureReader reader{*m_pDevice, m_header, m_entries, m_bitmap, &strError};
    if (!reader.Run()) {
        // Nothing half-read is left for the caller to mistake for the package.
        m_header = PackageHeader();
        m_entries.clear();
        m_bitmap.fill(0);
        return Fail(strError);
    }
    return true;
}

// The key is the single byte at the record's offset, just before the sound. If reading fails,
// ReadAt has already put the reason in m_strError.
std::optional<unsigned char> CPackageReader::KeyByte(const PackageRecordRef& ref) {
    if (!m_pDevice) {
        Fail(QStringLiteral("no package has been read"));
        return std::nullopt;
    }
    char nKey = 0;
    if (!ReadAt(*m_pDevice, ref.nOffset, &nKey, 1, &m_strError))
        return std::nullopt;
    return static_cast<unsigned char>(nKey);
}

std::optional<QByteArray> CPackageReader::ReadSound(const PackageRecordRef& ref) {
    if (!m_pDevice) {
        Fail(QStringLiteral("no package has been read"));
        return std::nullopt;
    }
    // Widened to 64 bits before adding, so that a large offset plus a large length cannot wrap
    // round and appear to fit.
    const std::int64_t nStart = ref.nOffset;
    const std::int64_t nLength = ref.nLength;
    // Checked before anything is allocated, so a damaged length cannot ask for gigabytes.
    const std::int64_t nFileSize = m_pDevice->size();
    if (nStart + 1 + nLength > nFileSize) {
        Fail(QStringLiteral("record (%1) lies outside the file (%2 bytes)")
                 .arg(RecordText(nStart, nLength))
                 .arg(nFileSize));
        return std::nullopt;
    }
    const std::optional<unsigned char> nKey = KeyByte(ref);
    if (!nKey)
        return std::nullopt;
    // A record of length 0 gives an empty array, which is a success and differs from nullopt.
    QByteArray sound(nLength, Qt::Uninitialized);
    for (std::int64_t nDone = 0; nDone < nLength; nDone += kReadPiece) {
        // The last piece takes what remains: 2500000 bytes are read as 1048576, 1048576 and
        // 402848.
        const std::int64_t nPiece = std::min(kReadPiece, nLength - nDone);
        if (!ReadAt(*m_pDevice, nStart + 1 + nDone, sound.data() + nDone, nPiece, &m_strError))
            return std::nullopt;
        // The position given is counted from the start of the sound, not of the piece, so the
        // pieces are restored as one continuous run. ReadSoundPart passes nFrom for the same
        // reason.
        ScrambleBytes(sound.data() + nDone, nPiece, *nKey, nDone);
    }
    return sound;
}

std::optional<std::int64_t> CPackageReader::ReadSoundPart(const PackageRecordRef& ref,
                                                          std::int64_t nFrom, char* pData,
                                                          std::int64_t nMax) {
    if (!m_pDevice) {
        Fail(QStringLiteral("no package has been read"));
        return std::nullopt;
    }
    const std::int64_t nFileSize = m_pDevice->size();
    if (ref.nOffset + 1 + ref.nLength > nFileSize) {
        Fail(QStringLiteral("record (%1) lies outside the file (%2 bytes)")
                 .arg(RecordText(ref.nOffset, ref.nLength))
                 .arg(nFileSize));
        return std::nullopt;
    }
    // From a sound of 1000 bytes, nFrom 900 and nMax 256 give 100 bytes, and nFrom 1200 gives 0.
    // nMax must not be negative, because std::clamp needs its lower limit to be no greater than
    // its upper one, and nFrom must not be negative either.
    const std::int64_t nPart = std::clamp<std::int64_t>(ref.nLength - nFrom, 0, nMax);
    if (nPart == 0)
        return 0;
    // Read again on each call, so that a caller can ask for parts in any order and nothing has to
    // be remembered between calls.
    const std::optional<unsigned char> nKey = KeyByte(ref);
    if (!nKey)
        return std::nullopt;
    if (!ReadAt(*m_pDevice, ref.nOffset + 1 + nFrom, pData, nPart, &m_strError))
        return std::nullopt;
    ScrambleBytes(pData, nPart, *nKey, nFrom);
    return nPart;
}

// The cover has the same form as a sound record, a key byte and then the data, so ReadSound serves
// for it. Its place comes from m_header, which holds it only after a successful Read.
std::optional<QByteArray> CPackageReader::ReadCover() {
    return ReadSound({m_header.nCoverOffset, m_header.nCoverLength});
}
