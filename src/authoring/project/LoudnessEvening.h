#pragma once

// Bringing a book's sounds to one loudness, and taking their silence off: each sound changed
// beside itself (a side copy) and put in its place only once it is whole, so that the old sound
// stays until then.

#include "authoring/project/BookLoudness.h"
#include "authoring/project/SoundProgress.h"
#include "authoring/project/SoundResults.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

struct EvenRequest {
    QList<LoudnessItem> items;      // the sounds to even
    std::optional<double> target;   // LUFS; nullopt: the median of the whole book (bookSounds)
    QList<LoudnessItem> bookSounds; // what the median is taken of when no target is given
    double dMaxTruePeak = -1.0; // dBTP that no evened sound exceeds: the gain is limited instead
    double dLosslessTolerance = 0.75; // LU the global-gain steps may miss the target by
    int nJobs = 0;                    // sounds evened at once; 0: one per core
    std::function<bool()> cancelled;  // asked between sounds: true ends the run there
};

// How one sound was evened.
enum class EvenWay {
    Unchanged,  // already within the tolerance of the target (or silence): left as it was
    GlobalGain, // mp3gain's 1.5 dB steps of the frames' global gain, without re-encoding
    Reencoded,  // decoded, scaled by the exact gain and encoded at its own bit rate and rate
    Failed,     // left as it was; strReason says why
};

struct EvenedSound {
    LoudnessItem item;
    EvenWay way = EvenWay::Unchanged;
    double dBefore = 0;    // LUFS
    double dGain = 0;      // dB applied
    bool bLimited = false; // the gain was held back to keep the true peak at dMaxTruePeak
    double dAfter = 0;     // LUFS, measured again after the change
    double dTruePeakAfter = 0;
    QString strReason;
};

struct EvenReport {
    double dTarget = 0; // LUFS; -inf when the book gave none (every sound then failed)
    QList<EvenedSound> sounds;
    SoundResults results;    // the texts of the run, as the other batch operations give them
    bool bCancelled = false; // the run ended early: the sounds not reached are left out
};

// Evens the sounds to the target: for each, the gain that brings its integrated loudness there,
// held back so that its true peak stays at or below dMaxTruePeak. When whole steps of 1.5 dB of
// the frames' global gain (mp3gain -g) come within dLosslessTolerance of that gain, the sound is
// changed that way, losslessly; otherwise it is decoded and encoded again at its own bit rate and
// sample rate with the exact gain. Every changed sound is measured again. Progress and cancel as
// the other batch operations.
EvenReport EvenLoudness(const EvenRequest& request, ISoundProgress& progress);

struct TrimRequest {
    QList<LoudnessItem> items;
    double dThreshold = kDefaultSilenceThreshold; // dBFS below which it is silence
    double dMargin = 0.2;    // seconds of the silence kept before and after the sound
    double dLeastTrim = 0.1; // seconds: less silence than this at both ends leaves a sound alone
    int nJobs = 0;
    std::function<bool()> cancelled;
};

struct TrimmedSound {
    LoudnessItem item;
    bool bTrimmed = false;
    bool bFailed = false; // it could not be trimmed (strReason says why); it stays as it was
    double dCutStart = 0; // seconds taken off
    double dCutEnd = 0;
    QString strReason; // when it failed (the sound stays as it was) or why it was left alone
};

struct TrimReport {
    QList<TrimmedSound> sounds;
    SoundResults results;
    bool bCancelled = false;
};

// Takes the leading and trailing silence off each sound but for the margin, encoding it again at
// its own bit rate and sample rate. A sound that is all silence is left alone.
TrimReport TrimSilence(const TrimRequest& request, ISoundProgress& progress);

// The silence trimming settings: "Loudness/SilenceThreshold" (dBFS), "Loudness/TrimMargin" (s)
// of ~/.config/Quorvi/Common.conf.
TrimRequest ConfiguredTrim();
