#include "authoring/project/TextHelpers.h"

#include "platform/Corvex.h"

#include <QUuid>

QString MakeGuidText() {
    const QUuid uuid = QUuid::createUuid();
    if (uuid.isNull())
        return {};
    return uuid.toString(QUuid::WithBraces).toUpper();
}

QString FormatSizeText(std::uint64_t nBytes) {
    return Corvex::GetSizeFromInt(nBytes);
}

QString FormatTimeText(std::uint64_t nSeconds) {
    // "[HH:]MM:SS", each field of at least two digits, written from the end digit by digit: the
    // sound list formats one for each of thousands of sounds.
    char text[32];
    char* p = text + sizeof text;
    auto twoDigits = [&p](std::uint64_t nValue) {
        *--p = static_cast<char>('0' + nValue % 10);
        *--p = static_cast<char>('0' + nValue / 10);
    };
    twoDigits(nSeconds % 60);
    *--p = ':';
    twoDigits(nSeconds % 3600 / 60);
    if (const std::uint64_t nHours = nSeconds / 3600; nHours > 0) {
        *--p = ':';
        std::uint64_t nRest = nHours;
        do {
            *--p = static_cast<char>('0' + nRest % 10);
            nRest /= 10;
        } while (nRest > 0);
        if (nHours < 10)
            *--p = '0';
    }
    return QString::fromLatin1(p, text + sizeof text - p);
}
