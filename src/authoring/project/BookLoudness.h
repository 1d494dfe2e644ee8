#pragma once

// How loud each sound of a book is, side by side: measured on every core (each sound once; a
// second look takes the figures from the cache), the book's median, and the sounds that stand
// out from it.

#include "authoring/project/SoundLoudness.h"
#include "package/SoundFolders.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class CProject;

// One sound of the book: its OID (0 for the cover), its group and its file.
class QSettings;

struct LoudnessItem {
    int nOid = 0;
    SoundGroup group = SoundGroup::A;
    QString strPath;
    QString strName; // relative to the project folder ("00001.mp3", "B/00001.mp3", "title.mp3")
};

// The book's sounds of both groups in OID order, group A first, then the cover.
QList<LoudnessItem> BookSounds(const CProject& project);

struct SoundLoudness {
    LoudnessItem item;
    bool bMeasured = false; // false: strError says why not
    QString strError;
    LoudnessFigures figures;
};

struct BookLoudnessReport {
    QList<SoundLoudness> sounds;  // in the items' order
    std::optional<double> median; // of the integrated loudness of the sounds not silent
    bool bCancelled = false;
};

// What stands out: farther from the median than dMaxFromMedian LU, a true peak above
// dMaxTruePeak dBTP, or more leading or trailing silence than dMaxSilence seconds. Settings
// "Loudness/MaxFromMedian", "Loudness/MaxTruePeak", "Loudness/MaxSilence" of
// ~/.config/Quorvi/Common.conf.
struct LoudnessLimits {
    double dMaxFromMedian = 3.0;
    double dMaxTruePeak = -1.0;
    double dMaxSilence = 1.0;
};
LoudnessLimits ConfiguredLoudnessLimits();
// A number of the loudness settings (pKey in settings); dDefault when it is missing, not a
// number, or outside dLow to dHigh.
double LoudnessSetting(const QSettings& settings, const char* pKey, double dDefault, double dLow,
                       double dHigh);

// Measures the items, nJobs at once (0: one per core), figures of unchanged files taken from the
// cache (bUseCache) and new ones kept there. progress(nDone, nTotal) runs on the calling thread
// after each sound; cancelled(), asked there too, ends the run early (the sounds not measured are
// left out, bCancelled set).
BookLoudnessReport MeasureBook(const QList<LoudnessItem>& items, int nJobs = 0,
                               bool bUseCache = true,
                               const std::function<void(int, int)>& progress = {},
                               const std::function<bool()>& cancelled = {});

// The median of the integrated loudness of the measured sounds that are not silence.
std::optional<double> MedianLoudness(const QList<SoundLoudness>& sounds);

// Why a sound stands out, one text a reason (empty: it does not).
QStringList LoudnessNotes(const LoudnessFigures& figures, std::optional<double> median,
                          const LoudnessLimits& limits);
