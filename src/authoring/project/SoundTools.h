#pragma once

#include "platform/ProcessRunner.h"
#include "platform/Result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The outside tools, always with an argument list: a file name is never read as an option or a
// command (names with blanks, quotes, "$" or a leading "-" reach the tool unchanged).

// Normalises a file's volume in place: mp3gain with track gain, clipping ignored, and nOffset
// decibels added to the gain it suggests. Returns what the tool printed. mp3gain writes a new
// file and removes the old one before the new one takes its name: never give it a project's
// sound, only a copy of one that takes the sound's name once normalised.
QString RunMp3Gain(const QString& strFile, int nOffset);
// The bit rates (kbit/s) sounds are encoded at, as the window's boxes and the command line offer
// them.
inline const QStringList& BitRateChoices() {
    static const QStringList kBitRates{QStringLiteral("48"), QStringLiteral("64"),
                                       QStringLiteral("96"), QStringLiteral("128"),
                                       QStringLiteral("192")};
    return kBitRates;
}

// Re-encodes a file to strKbps ("48" ... "192") and strKhz ("32.0", "44.1", "48.0") through a
// temporary of its own in the private temporary folder, which replaces the file only when the
// encoder finished it in this run. Runs may go side by side.
// Returns what the tool printed; bReplaced (when given) tells whether the file was replaced.
QString RunLame(const QString& strFile, const QString& strKbps, const QString& strKhz,
                bool* pReplaced = nullptr);

// Where a long sound operation shows its progress: the progress window's heading, bar and detail
// line, and the message pump.
class ISoundProgress {
public:
    virtual ~ISoundProgress() = default;
    virtual void SetHeading(const QString& strText) = 0;
    virtual void SetRange(int nMax) = 0; // 0 hides the bar
    virtual void StepIt() = 0;
    virtual void SetDetailText(const QString& strText) = 0;
    virtual void PumpMessages() = 0;
};

// A sound an operation did not do, and why, in the user's words.
struct SoundFailure {
    QString strSound; // the sound's file name (conversion) or the source's path (import)
    QString strReason;
};

// What a sound operation did: how many sounds it did, and each one it did not, in order.
struct SoundResults {
    int nDone = 0;
    QList<SoundFailure> failures;
};

// The text that says how many of nCount sounds an operation did not do, and which, grouped by
// reason ("2 of 50 sounds failed: 00002.mp3, 00003.mp3: lame could not encode the sound"); at
// most nNames names are written out.
QString SoundFailureText(const SoundResults& results, int nCount, int nNames = 20);

// One file of a batch import.
struct ImportItem {
    QString strSource;
    QString strTarget;
};

// The files of a folder that a batch import takes: "*.mp3" (any letter case) whose name without
// extension reads as a number from 1 to 65232 (leading blanks and digits, "0002 intro" is 2),
// each to "%05d.mp3" in strGroupFolder (ends with "/"). A target that exists is taken only when
// confirmOverwrite (given the source's file name) says yes. Skipped files are listed in pSkipped.
QList<ImportItem> QueueBatchImport(const QString& strFolder, const QString& strGroupFolder,
                                   const std::function<bool(const QString&)>& confirmOverwrite,
                                   QStringList* pSkipped = nullptr);
// Copies the queued files (a failed copy is left out, with its bar step), normalising each with
// offset 6 when bNormalize, nJobs at a time (0: one per core); the texts of the batch import, in
// the files' order, each once its file is done, then the failures when some were not done. Each
// copy is normalised beside its target and takes the target's name only when the normaliser
// succeeded: a failure or a kill leaves the old sound.
SoundResults RunBatchImport(const QList<ImportItem>& items, bool bNormalize,
                            ISoundProgress& progress, int nJobs = 0);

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

// Copies strSource to strTarget and normalises it with offset 6, with the texts of adding
// (bUpdate false) or updating a sound; the success text only when it was done, otherwise the
// reason, which the result holds too. The copy is normalised before it takes the target's name.
Result ImportOneSound(const QString& strSource, const QString& strTarget, bool bUpdate,
                      bool bNormalize, ISoundProgress& progress);
