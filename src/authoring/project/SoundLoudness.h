#pragma once

// How loud a sound is, measured as broadcasters measure it (EBU R128, ITU-R BS.1770, through
// libebur128) on its samples decoded in this process (libmpg123), and where it is silent.

#include "platform/Result.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <limits>

struct LoudnessFigures {
    double dIntegrated = -std::numeric_limits<double>::infinity(); // LUFS; -inf: all silence
    double dRange = 0;                                             // LU (loudness range)
    double dTruePeak = -std::numeric_limits<double>::infinity();   // dBTP, the loudest channel
    double dSamplePeak = -std::numeric_limits<double>::infinity(); // dBFS
    double dLeadingSilence = 0;  // seconds before the first sample above the silence threshold
    double dTrailingSilence = 0; // seconds after the last one
    double dSeconds = 0;         // the sound's length as decoded (the encoder's delay taken out)
    int nSampleRate = 0;
    int nChannels = 0;
    bool IsSilent() const { return !std::isfinite(dIntegrated); }
    bool operator==(const LoudnessFigures&) const = default;
};

// Below this a sample counts as silence (dBFS): the level a room's quiet reaches in a take.
constexpr double kDefaultSilenceThreshold = -50.0;

// A sound shorter than the meter's 400 ms block (a short word) has no integrated loudness of its
// own: it is measured over its whole length instead.
// Decodes the MP3 strPath (a plain file, never through a pipe; the encoder's delay and padding
// left out) and measures it: integrated loudness, loudness range, true peak and sample peak of
// the loudest channel, leading and trailing silence below dSilenceThreshold. The samples are
// not kept: the meter keeps one energy value for each 100 ms (about 1 MB for three hours). Failure:
// why it cannot be read or decoded.
ResultOf<LoudnessFigures> MeasureLoudness(const QString& strPath,
                                          double dSilenceThreshold = kDefaultSilenceThreshold);

// "-23.0 LUFS", "-1.2 dBTP", "silence": figures as the lists and the command line show them.
QString LufsText(double dLufs);
QString DbtpText(double dDbtp);
