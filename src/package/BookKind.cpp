#include "package/BookKind.h"

#include <cstdint>
#include <cstring>

void ScrambleBytes(char* pData, qsizetype nSize, unsigned char nKey, std::int64_t nPosition) {
    const unsigned char nEven = nKey;
    const unsigned char nOdd = nKey ^ kPackageScramble;
    qsizetype i = 0;
    // Byte by byte until the position is even, so the 8-byte mask lines up with even and odd.
    for (; i < nSize && ((nPosition + i) & 1) != 0; ++i)
        pData[i] = static_cast<char>(pData[i] ^ ((nPosition + i) & 1 ? nOdd : nEven));
    std::uint64_t nMask = 0;
    for (int b = 0; b < 8; ++b)
        nMask |= static_cast<std::uint64_t>(b & 1 ? nOdd : nEven) << (8 * b);
    for (; i + 8 <= nSize; i += 8) {
        std::uint64_t nWord;
        std::memcpy(&nWord, pData + i, 8);
        nWord ^= nMask;
        std::memcpy(pData + i, &nWord, 8);
    }
    for (; i < nSize; ++i)
        pData[i] = static_cast<char>(pData[i] ^ ((nPosition + i) & 1 ? nOdd : nEven));
}

QString BookKindName(BookKind kind) {
    switch (kind) {
    case BOOK_SMART: return QStringLiteral("smart");
    case BOOK_SMART_DIGLOSSIA: return QStringLiteral("diglossia");
    case BOOK_LABEL: return QStringLiteral("label");
    case BOOK_LABEL_EX: return QStringLiteral("label-ex");
    }
    return {};
}

bool ParseBookKind(const QString& strName, BookKind* pKind) {
    for (BookKind kind : {BOOK_SMART, BOOK_SMART_DIGLOSSIA, BOOK_LABEL, BOOK_LABEL_EX}) {
        if (strName == BookKindName(kind)) {
            *pKind = kind;
            return true;
        }
    }
    return false;
}
