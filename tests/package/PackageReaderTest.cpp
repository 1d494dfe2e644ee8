/*
 * Tests CPackageReader and the byte scramble against packages built in memory. WritePackage turns
 * a TestBook into bytes and, beside them, the entries, sounds and offsets a reader must report.
 * CTracingDevice serves those bytes and notes reads past their end. The good-package tests compare
 * what was read with the expectations, while the damage tests alter the bytes first and expect a
 * refusal with a given reason, or, for random damage, either a clean refusal or a fully readable
 * result. Many expected messages contain offsets that follow from the sizes in SampleBook, so the
 * fixture and the messages must change together.
 */
#include "package/PackageReader.h"
#include "support/TestFiles.h"

#include "platform/LegacyEncoding.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

// ---- An independent writer of the package format, for making fixtures ----

struct TestRow {
    // Must lie in 0 to 65535: the bitmap has 8192 * 8 = 65536 bits and WritePackage indexes it
    // with no range check.
    int nOid = 0;
    std::optional<QByteArray> a; // the group A sound
    // At least one of a and b must be set, because WritePackage dereferences b when a is absent.
    // An empty QByteArray counts as set and gives a record holding just its key byte.
    std::optional<QByteArray> b; // the group B sound
};

struct TestBook {
    BookKind kind = BOOK_SMART;
    QString strName = QStringLiteral("Test Book");
    QString strGuid = QStringLiteral("{0123ABCD-4567-89EF-0123-456789ABCDEF}");
    QString strUser = QStringLiteral("tester");
    QString strCreated = QStringLiteral("Create by Lexmora 2024-05-06 07:08:09");
    int nCoverOid = 0;
    QByteArray cover;
    // WritePackage takes the lowest OID from the first row and the span from the last, so unsorted
    // rows would give index positions outside the array.
    std::vector<TestRow> rows; // ascending OIDs, at least one
};

// What a reader should find, besides the bytes.
struct TestPackage {
    // The damage tests change these bytes but leave the other members alone, so the positions
    // below keep describing the package as it was written.
    QByteArray bytes;
    int nLowest = 0;
    // Counts OIDs from the lowest to the highest, gaps included: 10, 11, 13 and 14 give 14 - 10 +
    // 1 = 5.
    int nSpan = 0;
    int nEntrySize = 8;
    qint64 nRecordsStart = 0;
    qint64 nCoverOffset = 0;
    // Length of the cover data without the key byte before it, hence the extra 1 in BoidPos.
    qint64 nCoverLength = 0;
    std::vector<PackageEntry> entries;
    // The restored sounds of each entry's halves, in the order of entries.
    std::vector<std::pair<QByteArray, QByteArray>> sounds;

    // OID 13 with lowest OID 10 is at 1024 + 3 * 8 = 1048 with 8-byte entries and at 1024 + 3 * 16
    // = 1072 with 16-byte ones. The product is taken in 64 bits.
    qint64 EntryPos(int nOid) const { return 1024 + qint64{nOid - nLowest} * nEntrySize; }
    // Skips the key byte and the data of the cover record: 2641 + 1 + 300 = 2942 for a sample book
    // with one sound per entry.
    qint64 BoidPos() const { return nCoverOffset + 1 + nCoverLength; }
    qint64 BitmapPos() const { return BoidPos() + 4; }
};

// Reads little-endian, so the bytes 06 0A 00 00 give 0x0A06 = 2566. The cast through unsigned char
// keeps a byte of 0x80 or more from being sign-extended into the higher bits. The caller must make
// sure that four bytes exist at nPos.
std::uint32_t GetU32(const QByteArray& bytes, qint64 nPos) {
    std::uint32_t nValue = 0;
    for (int i = 0; i < 4; ++i)
        nValue |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[nPos + i]))
                  << (8 * i);
    return nValue;
}

// Writes neither a terminator nor a length, and does not check the field size. A short text is
// ended by the 0xFF bytes already in the header, while one longer than its field would run into
// whatever follows.
void PutText(QByteArray& bytes, qint64 nPos, const QString& strText) {
    const QByteArray text = LegacyEncoding::Encode(strText);
    std::copy(text.begin(), text.end(), bytes.begin() + nPos);
}

// Scrambles without the library's ScrambleBytes, byte by byte as the format describes.
QByteArray Record(const QByteArray& sound, unsigned char nKey) {
    // The key itself is stored unscrambled as the first byte, so a record takes one byte more than
    // its sound.
    QByteArray record(1, static_cast<char>(nKey));
    for (qsizetype j = 0; j < sound.size(); ++j) {
        // The position j counts from the first sound byte, not from the key byte. With key 0x3C,
        // even positions are XORed with 0x3C and odd ones with 0x3C ^ 0x6B = 0x57.
        const unsigned char nMask = j % 2 == 0 ? nKey : nKey ^ 0x6B;
        record.append(static_cast<char>(static_cast<unsigned char>(sound[j]) ^ nMask));
    }
    return record;
}

// Builds the index and the records together, since each entry needs the offset its record is about
// to get, and the header afterwards, when the cover offset is known. The parts are then joined as
// header, index, records, cover record, "BOID", bitmap and "EOID". Everything after the cover
// record is thus 4 + 8192 + 4 = 8200 bytes.
TestPackage WritePackage(const TestBook& book) {
    TestPackage package;
    const bool bTwo = IsTwoSoundKind(book.kind);
    package.nEntrySize = bTwo ? 16 : 8;
    package.nLowest = book.rows.front().nOid;
    package.nSpan = book.rows.back().nOid - package.nLowest + 1;
    package.nRecordsStart = 1024 + qint64{package.nSpan} * package.nEntrySize;

    // The fixed seed makes the filler, and so the whole package, the same on every run.
    std::minstd_rand random(7);
    // Yields 1 to 254, so the filled header areas contain neither 0x00 nor 0xFF and cannot pass
    // for zeroed or unset bytes.
    auto Filler = [&random] { return static_cast<char>(1 + random() % 254); };
    int nRecordCount = 0;
    auto NextKey = [&nRecordCount] {
        // Keys run 14, 111, 208, 51 and so on, within 1 to 254. As 97 and 254 share no factor,
        // none repeats before 254 records, so decoding a record with its neighbour's key gives
        // wrong data.
        return static_cast<unsigned char>(1 + (nRecordCount++ * 97 + 13) % 254);
    };

    // Starting from 0xFF leaves the slots of skipped OIDs, such as 12 in the sample book, in the
    // form that marks an unused entry.
    QByteArray index(package.nSpan * package.nEntrySize, '\xFF');
    QByteArray records;
    auto AddRecord = [&](const QByteArray& sound) {
        // The offset must be taken before the record is appended, while records.size() is still
        // the position where it will start. The offset points at the key byte, but the length
        // leaves that byte out.
        const PackageRecordRef ref{
            static_cast<std::uint32_t>(package.nRecordsStart + records.size()),
            static_cast<std::uint32_t>(sound.size())};
        records += Record(sound, NextKey());
        return ref;
    };
    for (const TestRow& row : book.rows) {
        PackageEntry entry;
        entry.nOid = row.nOid;
        const qint64 nEntry = qint64{row.nOid - package.nLowest} * package.nEntrySize;
        // One record is enough for a kind with one sound per entry, where group A wins and B is
        // only a fallback, and for a row with a single group. In a two-sound kind such a row gets
        // the same reference in both halves instead of a second copy.
        if (!bTwo || !row.a || !row.b) {
            const QByteArray sound = row.a ? *row.a : *row.b;
            entry.first = AddRecord(sound);
            if (bTwo)
                entry.second = entry.first;
            package.sounds.emplace_back(sound, sound);
        } else {
            // A is added before B, so the records lie in index order, and each has its own key.
            entry.first = AddRecord(*row.a);
            entry.second = AddRecord(*row.b);
            package.sounds.emplace_back(*row.a, *row.b);
        }
        PutU32(index, nEntry, entry.first.nOffset);
        PutU32(index, nEntry + 4, entry.first.nLength);
        if (bTwo) {
            PutU32(index, nEntry + 8, entry.second->nOffset);
            PutU32(index, nEntry + 12, entry.second->nLength);
        }
        package.entries.push_back(entry);
    }
    package.nCoverOffset = package.nRecordsStart + records.size();
    package.nCoverLength = book.cover.size();

    // The 0xFF background is what ends a text shorter than its field, because PutText adds no
    // terminator.
    QByteArray header(1024, '\xFF');
    // With the magic the name starts at offset 4, without it at 0. In both cases the name field is
    // 95 bytes long, so it ends at 99 or at 95.
    if (HasMagic(book.kind)) {
        PutText(header, 0, QStringLiteral("deb3"));
        PutText(header, 4, book.strName);
    } else {
        PutText(header, 0, book.strName);
    }
    PutText(header, 200, book.strGuid);
    PutText(header, 300, book.strUser);
    PutU16(header, 330, 1);
    PutU32(header, 332, static_cast<std::uint32_t>(book.nCoverOid));
    PutU32(header, 336, 65534);
    header[340] = static_cast<char>(KindByte(book.kind));
    for (int i = 341; i < 377; ++i)
        header[i] = Filler();
    header[377] = 0;
    header[378] = 0;
    PutU32(header, 379, static_cast<std::uint32_t>(package.nLowest));
    PutU32(header, 383, static_cast<std::uint32_t>(package.nCoverOffset));
    PutU32(header, 387, static_cast<std::uint32_t>(package.nCoverLength));
    PutText(header, 391, book.strCreated);
    // Counts rows, not index slots: 4 for the sample book, whose span is 5.
    PutU32(header, 431, static_cast<std::uint32_t>(book.rows.size()));
    for (int i = 435; i < 1024; ++i)
        header[i] = Filler();

    // The most significant bit stands for the lowest OID of a byte: OID 13 sets bit 0x80 >> 5 =
    // 0x04 in byte 1. The bitmap covers all 65536 OIDs whatever the span is.
    QByteArray bitmap(8192, '\0');
    for (const TestRow& row : book.rows)
        bitmap[row.nOid / 8] = static_cast<char>(bitmap[row.nOid / 8] | (0x80 >> (row.nOid % 8)));

    package.bytes =
        header + index + records + Record(book.cover, NextKey()) + "BOID" + bitmap + "EOID";
    return package;
}

// Makes repeatable test data in which nearby offsets hold different values. Since 7 * 256 is a
// multiple of 256, the first two terms alone would repeat every 256 bytes; adding i >> 8 raises
// each following block by one, so data read from the wrong block does not compare equal.
QByteArray Pattern(qsizetype nSize, int nSeed) {
    QByteArray bytes(nSize, Qt::Uninitialized);
    for (qsizetype i = 0; i < nSize; ++i)
        bytes[i] = static_cast<char>((i * 7 + nSeed * 31 + (i >> 8)) & 0xFF);
    return bytes;
}

// OIDs 10, 11, 13 and 14 with a gap at 12: a 1500-byte sound, an empty one, an OID with both
// groups and one with group B only.
TestBook SampleBook(BookKind kind) {
    TestBook book;
    book.kind = kind;
    // The characters beyond ASCII make the name depend on LegacyEncoding in both directions, not
    // just on copied bytes.
    book.strName = QStringLiteral("我的书 Book");
    book.nCoverOid = 9;
    book.cover = Pattern(300, 9);
    // With 8-byte entries the records start at 1024 + 5 * 8 = 1064 and lie at 1064, 2565, 2566 and
    // 2607, with the cover at 2641. With 16-byte entries they start at 1104, OID 13 takes two
    // records, and the cover moves to 2739. The expected error texts quote several of these
    // numbers, so changing a size here breaks them.
    book.rows = {
        {10, Pattern(1500, 10), std::nullopt},
        {11, QByteArray(), std::nullopt},
        {13, Pattern(40, 13), Pattern(57, 113)},
        {14, std::nullopt, Pattern(33, 14)},
    };
    return book;
}

// Serves a byte array, noting every read request, and whether one reached past the end.
class CTracingDevice : public QIODevice {
public:
    explicit CTracingDevice(QByteArray bytes) : m_bytes(std::move(bytes)) {
        // Unbuffered mode keeps QIODevice from reading ahead, which would inflate m_nBytesRead and
        // could set m_bReadOutside for bytes the reader never asked for.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    qint64 size() const override { return m_bytes.size(); }
    bool isSequential() const override { return false; }

    // Stays set once a request has crossed the end, so one check at the end of a test covers every
    // read before it.
    bool m_bReadOutside = false;
    qint64 m_nBytesRead = 0;

protected:
    qint64 readData(char* pData, qint64 nMaxSize) override {
        const qint64 nPos = pos();
        // The request itself is judged, not just the bytes delivered: asking for 10 bytes with 4
        // left sets the flag and then returns 4. A reader that relied on short reads would
        // therefore fail the tests.
        if (nPos < 0 || nMaxSize < 0 || nPos + nMaxSize > m_bytes.size()) {
            m_bReadOutside = true;
            nMaxSize = std::max<qint64>(0, std::min<qint64>(nMaxSize, m_bytes.size() - nPos));
        }
        std::copy_n(m_bytes.constData() + nPos, nMaxSize, pData);
        m_nBytesRead += nMaxSize;
        return nMaxSize;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
};

void ExpectSameEntries(const QList<PackageEntry>& actual,
                       const std::vector<PackageEntry>& expected) {
    // A failed ASSERT leaves only this helper, not the calling test. It has to come first because
    // the loop indexes actual by the size of expected.
    ASSERT_EQ(actual.size(), static_cast<qsizetype>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("entry of OID " + std::to_string(expected[i].nOid));
        EXPECT_EQ(actual[i].nOid, expected[i].nOid);
        EXPECT_EQ(actual[i].first, expected[i].first);
        EXPECT_EQ(actual[i].second, expected[i].second);
    }
}

} // namespace

// ---- Reading good packages ----

TEST(PackageReader, ReadsEveryKind) {
    for (BookKind kind : {BOOK_SMART, BOOK_SMART_DIGLOSSIA, BOOK_LABEL, BOOK_LABEL_EX}) {
        SCOPED_TRACE(BookKindName(kind).toStdString());
        const TestBook book = SampleBook(kind);
        const TestPackage package = WritePackage(book);
        // The device keeps its own QByteArray, so package stays available for the comparisons
        // below.
        CTracingDevice device(package.bytes);
        CPackageReader reader;
        ASSERT_TRUE(reader.Read(&device)) << reader.ErrorString().toStdString();
        EXPECT_FALSE(reader.HasError());

        const PackageHeader& header = reader.Header();
        EXPECT_EQ(header.kind, kind);
        EXPECT_EQ(header.strBookName, book.strName);
        EXPECT_EQ(header.strBookGuid, book.strGuid);
        EXPECT_EQ(header.strUserName, book.strUser);
        EXPECT_EQ(header.nFormatWord, 1);
        EXPECT_EQ(header.nCoverOid, 9);
        EXPECT_EQ(header.nMarker, 65534u);
        EXPECT_EQ(header.nKindByte, KindByte(kind));
        EXPECT_EQ(header.nLowestOid, 10);
        EXPECT_EQ(header.nSpan, 5);
        EXPECT_EQ(header.nCoverOffset, package.nCoverOffset);
        EXPECT_EQ(header.nCoverLength, 300u);
        EXPECT_EQ(header.strCreated, book.strCreated);
        EXPECT_EQ(header.nRowCount, 4);

        ExpectSameEntries(reader.Entries(), package.entries);
        for (size_t i = 0; i < package.entries.size(); ++i) {
            SCOPED_TRACE("sounds of OID " + std::to_string(package.entries[i].nOid));
            // ReadSound returns an optional, so this fails both when nothing was read and when the
            // bytes differ.
            EXPECT_EQ(reader.ReadSound(package.entries[i].first), package.sounds[i].first);
            // Only two-sound kinds have a second half; dereferencing it for the others would be
            // undefined behaviour.
            if (IsTwoSoundKind(kind)) {
                EXPECT_EQ(reader.ReadSound(*package.entries[i].second), package.sounds[i].second);
            }
        }
        EXPECT_EQ(reader.ReadCover(), book.cover);
        EXPECT_EQ(reader.ReadSound(package.entries[0].first)->size(), 1500);
        // An engaged optional with an empty array equals QByteArray(), while an empty optional
        // does not. The check therefore tells a sound of length 0 from a failed read.
        EXPECT_EQ(reader.ReadSound(package.entries[1].first), QByteArray());
        // OID 10 has the first record, which starts right after the index, so its key byte is the
        // one at nRecordsStart.
        EXPECT_EQ(reader.KeyByte(package.entries[0].first),
                  static_cast<unsigned char>(package.bytes[package.nRecordsStart]));

        // Goes through all 65536 bits, so a stray mark far from the four used OIDs is found as
        // well as a missing one.
        for (int nOid = 0; nOid < 65536; ++nOid) {
            const bool bMarked = (reader.Bitmap()[nOid / 8] & (0x80 >> (nOid % 8))) != 0;
            EXPECT_EQ(bMarked, nOid == 10 || nOid == 11 || nOid == 13 || nOid == 14) << nOid;
        }
        EXPECT_FALSE(device.m_bReadOutside);
    }
}

TEST(PackageReader, SharedAndSeparateRecordsOfTwoSoundKinds) {
    const TestPackage package = WritePackage(SampleBook(BOOK_LABEL_EX));
    QBuffer buffer;
    buffer.setData(package.bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    CPackageReader reader;
    ASSERT_TRUE(reader.Read(&buffer)) << reader.ErrorString().toStdString();
    const QList<PackageEntry>& entries = reader.Entries();
    ASSERT_EQ(entries.size(), 4);
    // Equal references mean one shared record, not two records with equal contents.
    EXPECT_EQ(entries[0].second, entries[0].first) << "OID 10 has group A only";
    EXPECT_NE(entries[2].second, entries[2].first) << "OID 13 has both groups";
    EXPECT_EQ(entries[3].second, entries[3].first) << "OID 14 has group B only";
    EXPECT_EQ(reader.ReadSound(entries[3].first), Pattern(33, 14));
}

TEST(PackageReader, OneSoundKindsHaveNoSecondHalf) {
    const TestPackage package = WritePackage(SampleBook(BOOK_LABEL));
    CTracingDevice device(package.bytes);
    CPackageReader reader;
    ASSERT_TRUE(reader.Read(&device));
    for (const PackageEntry& entry : reader.Entries())
        EXPECT_FALSE(entry.second.has_value()) << entry.nOid;
    EXPECT_EQ(reader.ReadSound(reader.Entries()[3].first), Pattern(33, 14))
        << "a row with only a group B sound contributes that one";
}

TEST(PackageReader, TextFieldsAtTheirLargestSize) {
    const struct {
        BookKind kind;
        QString strName;
    } cases[] = {
        {BOOK_SMART, QString(95, u'n')},
        {BOOK_LABEL, QString(95, u'n')},
        {BOOK_LABEL, QString()},
        {BOOK_SMART_DIGLOSSIA, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(BookKindName(c.kind).toStdString() + " name of " +
                     std::to_string(c.strName.size()));
        TestBook book = SampleBook(c.kind);
        book.strName = c.strName;
        book.strGuid = QString(49, u'g');
        book.strUser = QString(30, u'u');
        book.strCreated = QString(40, u'c');
        TestPackage package = WritePackage(book);
        // Bytes after a full field are not 0xFF here, so only the field's size ends it.
        const int nNameEnd = HasMagic(c.kind) ? 99 : 95;
        // Only bytes still holding 0xFF are replaced. Offsets 330 and 431 hold the first bytes of
        // the format word and the row count, 1 and 4 here, and must keep their values.
        for (int nPos : {nNameEnd, 249, 330, 431})
            if (static_cast<unsigned char>(package.bytes[nPos]) == 0xFF)
                package.bytes[nPos] = 'x';
        CTracingDevice device(package.bytes);
        CPackageReader reader;
        ASSERT_TRUE(reader.Read(&device)) << reader.ErrorString().toStdString();
        EXPECT_EQ(reader.Header().strBookName, c.strName);
        EXPECT_EQ(reader.Header().strBookGuid, book.strGuid);
        EXPECT_EQ(reader.Header().strUserName, book.strUser);
        EXPECT_EQ(reader.Header().strCreated, book.strCreated);
    }
}

TEST(PackageReader, TheMagicDecidesBetweenSmartAndLabel) {
    // A label book whose name starts with the magic cannot be told from a smart book.
    TestBook book = SampleBook(BOOK_LABEL);
    book.strName = QStringLiteral("deb3 stories");
    CTracingDevice device(WritePackage(book).bytes);
    CPackageReader reader;
    ASSERT_TRUE(reader.Read(&device));
    // Smart and label books both use 8-byte entries, so the rest of the package still reads
    // correctly under the other kind. The first four bytes are taken as the magic, which is why
    // the name below loses "deb3".
    EXPECT_EQ(reader.Header().kind, BOOK_SMART);
    EXPECT_EQ(reader.Header().strBookName, QStringLiteral(" stories"));
}

TEST(PackageReader, SingleOidAtBothEndsOfTheRange) {
    for (int nOid : {0, 65535}) {
        SCOPED_TRACE(nOid);
        TestBook book;
        book.rows = {{nOid, QByteArray("x"), std::nullopt}};
        const TestPackage package = WritePackage(book);
        // Header, one 8-byte entry, a sound record of key byte plus "x", a cover record of just
        // its key byte, and the 8200 bytes from "BOID" to "EOID".
        EXPECT_EQ(package.bytes.size(), 1024 + 8 + 2 + 1 + 8200);
        CTracingDevice device(package.bytes);
        CPackageReader reader;
        ASSERT_TRUE(reader.Read(&device)) << reader.ErrorString().toStdString();
        ASSERT_EQ(reader.Entries().size(), 1);
        EXPECT_EQ(reader.Entries()[0].nOid, nOid);
        EXPECT_EQ(reader.ReadSound(reader.Entries()[0].first), QByteArray("x"));
        EXPECT_EQ(reader.ReadCover(), QByteArray());
    }
}

TEST(PackageReader, ReadsOnlyTheStructureAndSoundsOnDemand) {
    QTemporaryDir dir;
    TestBook book = SampleBook(BOOK_SMART);
    // At 3145733 bytes the sound is far larger than the read limit checked below, so loading it
    // during Read could not go unnoticed.
    const QByteArray big = Pattern(3 * 1024 * 1024 + 5, 77); // several read pieces, odd size
    book.rows[0].a = big;
    const TestPackage package = WritePackage(book);

    CTracingDevice device(package.bytes);
    CPackageReader reader;
    ASSERT_TRUE(reader.Read(&device));
    // Header, index and tail come to 1024 + 40 + 8200 = 9264 bytes. The limit of 9336 leaves 72
    // bytes for small extra reads such as single key bytes.
    EXPECT_LT(device.m_nBytesRead, 1024 + 5 * 8 + 8 + 8200 + 64) << "header, index and tail only";
    EXPECT_EQ(reader.ReadSound(reader.Entries()[0].first), big);

    const QString strFile = dir.filePath(QStringLiteral("big.dab"));
    QFile out(strFile);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    ASSERT_EQ(out.write(package.bytes), package.bytes.size());
    out.close();
    // Repeats the read through a real, buffered QFile, since the tracing device covers only
    // unbuffered access.
    QFile in(strFile);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    CPackageReader fileReader;
    ASSERT_TRUE(fileReader.Read(&in)) << fileReader.ErrorString().toStdString();
    EXPECT_EQ(fileReader.ReadSound(fileReader.Entries()[0].first), big);
    EXPECT_EQ(fileReader.ReadCover(), book.cover);
}

TEST(PackageReader, SoundsOutsideTheFileAreRefused) {
    const TestPackage package = WritePackage(SampleBook(BOOK_SMART));
    CTracingDevice device(package.bytes);
    CPackageReader reader;
    ASSERT_TRUE(reader.Read(&device));
    // A record needs offset + 1 + length bytes. In 32 bits the second case would wrap to 0 + 1 +
    // 0xFFFFFFFF = 0 and seem to fit, so the sum needs a wider type. The third has its key byte
    // just past the end, and the fourth has the key byte inside but its single sound byte outside.
    const PackageRecordRef refs[] = {
        {0xFFFFFFFFu, 0xFFFFFFFFu},
        {0, 0xFFFFFFFFu},
        {static_cast<std::uint32_t>(package.bytes.size()), 0},
        {static_cast<std::uint32_t>(package.bytes.size() - 1), 1},
    };
    for (const PackageRecordRef& ref : refs) {
        SCOPED_TRACE(std::to_string(ref.nOffset) + "/" + std::to_string(ref.nLength));
        EXPECT_FALSE(reader.ReadSound(ref).has_value());
        EXPECT_TRUE(reader.HasError());
        EXPECT_TRUE(reader.ErrorString().contains(QStringLiteral("outside the file")))
            << reader.ErrorString().toStdString();
    }
    EXPECT_FALSE(reader.KeyByte({static_cast<std::uint32_t>(package.bytes.size()), 0}));
    EXPECT_TRUE(reader.ReadSound({static_cast<std::uint32_t>(package.bytes.size() - 1), 0}))
        << "the last byte as a key byte of an empty sound is inside";
    // Refusing a reference must happen before the device is asked for it; an attempted read that
    // fails would set the flag.
    EXPECT_FALSE(device.m_bReadOutside);
}

TEST(PackageReader, DevicesThatCannotBeRead) {
    CPackageReader reader;
    EXPECT_FALSE(reader.Read(nullptr));
    EXPECT_TRUE(reader.HasError());
    // The buffer is valid but was never opened, which differs from the null device above.
    QBuffer closed;
    EXPECT_FALSE(reader.Read(&closed));
    EXPECT_FALSE(reader.ErrorString().isEmpty());
    // A reader on which Read was never called must report an error when asked for the cover, not
    // return an empty one.
    CPackageReader unread;
    EXPECT_FALSE(unread.ReadCover().has_value());
    EXPECT_TRUE(unread.HasError());
}

// ---- Damaged packages ----

TEST(PackageReader, DamagedPackagesAreRefusedWithTheReason) {
    using Damage = std::function<void(TestPackage&)>;
    auto Truncate = [](qint64 nSize) {
        // The parameters are captured by value because the returned lambda runs later, after the
        // helper has returned and its own parameters are gone.
        return [nSize](TestPackage& p) { p.bytes.truncate(nSize); };
    };
    auto SetU32 = [](qint64 nPos, std::uint32_t nValue) {
        return [nPos, nValue](TestPackage& p) { PutU32(p.bytes, nPos, nValue); };
    };
    // Position of a field of an OID's entry: 0 offset, 4 length, 8 offset B, 12 length B.
    auto SetEntry = [](int nOid, int nField, std::uint32_t nValue) {
        return [=](TestPackage& p) { PutU32(p.bytes, p.EntryPos(nOid) + nField, nValue); };
    };
    auto FlipBit = [](int nOid) {
        return [nOid](TestPackage& p) {
            // XOR toggles the bit, so the same helper marks the unused OID 12 and unmarks the used
            // OID 13.
            p.bytes[p.BitmapPos() + nOid / 8] =
                static_cast<char>(p.bytes[p.BitmapPos() + nOid / 8] ^ (0x80 >> (nOid % 8)));
        };
    };
    // Each case damages a fresh sample package. Since a package can break several rules at once,
    // the expected text also fixes which check reports first: a shortened cover length, for
    // example, must be reported as a missing "BOID" and not as extra bytes at the end.
    const struct {
        const char* pName;
        // Decides the entry size and with it every offset. Setting kind byte 3 in a smart book
        // makes the reader expect 16-byte entries, hence records from 1024 + 5 * 16 = 1104, and
        // the record of OID 10 at 1064 then lies too early.
        BookKind kind;
        // Uses positions from the undamaged package, so a damage that moves data must not rely on
        // them afterwards.
        Damage damage;
        // Matched as a part of the message. Marking OID 40000 stretches the span to 40000 - 10 + 1
        // = 39991, so the records would start at 1024 + 39991 * 8 = 320952, beyond the cover at
        // 2641. That is why this case expects an error about the cover and not about the bitmap.
        const char* pError;
    } cases[] = {
        {"empty file", BOOK_SMART, Truncate(0), "shorter than a package header (0 bytes)"},
        {"cut in the header", BOOK_SMART, Truncate(512),
         "file is shorter than a package header (512 bytes)"},
        {"cut after the header", BOOK_LABEL, Truncate(1030),
         "file has 1030 bytes, fewer than the smallest package (9233 bytes)"},
        {"cut in the records", BOOK_SMART,
         [](TestPackage& p) { p.bytes.truncate(p.nRecordsStart + 700); },
         "fewer than the smallest package"},
        {"cut in the cover record", BOOK_SMART_DIGLOSSIA,
         [](TestPackage& p) { p.bytes = p.bytes.left(p.nCoverOffset + 10) + QByteArray(8000, 0); },
         "file is truncated"},
        {"cut in the bitmap", BOOK_SMART, [](TestPackage& p) { p.bytes.chop(100); },
         "file is truncated"},
        {"last byte missing", BOOK_LABEL_EX, [](TestPackage& p) { p.bytes.chop(1); },
         "file is truncated"},
        {"no EOID", BOOK_SMART, [](TestPackage& p) { p.bytes.chop(4); }, "file is truncated"},
        {"kind byte 7", BOOK_SMART, [](TestPackage& p) { p.bytes[340] = 7; },
         "kind byte at offset 340 is 7, expected 2 or 3"},
        {"kind byte 0xFF", BOOK_LABEL, [](TestPackage& p) { p.bytes[340] = '\xFF'; },
         "kind byte at offset 340 is 255, expected 2 or 3"},
        {"kind byte 3 with 8-byte entries", BOOK_SMART, [](TestPackage& p) { p.bytes[340] = 3; },
         "index entry of OID 10 points outside the sound records (offset 1064, length 1500; the "
         "records lie from offset 1104"},
        {"negative lowest OID", BOOK_SMART, SetU32(379, 0xFFFFFFFFu),
         "lowest OID at offset 379 is -1, outside 0 to 65535"},
        {"index past OID 65535", BOOK_LABEL, SetU32(379, 65533),
         "the bitmap marks no OID from the lowest OID 65533 on"},
        {"entry of the lowest OID unused", BOOK_SMART,
         [](TestPackage& p) { std::fill_n(p.bytes.begin() + 1024, 8, '\xFF'); },
         "bitmap marks OID 10 but its index entry is empty"},
        {"first record not after the index", BOOK_SMART, SetEntry(10, 0, 1024 + 5 * 8 + 3),
         "records of OID 10 (offset 1067, length 1500) and OID 11 (offset 2565, length 0) overlap"},
        {"first record at the header", BOOK_SMART, SetEntry(10, 0, 1024),
         "index entry of OID 10 points outside the sound records (offset 1024"},
        {"first record offset near 4 GiB", BOOK_SMART, SetEntry(10, 0, 0xFFFFFFF8u),
         "index entry of OID 10 points outside the sound records (offset 4294967288"},
        {"entry pointing past the records", BOOK_SMART, SetEntry(13, 4, 2000),
         "index entry of OID 13 points outside the sound records"},
        {"entry pointing into the index", BOOK_LABEL, SetEntry(13, 0, 1030),
         "index entry of OID 13 points outside the sound records"},
        {"entry pointing into the cover", BOOK_SMART,
         [](TestPackage& p) {
             // The record of OID 14 now starts exactly where the cover does, the first offset that
             // no longer belongs to the sound records.
             PutU32(p.bytes, p.EntryPos(14), static_cast<std::uint32_t>(p.nCoverOffset));
         },
         "index entry of OID 14 points outside the sound records"},
        {"entry offset near 4 GiB", BOOK_SMART, SetEntry(13, 0, 0xFFFFFFF0u),
         "index entry of OID 13 points outside the sound records (offset 4294967280, length 40"},
        {"entry length near 4 GiB", BOOK_LABEL_EX, SetEntry(13, 12, 0xFFFFFFFFu),
         "index entry of OID 13 points outside the sound records"},
        {"entry offset and length all but 0xFF", BOOK_SMART,
         [](TestPackage& p) {
             // An unused entry is eight 0xFF bytes. This one differs from that in a single bit of
             // its length, so it must be treated as in use and fail the range check.
             PutU32(p.bytes, p.EntryPos(13), 0xFFFFFFFFu);
             PutU32(p.bytes, p.EntryPos(13) + 4, 0xFFFFFFFEu);
         },
         "index entry of OID 13 points outside the sound records"},
        {"overlapping records", BOOK_SMART,
         [](TestPackage& p) {
             // Offset 1164 lies inside the record of OID 10, which covers 1064 up to 2565. Both
             // records are within the allowed range, so only a comparison between them reveals the
             // damage.
             PutU32(p.bytes, p.EntryPos(13), static_cast<std::uint32_t>(p.nRecordsStart + 100));
         },
         "records of OID 10 (offset 1064, length 1500) and OID 13 (offset 1164, length 40) "
         "overlap"},
        {"two OIDs sharing a record", BOOK_LABEL,
         [](TestPackage& p) {
             // Sharing a record is allowed between the two halves of one entry but not between
             // different OIDs, so this exact copy must be refused.
             std::copy_n(p.bytes.constData() + p.EntryPos(13), 8, p.bytes.begin() + p.EntryPos(14));
         },
         "records of OID 13 (offset 2566, length 40) and OID 14 (offset 2566, length 40) overlap"},
        {"halves of one OID overlapping", BOOK_SMART_DIGLOSSIA,
         [](TestPackage& p) {
             // Half B starts two bytes after half A instead of at the same offset, so the two are
             // neither one shared record nor two separate ones.
             PutU32(p.bytes, p.EntryPos(13) + 8, GetU32(p.bytes, p.EntryPos(13)) + 2);
         },
         "the two records of OID 13 overlap"},
        {"halves naming one record with different lengths", BOOK_LABEL_EX,
         [](TestPackage& p) { PutU32(p.bytes, p.EntryPos(10) + 12, 1499); },
         "the two records of OID 10 overlap"},
        {"half B unused", BOOK_SMART_DIGLOSSIA,
         [](TestPackage& p) { std::fill_n(p.bytes.begin() + p.EntryPos(13) + 8, 8, '\xFF'); },
         "index entry of OID 13 has sound B unused but sound A in use"},
        {"half A unused", BOOK_LABEL_EX,
         [](TestPackage& p) { std::fill_n(p.bytes.begin() + p.EntryPos(11), 8, '\xFF'); },
         "index entry of OID 11 has sound A unused but sound B in use"},
        {"cover inside the index", BOOK_SMART, SetU32(383, 1030),
         "cover record at offset 1030 lies inside the header or the index"},
        {"cover offset near 4 GiB", BOOK_SMART, SetU32(383, 0xFFFFFFFFu), "file is truncated"},
        {"cover length near 4 GiB", BOOK_SMART, SetU32(387, 0xFFFFFFFFu), "file is truncated"},
        {"cover offset before the last record", BOOK_SMART,
         [](TestPackage& p) {
             // The record of OID 14 takes 1 + 33 = 34 bytes, so the cover now begins at its key
             // byte. Adding the same 34 to the length keeps the end in place, so "BOID" is still
             // found and the entry is what fails.
             PutU32(p.bytes, 383, static_cast<std::uint32_t>(p.nCoverOffset - 34));
             PutU32(p.bytes, 387, static_cast<std::uint32_t>(p.nCoverLength + 34));
         },
         "index entry of OID 14 points outside the sound records"},
        {"cover length one too short", BOOK_LABEL,
         [](TestPackage& p) {
             // The declared end now falls on the last cover byte, one position before "BOID".
             PutU32(p.bytes, 387, static_cast<std::uint32_t>(p.nCoverLength - 1));
         },
         "missing \"BOID\" after the cover record"},
        {"cover length one too long", BOOK_LABEL,
         [](TestPackage& p) {
             PutU32(p.bytes, 387, static_cast<std::uint32_t>(p.nCoverLength + 1));
         },
         "file is truncated"},
        {"cover length one too long, file one byte longer", BOOK_LABEL,
         [](TestPackage& p) {
             // The extra byte appended next makes the file size match the longer cover again.
             // Without it the package would be refused as truncated, as in the case before, and
             // the check for "BOID" would not be reached.
             PutU32(p.bytes, 387, static_cast<std::uint32_t>(p.nCoverLength + 1));
             p.bytes.append('E');
         },
         "missing \"BOID\" after the cover record"},
        {"BOID spelt wrong", BOOK_SMART, [](TestPackage& p) { p.bytes[p.BoidPos() + 3] = 'X'; },
         "missing \"BOID\" after the cover record (offset 2641, length 300) at offset 2942"},
        {"EOID spelt wrong", BOOK_SMART, [](TestPackage& p) { p.bytes[p.bytes.size() - 1] = 'd'; },
         "file does not end with \"EOID\""},
        {"one trailing byte", BOOK_SMART, [](TestPackage& p) { p.bytes.append('\0'); },
         "file does not end with \"EOID\": 1 byte follows it"},
        {"a second tail", BOOK_LABEL_EX,
         [](TestPackage& p) { p.bytes.append(p.bytes.right(8200)); },
         "file does not end with \"EOID\": 8200 bytes follow it"},
        {"bitmap bit without entry", BOOK_SMART, FlipBit(12),
         "bitmap marks OID 12 but its index entry is empty"},
        {"bitmap bit outside the index", BOOK_LABEL, FlipBit(40000),
         "cover record at offset 2641 lies inside the header or the index (the records start at "
         "320952)"},
        {"bitmap bit of OID 0", BOOK_LABEL, FlipBit(0),
         "bitmap marks OID 0, which lies outside the index"},
        {"entry without bitmap bit", BOOK_SMART_DIGLOSSIA, FlipBit(13),
         "index entry of OID 13 is in use but the bitmap does not mark it"},
        {"bitmap bits in the wrong order", BOOK_SMART,
         [](TestPackage& p) {
             // OID 10 as if the least significant bit came first.
             p.bytes[p.BitmapPos() + 1] =
                 static_cast<char>(p.bytes[p.BitmapPos() + 1] ^ 0x20 ^ 0x04);
         },
         "the bitmap does not mark the lowest OID 10"},
        {"row count one too few", BOOK_SMART, SetU32(431, 3),
         "row count at offset 431 is 3, fewer than the 4 index entries in use"},
        {"row count negative", BOOK_LABEL_EX, SetU32(431, 0xFFFFFFFFu),
         "row count at offset 431 is -1, fewer than the 4 index entries in use"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        // Built anew for each case, so no damage carries over to the next one.
        TestPackage package = WritePackage(SampleBook(c.kind));
        c.damage(package);
        CTracingDevice device(package.bytes);
        CPackageReader reader;
        EXPECT_FALSE(reader.Read(&device));
        EXPECT_TRUE(reader.HasError());
        EXPECT_TRUE(reader.ErrorString().contains(QString::fromUtf8(c.pError)))
            << "error: " << reader.ErrorString().toStdString();
        // A refused package must leave no entries behind, even when the fault is found only after
        // the index has been examined.
        EXPECT_TRUE(reader.Entries().isEmpty());
        EXPECT_FALSE(device.m_bReadOutside);
    }
}

TEST(PackageReader, ARepairedPackageReadsAgain) {
    // The same reader object recovers from an earlier failure.
    TestPackage package = WritePackage(SampleBook(BOOK_SMART));
    CPackageReader reader;
    // QByteArray copies on write, so changing broken leaves package.bytes intact for the second
    // read.
    QByteArray broken = package.bytes;
    broken[340] = 9;
    CTracingDevice bad(broken);
    ASSERT_FALSE(reader.Read(&bad));
    CTracingDevice good(package.bytes);
    ASSERT_TRUE(reader.Read(&good));
    EXPECT_FALSE(reader.HasError());
    EXPECT_EQ(reader.Entries().size(), 4);
}

// ---- Random damage ----

namespace {

// Damages a copy of a good package the way a bad disk or a bad program might.
QByteArray Mutate(const TestPackage& package, std::mt19937& random) {
    QByteArray bytes = package.bytes;
    // Returns 0 to n - 1, or 0 for an empty range. Plain modulo on std::mt19937 is used because
    // the generator's sequence is fixed by the standard, whereas the results of the standard
    // distributions may differ between libraries.
    auto Below = [&random](qint64 n) {
        return n <= 0 ? qint64{0} : static_cast<qint64>(random() % static_cast<std::uint64_t>(n));
    };
    // Most of a package is sound data, where damage changes nothing the reader checks, so the
    // structure gets most of the attention.
    // A position inside the (non-empty) bytes as they are now, which earlier steps may have cut.
    auto Position = [&]() -> qint64 {
        qint64 nPos = 0;
        switch (Below(4)) {
        case 0:
            nPos = Below(1024);
            break;
        case 1:
            // Picks a byte of the index, whose limits come from the undamaged package. If earlier
            // steps have shortened the bytes, the clamp below brings the position back inside.
            nPos = 1024 + Below(package.nRecordsStart - 1024);
            break;
        case 2:
            // Covers the last 8201 bytes: the tail of 8200 plus the final byte of the cover
            // record. Shorter contents reduce the range to what is there.
            nPos = bytes.size() - 1 - Below(std::min<qint64>(8201, bytes.size()));
            break;
        default:
            nPos = Below(bytes.size());
            break;
        }
        return std::min<qint64>(nPos, bytes.size() - 1);
    };
    // Values at the edges of signed and unsigned 32-bit numbers and at the borders between package
    // parts. The sizes are those before the damage, so after a cut or an insertion they are near
    // misses.
    const std::uint32_t interesting[] = {0,
                                         1,
                                         0x7FFFFFFFu,
                                         0x80000000u,
                                         0xFFFFFFFEu,
                                         0xFFFFFFFFu,
                                         1024,
                                         static_cast<std::uint32_t>(bytes.size()),
                                         static_cast<std::uint32_t>(bytes.size() - 1),
                                         static_cast<std::uint32_t>(package.nRecordsStart),
                                         static_cast<std::uint32_t>(package.nCoverOffset)};
    const int nSteps = 1 + static_cast<int>(Below(3));
    // A truncation or deletion may remove everything, and Position needs at least one byte, so the
    // loop stops when nothing is left.
    for (int nStep = 0; nStep < nSteps && !bytes.isEmpty(); ++nStep) {
        switch (Below(6)) {
        case 0: { // flip bits
            const qint64 nPos = Position();
            bytes[nPos] = static_cast<char>(bytes[nPos] ^ (1 << Below(8)));
            break;
        }
        case 1: { // a random byte
            bytes[Position()] = static_cast<char>(Below(256));
            break;
        }
        case 2: { // a boundary value into a header field or an index entry
            // 379 is the lowest OID, 383 and 387 the cover offset and length, 431 the row count.
            // From 1024 on come entry offsets and from 1028 lengths; steps of 8 reach both halves
            // of a 16-byte entry. In an 8-byte index of five slots the last steps land in the
            // sound records.
            const qint64 fields[] = {
                379, 383, 387, 431, 1024, 1028, 1024 + 8 * Below(8), 1028 + 8 * Below(8)};
            const qint64 nPos = fields[Below(std::size(fields))];
            if (nPos + 4 <= bytes.size()) {
                std::uint32_t nValue = interesting[Below(std::size(interesting))];
                // Half of the time the value moves by -2 to +2 to hit off-by-one limits. The
                // unsigned arithmetic wraps as intended: 0 - 2 becomes 0xFFFFFFFE.
                if (Below(2))
                    nValue += static_cast<std::uint32_t>(Below(5)) - 2;
                PutU32(bytes, nPos, nValue);
            }
            break;
        }
        case 3: // truncation
            // The new size may be anything from 0 to the current one, so this step can empty the
            // bytes or leave them unchanged.
            bytes.truncate(Below(bytes.size() + 1));
            break;
        case 4: { // insertion
            QByteArray inserted(1 + Below(16), Qt::Uninitialized);
            for (char& c : inserted)
                c = static_cast<char>(Below(256));
            // A position equal to the size is allowed and appends, which gives packages with
            // trailing bytes.
            bytes.insert(Below(bytes.size() + 1), inserted);
            break;
        }
        default: { // deletion
            const qint64 nPos = Position();
            // Near the end fewer bytes than asked for may remain; QByteArray::remove then cuts the
            // array at nPos.
            bytes.remove(nPos, 1 + Below(16));
            break;
        }
        }
    }
    return bytes;
}

} // namespace

TEST(PackageReader, RandomDamageNeverCrashesOrReadsOutside) {
    int nPassed = 0;
    int nRefused = 0;
    for (unsigned nSeed : {1u, 2u, 3u, 4u}) {
        // The four seeds give the values 1, 2, 3 and 0, so each round uses a different kind.
        const BookKind kind = static_cast<BookKind>(nSeed % 4);
        TestBook book = SampleBook(kind);
        book.rows[0].a = Pattern(200, 10); // small, so the tail and index get their share
        const TestPackage package = WritePackage(book);
        // One generator serves all 1500 mutations of a seed. To repeat a single failing mutation,
        // the earlier ones must be run too, since they advance its state.
        std::mt19937 random(nSeed);
        for (int nMutation = 0; nMutation < 1500; ++nMutation) {
            SCOPED_TRACE("seed " + std::to_string(nSeed) + ", mutation " +
                         std::to_string(nMutation));
            const QByteArray bytes = Mutate(package, random);
            CTracingDevice device(bytes);
            CPackageReader reader;
            // Damage may go unnoticed when it only hits sound data or filler, so passing is a
            // valid outcome. What matters is that a refusal has a reason, leaves no entries and
            // caused no read past the end.
            if (!reader.Read(&device)) {
                ++nRefused;
                ASSERT_FALSE(reader.ErrorString().isEmpty());
                ASSERT_TRUE(reader.Entries().isEmpty());
                ASSERT_FALSE(device.m_bReadOutside);
                continue;
            }
            ++nPassed;
            ASSERT_FALSE(reader.HasError());
            for (const PackageEntry& entry : reader.Entries()) {
                // Treats both halves alike; for kinds with one sound per entry the second is empty
                // and is skipped.
                for (const auto& ref : {std::optional(entry.first), entry.second}) {
                    if (!ref)
                        continue;
                    // Checked in 64 bits and before the sound is read, so an accepted entry that
                    // leaves the file is caught by the numbers alone.
                    ASSERT_LE(qint64{ref->nOffset} + 1 + ref->nLength, bytes.size());
                    const std::optional<QByteArray> sound = reader.ReadSound(*ref);
                    ASSERT_TRUE(sound.has_value()) << reader.ErrorString().toStdString();
                    ASSERT_EQ(sound->size(), qsizetype{ref->nLength});
                }
            }
            const std::optional<QByteArray> cover = reader.ReadCover();
            ASSERT_TRUE(cover.has_value());
            ASSERT_EQ(cover->size(), qsizetype{reader.Header().nCoverLength});
            // Comes after the sounds and the cover have been read, so it covers those reads as
            // well as the structure.
            ASSERT_FALSE(device.m_bReadOutside);
        }
    }
    // Both outcomes must occur, or the mutations test nothing.
    EXPECT_GT(nPassed, 100);
    // The limits refer to 4 * 1500 = 6000 mutations in total. Changing the mix in Mutate can shift
    // the balance and may require adjusting them.
    EXPECT_GT(nRefused, 1000);
}

// ---- The scramble ----

TEST(ScrambleBytes, TwiceRestoresTheData) {
    // The sizes include both sides of 8 and lengths that are not multiples of it, which would
    // expose a difference between block-wise and byte-wise handling.
    for (qsizetype nSize : {0, 1, 2, 7, 8, 9, 17, 64, 1001}) {
        for (qint64 nPosition : {0, 1, 2, 3, 1000001}) {
            SCOPED_TRACE(std::to_string(nSize) + " bytes at " + std::to_string(nPosition));
            const QByteArray original = Pattern(nSize, static_cast<int>(nSize));
            QByteArray data = original;
            PackageLayout::ScrambleBytes(data.data(), data.size(), 0xA5, nPosition);
            if (nSize > 0) {
                // With key 0xA5 the masks are 0xA5 and 0xA5 ^ 0x6B = 0xCE. Neither is zero, so
                // every byte changes and even a single one must differ.
                EXPECT_NE(data, original);
            }
            PackageLayout::ScrambleBytes(data.data(), data.size(), 0xA5, nPosition);
            EXPECT_EQ(data, original);
        }
    }
}

TEST(ScrambleBytes, OddPositionsAlsoTakeTheConstant) {
    // Key 0x6B is a special case: its odd mask is 0x6B ^ 0x6B = 0, so bytes at odd positions stay
    // as they are.
    for (unsigned char nKey : {1, 0x6B, 0x80, 254}) {
        for (qint64 nPosition : {0, 1}) {
            SCOPED_TRACE(std::to_string(nKey) + " at " + std::to_string(nPosition));
            // XOR with zero yields the mask itself, so the result shows directly which mask was
            // used at each position.
            QByteArray zeros(37, '\0');
            PackageLayout::ScrambleBytes(zeros.data(), zeros.size(), nKey, nPosition);
            for (qsizetype i = 0; i < zeros.size(); ++i) {
                // The parity comes from the position within the sound, not within the buffer:
                // starting at position 1, the first byte already takes the odd mask.
                const bool bOdd = (nPosition + i) % 2 == 1;
                EXPECT_EQ(static_cast<unsigned char>(zeros[i]),
                          bOdd ? static_cast<unsigned char>(nKey ^ 0x6B) : nKey)
                    << i;
            }
        }
    }
    EXPECT_EQ(PackageLayout::kScramble, 0x6B);
}

TEST(ScrambleBytes, PiecesEqualTheWhole) {
    const QByteArray original = Pattern(1000, 3);
    QByteArray whole = original;
    PackageLayout::ScrambleBytes(whole.data(), whole.size(), 0x3C, 0);
    // mid(1) drops the key byte that Record puts in front, leaving just the scrambled data.
    EXPECT_EQ(whole, Record(original, 0x3C).mid(1)) << "agrees with the byte-by-byte scramble";
    // Pieces of odd length make the next one start at an odd position, and {13, 0, 987} includes
    // an empty piece. Each list must add up to 1000, which the ASSERT after the loop confirms.
    const std::vector<std::vector<qsizetype>> splits = {
        {500, 500}, {1, 999}, {3, 5, 992}, {7, 8, 9, 976}, {999, 1}, {8, 8, 984}, {13, 0, 987}};
    for (const auto& pieces : splits) {
        SCOPED_TRACE(::testing::PrintToString(pieces));
        QByteArray data = original;
        qsizetype nDone = 0;
        for (qsizetype nPiece : pieces) {
            // Passing nDone as the position keeps the masks in step. In the split {1, 999} the
            // second piece starts at 1; with position 0 its even and odd masks would be swapped.
            PackageLayout::ScrambleBytes(data.data() + nDone, nPiece, 0x3C, nDone);
            nDone += nPiece;
        }
        ASSERT_EQ(nDone, original.size());
        EXPECT_EQ(data, whole);
    }
}
