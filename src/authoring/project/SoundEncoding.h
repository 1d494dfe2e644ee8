#pragma once

// How sounds are encoded: the bit rates and sample rates offered, and the longest a source made
// into a sound may last.

#include <QString>
#include <QStringList>

// The bit rates (kbit/s) sounds are encoded at, as the window's boxes and the command line offer
// them.
inline const QStringList& BitRateChoices() {
    static const QStringList kBitRates{QStringLiteral("48"), QStringLiteral("64"),
                                       QStringLiteral("96"), QStringLiteral("128"),
                                       QStringLiteral("192")};
    return kBitRates;
}

// The sample rates (kHz) sounds are encoded at.
inline const QStringList& SampleRateChoices() {
    static const QStringList kRates{QStringLiteral("32.0"), QStringLiteral("44.1"),
                                    QStringLiteral("48.0")};
    return kRates;
}

// The longest a sound made from another format may last, in minutes, unless the user sets another
// bound: a longer source is refused before it is decoded.
constexpr int kDefaultMaxMinutes = 60;
constexpr int kLongestMaxMinutes = 24 * 60;

// The bound the user set: the setting Sound/MaxMinutes of the programs' common settings (1 to
// kLongestMaxMinutes), else kDefaultMaxMinutes.
int ConfiguredMaxMinutes();

// How a sound that is not an MP3 yet is encoded: lame's bit rate (kbit/s, one of
// BitRateChoices) and sample rate (kHz: "32.0", "44.1" or "48.0").
struct SoundEncoding {
    QString strKbps = QStringLiteral("64");
    QString strKhz = QStringLiteral("44.1");
    int nMaxMinutes = ConfiguredMaxMinutes(); // the bound on a decoded source's length
};
