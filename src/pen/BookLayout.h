#pragma once

// Where things lie in a coordinate book and in a prepared copy on a pen, and the small readers of
// those bytes that the book library and the check of installed copies share. Layouts:
// docs/book-format.md. Every reader here looks only at a header of kHeaderSize bytes.

#include "package/PackageLayout.h"
#include "pen/Mirvane.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

namespace BookLayout {

constexpr qint64 kHeaderSize = 1024;
constexpr char kMagic[4] = {'L', 'X', 'C', 'B'};
constexpr std::uint32_t kFormatVersion = 1;

// Coordinate book header.
constexpr qsizetype kVersionAt = 4;
constexpr qsizetype kGuidAt = 8;
constexpr qsizetype kGuidSize = 32;
constexpr qsizetype kPagesAt = 40;
constexpr qsizetype kSpanAt = 44;
constexpr qsizetype kDateAt = 48;
constexpr qsizetype kDateSize = 16;
constexpr qsizetype kTitlesAt = 64;
constexpr qsizetype kTitleSize = 96;
constexpr int kLanguages = 3;
constexpr int kEnglish = 2;
constexpr qsizetype kBookPreparationAt = 352;
constexpr qsizetype kPageTableAt = 424;
constexpr qsizetype kPageTableEntries = 150;
static_assert(kPageTableAt + kPageTableEntries * 4 == kHeaderSize);
static_assert(kTitlesAt + kLanguages * kTitleSize == kBookPreparationAt);

// A package keeps its preparation block where its own header has only 0xFF padding.
constexpr qsizetype kPackagePreparationAt = PackageLayout::kUnusedAt;

// Preparation block: marker, title number, check value.
constexpr char kPreparedMarker[4] = {'P', 'R', 'E', 'P'};
constexpr qsizetype kTitleNumberInBlock = 4;
constexpr qsizetype kCheckValueInBlock = 8;
constexpr qsizetype kCheckValueSize = 64;
constexpr qsizetype kPreparationSize = 4 + 4 + kCheckValueSize;
static_assert(kBookPreparationAt + kPreparationSize == kPageTableAt);
static_assert(kPackagePreparationAt + kPreparationSize <= PackageLayout::kUnusedEnd);

constexpr int kMaxBookTitleNumber = 999;
constexpr int kMaxPackageTitleNumber = 100;
// The pen list proposes free package numbers only up to here: the last ten are left for numbers
// the user picks by hand.
constexpr int kMaxProposedPackageTitleNumber = 90;
static_assert(kMaxProposedPackageTitleNumber < kMaxPackageTitleNumber);
constexpr std::uint32_t kMaxPages = 1000;
constexpr std::uint32_t kMaxSpan = 65535; // a page's codes are pen codes, 16-bit

// The page table entry of the page in row r (0 for the first page): 650 + r * (span + 3).
constexpr std::int64_t kFirstPageEntry = 650;
constexpr std::int64_t kEntryStepBeyondSpan = 3;

inline const QByteArray& TitlePrefix() {
    static const QByteArray prefix = QByteArrayLiteral("DCB");
    return prefix;
}

inline std::uint32_t U32At(const QByteArray& bytes, qsizetype nAt) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData() + nAt);
    return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
           static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

// A fixed-size text field: its bytes up to the first zero byte.
inline QByteArray FieldBytes(const QByteArray& header, qsizetype nAt, qsizetype nSize) {
    QByteArray bytes = header.mid(nAt, nSize);
    const qsizetype nEnd = bytes.indexOf('\0');
    if (nEnd >= 0)
        bytes.truncate(nEnd);
    return bytes;
}

inline bool IsIdentifier(const QByteArray& bytes) {
    return bytes.size() == kGuidSize && std::all_of(bytes.begin(), bytes.end(), [](char c) {
               const auto n = static_cast<unsigned char>(c);
               return n >= 0x21 && n <= 0x7E;
           });
}

inline bool HasBookMagic(const QByteArray& header) {
    return header.size() >= 4 && std::memcmp(header.constData(), kMagic, 4) == 0;
}

// What identifies a coordinate book: magic, a version this code knows, and an identifier of 32
// printable ASCII characters. Other fields are checked one by one, so that one damaged field
// does not hide the rest.
inline bool IsBookHeader(const QByteArray& header) {
    return header.size() == kHeaderSize && HasBookMagic(header) &&
           U32At(header, kVersionAt) == kFormatVersion &&
           IsIdentifier(header.mid(kGuidAt, kGuidSize));
}

// A title field that does not begin with the prefix is damaged and counts as empty.
inline QString TitleAt(const QByteArray& header, int nLanguage) {
    const QByteArray bytes = FieldBytes(header, kTitlesAt + nLanguage * kTitleSize, kTitleSize);
    return bytes.startsWith(TitlePrefix()) ? QString::fromUtf8(bytes) : QString();
}

// The title for a language: that language's, else the English one (the one most readers share),
// else any title at all rather than none. Begins with the prefix, or is empty.
inline QString TitleFor(const QByteArray& header, int nLanguage) {
    if (nLanguage >= 0 && nLanguage < kLanguages) {
        if (QString strTitle = TitleAt(header, nLanguage); !strTitle.isEmpty())
            return strTitle;
    }
    if (QString strTitle = TitleAt(header, kEnglish); !strTitle.isEmpty())
        return strTitle;
    for (int i = 0; i < kLanguages; ++i) {
        if (QString strTitle = TitleAt(header, i); !strTitle.isEmpty())
            return strTitle;
    }
    return {};
}

// What a preparation block at nAt says, when its marker is there and its title number lies
// from 1 to nMax; nullopt otherwise.
inline std::optional<PreparedFor> ParsePreparation(const QByteArray& header, qsizetype nAt,
                                                   int nMax) {
    if (std::memcmp(header.constData() + nAt, kPreparedMarker, 4) != 0)
        return std::nullopt;
    const std::uint32_t nNumber = U32At(header, nAt + kTitleNumberInBlock);
    if (nNumber < 1 || nNumber > static_cast<std::uint32_t>(nMax))
        return std::nullopt;
    return PreparedFor{
        QString::fromUtf8(FieldBytes(header, nAt + kCheckValueInBlock, kCheckValueSize)),
        static_cast<int>(nNumber)};
}

} // namespace BookLayout
