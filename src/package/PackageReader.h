#pragma once

#include "package/BookKind.h"
#include "package/PackageLayout.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

class QIODevice;

// Where one record lies: the position of its key byte and the sound's length without it.
struct PackageRecordRef {
    std::uint32_t nOffset = 0;
    std::uint32_t nLength = 0;
    bool operator==(const PackageRecordRef&) const = default;
};

// One used index entry. Two-sound kinds have both halves (equal when the OID has one record).
struct PackageEntry {
    int nOid = 0;
    PackageRecordRef first;
    std::optional<PackageRecordRef> second;
};

struct PackageHeader {
    BookKind kind = BOOK_SMART; // by magic and kind byte
    QString strBookName;
    QString strBookGuid;
    QString strUserName;
    int nFormatWord = 0; // offset 330, 1
    int nCoverOid = 0;
    std::uint32_t nMarker = 0; // offset 336, 65534
    int nKindByte = 0;
    int nLowestOid = 0;
    std::uint32_t nCoverOffset = 0;
    std::uint32_t nCoverLength = 0;
    QString strCreated; // "Create by Lexmora ..."
    int nRowCount = 0;
    int nSpan = 0; // index entries, S
};

// A text field of a package's header (the book name at 0 or after the magic, the GUID, the user):
// its bytes up to the first 0xFF byte or nMaxSize, decoded as the builder encoded them.
QString PackageHeaderText(const QByteArray& header, int nOffset, int nMaxSize);

// Reads a package back and checks its whole structure: magic and kind byte, every index entry
// inside the file and pointing at a record, the cover record, "BOID", the bitmap, "EOID" at the
// end and the bitmap agreeing with the index. Sounds are restored on demand, so a large package
// is never held in memory.
class CPackageReader {
public:
    // The device must stay open and seekable while the reader is used.
    bool Read(QIODevice* pDevice);
    bool HasError() const { return !m_strError.isEmpty(); }
    QString ErrorString() const { return m_strError; }

    const PackageHeader& Header() const { return m_header; }
    const QList<PackageEntry>& Entries() const { return m_entries; } // ascending OID
    const PackageLayout::OidBitmap& Bitmap() const { return m_bitmap; }

    // The sound of a record, restored; nullopt (and ErrorString) when it cannot be read.
    std::optional<QByteArray> ReadSound(const PackageRecordRef& ref);
    std::optional<QByteArray> ReadCover();
    // Up to nMax bytes of a record's sound from nFrom on, restored, into pData: a long sound is
    // read a part at a time. The count (0 at its end), or nullopt (and ErrorString).
    std::optional<std::int64_t> ReadSoundPart(const PackageRecordRef& ref, std::int64_t nFrom,
                                              char* pData, std::int64_t nMax);
    // The key byte of a record.
    std::optional<unsigned char> KeyByte(const PackageRecordRef& ref);

private:
    bool Fail(const QString& strError);

    QIODevice* m_pDevice = nullptr;
    QString m_strError;
    PackageHeader m_header;
    QList<PackageEntry> m_entries;
    PackageLayout::OidBitmap m_bitmap{};
};
