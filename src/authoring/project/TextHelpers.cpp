#include "authoring/project/TextHelpers.h"

#include <cstdio>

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
    // "[HH:]MM:SS", formatted into a buffer (one per sound of the list).
    const auto nHours = static_cast<unsigned long long>(nSeconds / 3600);
    const auto nMinutes = static_cast<unsigned long long>(nSeconds % 3600 / 60);
    const auto nRest = static_cast<unsigned long long>(nSeconds % 60);
    char text[48];
    const int nLength =
        nHours > 0
            ? std::snprintf(text, sizeof text, "%02llu:%02llu:%02llu", nHours, nMinutes, nRest)
            : std::snprintf(text, sizeof text, "%02llu:%02llu", nMinutes, nRest);
    return QString::fromLatin1(text, nLength);
}
