#pragma once

#include <QString>
#include <QtGlobal>
#include <cstdint>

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
    return IsTwoSoundKind(kind) ? 16 : 8;
}

// The package scramble constant: odd positions of every sound are also xor-ed with it.
inline constexpr unsigned char kPackageScramble = 0x6B;

// Undoes (or applies: it is its own inverse) the scramble of a record's bytes. nPosition is the
// position of data[0] within the sound, so that a record can be handled in pieces.
void ScrambleBytes(char* pData, qsizetype nSize, unsigned char nKey, std::int64_t nPosition);

// "smart", "diglossia", "label", "label-ex" and back.
QString BookKindName(BookKind kind);
bool ParseBookKind(const QString& strName, BookKind* pKind);
