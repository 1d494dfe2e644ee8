#pragma once

// Where things lie in a package, for the builder, the reader and the pen library that prepares
// a package's copy in place. Layout: docs/package-format.md. All integers are little-endian; text
// fields keep 0xFF in the bytes the text does not fill.

#include <QtGlobal>

#include <array>
#include <cstdint>

namespace PackageLayout {

constexpr qint64 kHeaderSize = 1024;

// Header. A Smart kind begins with the magic and its book name follows; a Label kind's book name
// starts at 0.
constexpr char kSmartMagic[4] = {'d', 'e', 'b', '3'};
constexpr qsizetype kMagicSize = 4;
constexpr qsizetype kNameMaxSize = 95; // a name of 96 bytes or more is refused
constexpr qsizetype kGuidAt = 200;
constexpr qsizetype kGuidMaxSize = 49;
constexpr qsizetype kUserAt = 300;
constexpr qsizetype kUserMaxSize = 30;
constexpr qsizetype kFormatWordAt = 330; // u16
constexpr std::uint16_t kFormatWord = 1;
constexpr qsizetype kCoverOidAt = 332; // i32
constexpr qsizetype kMarkerAt = 336;   // u32
constexpr std::uint32_t kMarker = 65534;
constexpr qsizetype kKindByteAt = 340; // u8: KindByte of the book kind
constexpr qsizetype kFillerAt = 341;   // random bytes, each 1 to 254
constexpr qsizetype kFillerSize = 36;
constexpr qsizetype kZerosAt = 377;       // two zero bytes
constexpr qsizetype kLowestOidAt = 379;   // i32
constexpr qsizetype kCoverOffsetAt = 383; // u32, the cover record's key byte
constexpr qsizetype kCoverLengthAt = 387; // u32, the key byte not counted
constexpr qsizetype kCreatedAt = 391;
constexpr qsizetype kCreatedMaxSize = 40;
constexpr qsizetype kRowCountAt = 431;   // i32
constexpr qsizetype kTailFillerAt = 435; // random bytes, each 1 to 254, to the header's end
constexpr qsizetype kTailFillerSize = kHeaderSize - kTailFillerAt;
static_assert(kFillerAt + kFillerSize == kZerosAt);
static_assert(kMagicSize + kNameMaxSize <= 100); // the longest name ends before byte 100

// Header bytes 100 to 199: after the longest book name, before the GUID, never written by the
// builder nor read by the reader (0xFF). A copy on a pen keeps its preparation block there.
constexpr qsizetype kUnusedAt = 100;
constexpr qsizetype kUnusedEnd = kGuidAt;

// The index follows the header: one entry per OID from the lowest to the highest, an offset and
// a length (u32 each) per sound.
constexpr qint64 kIndexAt = kHeaderSize;
constexpr qint64 kRecordRefSize = 8;

// After the cover record: "BOID", the OID bitmap, "EOID", the end of the file.
constexpr char kBitmapBegins[4] = {'B', 'O', 'I', 'D'};
constexpr char kBitmapEnds[4] = {'E', 'O', 'I', 'D'};
constexpr qint64 kMarkSize = 4;
constexpr int kHighestOid = 65535;
constexpr qint64 kBitmapSize = (kHighestOid + 1) / 8;
constexpr qint64 kTailSize = kMarkSize + kBitmapSize + kMarkSize;
// The least a package holds: header, one index entry, the cover's key byte and the tail.
constexpr qint64 kSmallestPackage = kHeaderSize + kRecordRefSize + 1 + kTailSize;

// Offsets and lengths are 32-bit: no package passes this size.
constexpr qint64 kMaxPackage = 0xFFFFFFFFll;

// One bit for each OID 0 to 65535, most significant bit first.
using OidBitmap = std::array<unsigned char, kBitmapSize>;
inline unsigned char OidBit(int nOid) {
    return static_cast<unsigned char>(0x80 >> (nOid % 8));
}
inline bool IsOidMarked(const OidBitmap& bitmap, int nOid) {
    return (bitmap[static_cast<std::size_t>(nOid / 8)] & OidBit(nOid)) != 0;
}
inline void MarkOid(OidBitmap& bitmap, int nOid) {
    bitmap[static_cast<std::size_t>(nOid / 8)] |= OidBit(nOid);
}

// The scramble constant: odd positions of every sound are also xor-ed with it.
inline constexpr unsigned char kScramble = 0x6B;

// Undoes (or applies: it is its own inverse) the scramble of a record's bytes with its key byte.
// nPosition is the position of data[0] within the sound, so that a record can be handled in
// pieces.
void ScrambleBytes(char* pData, qsizetype nSize, unsigned char nKey, std::int64_t nPosition);

} // namespace PackageLayout
