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
    QString strText;
    if (nSeconds >= 3600) {
        strText += QString::asprintf("%02llu:", static_cast<unsigned long long>(nSeconds / 3600));
        nSeconds %= 3600;
    }
    if (nSeconds >= 60) {
        strText += QString::asprintf("%02llu:", static_cast<unsigned long long>(nSeconds / 60));
        nSeconds %= 60;
    } else {
        strText += QStringLiteral("00:");
    }
    strText += QString::asprintf("%02llu", static_cast<unsigned long long>(nSeconds));
    return strText;
}
