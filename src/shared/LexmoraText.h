#pragma once

#include "shared/LanguageCatalogue.h"

#include <QString>

// One text of Lexmora's section of the current catalogue, with its English default.
inline QString LexmoraText(const char* pKey, const char* pDefault) {
    return GetLanguageText(QStringLiteral("Lexmora"), QString::fromLatin1(pKey),
                           QString::fromUtf8(pDefault));
}

// The caption of Lexmora's message boxes.
inline QString LexmoraMessageTitle() {
    return GetLanguageText(QStringLiteral("Global"), QStringLiteral("MessageTitle"),
                           QStringLiteral("Lexmora Studio"));
}
