#pragma once

// What evening the loudness and trimming the silence share: how a sound is encoded again beside
// itself at its own format, and how a run goes over the sounds side by side and puts each new
// version in its place. For LoudnessEvening.cpp and SilenceTrimming.cpp only.

#include "authoring/project/BookLoudness.h"
#include "authoring/project/MadeSound.h"
#include "authoring/project/SideCopy.h"
#include "authoring/project/SoundLoudness.h"
#include "authoring/project/SoundProgress.h"
#include "platform/Result.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace LoudnessJobs {

// Seconds a sound encoded again may differ from the length it should have: the encoder ends on
// whole granules, and its delay is taken out again by the decoder.
constexpr double kLengthTolerance = 0.05;

// The sound's name as the reports give it: its own, or its file's.
QString SoundName(const LoudnessItem& item);

// How a sound is encoded, read from its first frame and its decoded samples: what it is encoded
// at again, so that only its loudness or its length changes.
struct SoundFormat {
    int nKbps = 0;
    int nHz = 0;
    int nChannels = 0;
    QString strMode; // lame's channel mode
};

ResultOf<SoundFormat> FormatOf(const QString& strPath, const LoudnessFigures& figures);

// The name a side copy is read by: its own, or the descriptor's when it has none yet.
QString SidePath(const SideCopy::SideFile& side);

// Decodes the sound through the filter strFilter and encodes it at its own bit rate, sample rate
// and channels into a fresh side copy of it (*pSide, held): the samples go from the decoder to
// the encoder through a pipe, so that nothing but the MP3 is written. The side copy is made as
// every other is, by copying, from the empty file strEmpty; the encoder writes into it through
// its descriptor. Empty on success, otherwise the reason (and nothing is left).
QString EncodeBeside(const LoudnessItem& item, const SoundFormat& format, const QString& strFilter,
                     const QString& strEmpty, SideCopy::SideFile* pSide);

// What a job on one sound leaves for the report: whether it ran at all (a cancelled run leaves
// the rest), and the figures of the sound as it is afterwards.
struct JobOutcome {
    bool bRun = false;
    bool bMeasured = false;
    LoudnessFigures figures;
};

// Runs job(i, side, outcome) for every item, nJobs at once, in batches as a conversion goes:
// each side copy a job leaves held takes its sound's name once its batch is done, after one
// flush of the file system. cancelled() is asked between sounds; a sound not started by then is
// left alone (its outcome not run). progress hears of each sound, in order, in doneText's words
// (the sound's name, its place, the count). placeReasons[i]: why a sound's new version could not
// take its name. False when the run was cancelled.
bool RunOnSounds(const QList<LoudnessItem>& items, int nJobs,
                 const std::function<bool()>& cancelled, ISoundProgress& progress,
                 const std::function<QString(const QString&, int, int)>& doneText,
                 const std::function<void(int, SideCopy::SideFile&, JobOutcome&)>& job,
                 std::vector<JobOutcome>& outcomes, QStringList& placeReasons);

// Keeps the figures of the sounds as they are now in the cache, so that the next look at the book
// decodes none of them again: figures of the usual silence threshold only, which the cache holds.
void KeepFigures(const QList<LoudnessItem>& items, const std::vector<JobOutcome>& outcomes,
                 const QStringList& placeReasons);

// The empty file every side copy of an encoding is made from (EncodeBeside); the reason when it
// cannot be made.
QString CreateEmpty(CMadeSound* pEmpty);

// The tools a run needs, the first missing one's text; empty when all are there.
QString MissingTool(const QStringList& tools);

} // namespace LoudnessJobs
