#pragma once

// Converting a project's sounds: each re-encoded to another bit rate and sample rate, its volume
// adjusted when asked, and put back in place whole.

#include "authoring/project/SoundProgress.h"
#include "authoring/project/SoundResults.h"

#include <QList>
#include <QString>

// One sound to convert: the OID text of its row and its file in the current group ("" when the
// group has none).
struct ConvertItem {
    QString strOid;
    QString strPath;
};

// Re-encodes each item's file to the bit rate and sample rate, then, when bAdjustVolume,
// normalises it with the volume step's offset (step × 3 dB); the texts of the conversion, with
// the success text only when every sound was converted. Every item counts and moves the bar,
// also one without a file (which is left out, and is no failure). nJobs sounds are converted at
// once (0: one per core); each is reported, in order, once it is done. A sound whose encoding or
// normalising failed stays as it was.
SoundResults ConvertSounds(const QList<ConvertItem>& items, const QString& strKbps,
                           const QString& strKhz, bool bAdjustVolume, int nVolumeStep,
                           ISoundProgress& progress, int nJobs = 0);
