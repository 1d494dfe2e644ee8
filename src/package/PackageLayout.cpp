#include "package/PackageLayout.h"

#include <cstring>

namespace PackageLayout {

void ScrambleBytes(char* pData, qsizetype nSize, unsigned char nKey, std::int64_t nPosition) {
    const unsigned char nEven = nKey;
    const unsigned char nOdd = nKey ^ kScramble;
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

} // namespace PackageLayout
