#pragma once

#include "shared/LanguageCatalogue.h"

#include <QString>

// One text of Brevlet's section of the current catalogue, with its English default.
inline QString BrevletText(const char* pKey, const char* pDefault) {
    return GetLanguageText(QStringLiteral("Brevlet"), QString::fromLatin1(pKey),
                           QString::fromUtf8(pDefault));
}

// One text of the catalogue's "Global" section.
inline QString GlobalText(const char* pKey, const char* pDefault) {
    return GetLanguageText(QStringLiteral("Global"), QString::fromLatin1(pKey),
                           QString::fromUtf8(pDefault));
}
