/*
 * Reads the user's limit on a source's length at each call; a missing, non-numeric or out-of-range
 * value gives the default, not the nearest bound.
 */
#include "authoring/project/SoundEncoding.h"

#include <QSettings>

int ConfiguredMaxMinutes() {
    const QSettings settings(QSettings::NativeFormat, QSettings::UserScope,
                             QStringLiteral("Quorvi"), QStringLiteral("Common"));
    bool bOk = false;
    const int nMinutes = settings.value(QStringLiteral("Sound/MaxMinutes")).toInt(&bOk);
    return bOk && nMinutes >= 1 && nMinutes <= kLongestMaxMinutes ? nMinutes : kDefaultMaxMinutes;
}
