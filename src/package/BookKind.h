#pragma once

#include "package/PackageLayout.h"

#include <QString>

#include <optional>

// The four kinds of book a package can hold, in the order of the main window's radio buttons.
enum BookKind {
    BOOK_SMART = 0,           // "deb3", one sound per OID
    BOOK_SMART_DIGLOSSIA = 1, // "deb3", two sounds per OID
    BOOK_LABEL = 2,           // no magic, one sound per OID
    BOOK_LABEL_EX = 3,        // no magic, two sounds per OID
};

inline bool HasMagic(BookKind kind) {
    return kind == BOOK_SMART || kind == BOOK_SMART_DIGLOSSIA;
}
inline bool IsTwoSoundKind(BookKind kind) {
    return kind == BOOK_SMART_DIGLOSSIA || kind == BOOK_LABEL_EX;
}
inline int KindByte(BookKind kind) {
    return IsTwoSoundKind(kind) ? 3 : 2;
}
inline int IndexEntrySize(BookKind kind) {
    return static_cast<int>(IsTwoSoundKind(kind) ? 2 * PackageLayout::kRecordRefSize
                                                 : PackageLayout::kRecordRefSize);
}

// "smart", "diglossia", "label", "label-ex" and back.
QString BookKindName(BookKind kind);
std::optional<BookKind> ParseBookKind(const QString& strName);
