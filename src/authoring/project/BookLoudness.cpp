/*
 * Gathers a project's sound files, obtains loudness figures for them and words what stands out.
 * BookSounds builds the item list, MeasureBook turns it into a report with a median, and
 * LoudnessNotes holds one sound's figures against that median and the limits from
 * ConfiguredLoudnessLimits. MeasureBook first takes what the cache knows, then measures the rest
 * in parallel jobs. The jobs write to slots of their own, while the report, the cache and the
 * count change in the callback that takes each result.
 */
#include "authoring/project/BookLoudness.h"

#include "authoring/project/LoudnessCache.h"
#include "authoring/project/Project.h"
#include "authoring/project/ProjectFolder.h"
#include "platform/ParallelJobs.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>
#include <atomic>
#include <vector>

// A value out of range is replaced, not clamped: 50 for "Loudness/MaxFromMedian" gives 3.0, not
// 40.0. NaN fails both comparisons and so gives the default too.
double LoudnessSetting(const QSettings& settings, const char* pKey, double dDefault, double dLow,
                       double dHigh) {
    bool bOk = false;
    const double d = settings.value(QLatin1String(pKey)).toDouble(&bOk);
    return bOk && d >= dLow && d <= dHigh ? d : dDefault;
}

// Each group is sorted by itself before it is appended, so B's 00001 still comes after A's last
// sound. The cover goes last, and only when its file exists.
QList<LoudnessItem> BookSounds(const CProject& project) {
    QList<LoudnessItem> items;
    for (const SoundGroup group : {SoundGroup::A, SoundGroup::B}) {
        const QString strFolder = project.GroupFolder(group);
        QList<LoudnessItem> groupItems;
        for (const FolderEntry& entry : ProjectFolder::ListSoundFiles(strFolder, false)) {
            bool bOk = false;
            const int nOid = entry.strTitle.toInt(&bOk);
            // The names the sound list takes: five digits of an OID the pen plays.
            if (!bOk || entry.strTitle.size() != 5 || !ProjectFolder::IsSoundOid(nOid))
                continue;
            LoudnessItem item;
            item.nOid = nOid;
            item.group = group;
            item.strPath = entry.strPath;
            // Cut off by length alone: the project folder has to be a prefix of the path, closing
            // slash included, for the name to start right.
            item.strName = entry.strPath.mid(project.m_strProjectFolder.size());
            groupItems.append(item);
        }
        std::sort(groupItems.begin(), groupItems.end(),
                  [](const LoudnessItem& a, const LoudnessItem& b) { return a.nOid < b.nOid; });
        items += groupItems;
    }
    const QString strCover = project.CoverFile();
    if (!strCover.isEmpty() && QFileInfo::exists(strCover))
        items.append({0, SoundGroup::A, strCover, strCover.mid(project.m_strProjectFolder.size())});
    return items;
}

// Each limit falls back to its default on its own, so one bad entry leaves the other two as
// configured.
LoudnessLimits ConfiguredLoudnessLimits() {
    const QSettings settings(QSettings::NativeFormat, QSettings::UserScope,
                             QStringLiteral("Quorvi"), QStringLiteral("Common"));
    LoudnessLimits limits;
    limits.dMaxFromMedian = LoudnessSetting(settings, "Loudness/MaxFromMedian", 3.0, 0.1, 40.0);
    limits.dMaxTruePeak = LoudnessSetting(settings, "Loudness/MaxTruePeak", -1.0, -20.0, 0.0);
    limits.dMaxSilence = LoudnessSetting(settings, "Loudness/MaxSilence", 1.0, 0.05, 60.0);
    return limits;
}

BookLoudnessReport MeasureBook(const QList<LoudnessItem>& items, int nJobs, bool bUseCache,
                               const std::function<void(int, int)>& progress,
                               const std::function<bool()>& cancelled) {
    BookLoudnessReport report;
    CLoudnessCache cache;
    if (bUseCache)
        cache.Load();
    const qsizetype nCount = items.size();
    report.sounds.resize(nCount);
    // Each key is taken before its file is measured. If the file changes meanwhile, the figures
    // are stored under the old key and the next look measures it again, rather than trusting them
    // for the new content.
    std::vector<std::optional<LoudnessCacheKey>> keys(static_cast<size_t>(nCount));
    // Figures of files that did not change since they were measured are taken as they are.
    QList<int> toMeasure;
    for (qsizetype i = 0; i < nCount; ++i) {
        SoundLoudness& sound = report.sounds[i];
        sound.item = items[i];
        keys[static_cast<size_t>(i)] = LoudnessKeyOf(items[i].strPath);
        if (bUseCache && keys[static_cast<size_t>(i)]) {
            if (const std::optional<LoudnessFigures> known =
                    cache.Find(items[i].strPath, *keys[static_cast<size_t>(i)])) {
                sound.bMeasured = true;
                sound.figures = *known;
                continue;
            }
        }
        toMeasure.append(static_cast<int>(i));
    }
    // Sounds known from the cache count as done from the start: with 7 of 10 known, progress
    // begins at 7 of 10.
    int nDone = static_cast<int>(nCount - toMeasure.size());
    if (progress)
        progress(nDone, static_cast<int>(nCount));
    // Set by the callbacks below and read by the jobs, hence atomic. A job already measuring when
    // it is set finishes its sound.
    std::atomic<bool> bStop{false};
    // Sized before the jobs start, so that each writes its own element without a lock or a
    // reallocation. The flags below are char because vector<bool> packs neighbours into shared
    // bytes, which parallel writes would corrupt.
    std::vector<ResultOf<LoudnessFigures>> measured(static_cast<size_t>(toMeasure.size()));
    // Which jobs measured their sound: after a cancel the rest return without doing so.
    std::vector<char> ran(static_cast<size_t>(toMeasure.size()), 0);
    RunJobsInOrder(
        static_cast<int>(toMeasure.size()), nJobs,
        [&](int j) {
            if (bStop)
                return;
            measured[static_cast<size_t>(j)] = MeasureLoudness(items[toMeasure[j]].strPath);
            ran[static_cast<size_t>(j)] = 1;
        },
        [&](int j) {
            // A sound measured before a cancel is still reported; one not measured is not.
            if (!ran[static_cast<size_t>(j)])
                return;
            // Job numbers count within toMeasure, not the report: with toMeasure {2, 5}, job 1
            // belongs to sound 5.
            const int i = toMeasure[j];
            SoundLoudness& sound = report.sounds[i];
            const ResultOf<LoudnessFigures>& result = measured[static_cast<size_t>(j)];
            sound.bMeasured = result.bOk;
            sound.strError = result.strError;
            sound.figures = result.value;
            // Failures are not cached, so such a file is tried again next time. A file that gave
            // no key has nothing to be recognised by and is not kept either.
            if (result.bOk && keys[static_cast<size_t>(i)])
                cache.Put(sound.item.strPath, *keys[static_cast<size_t>(i)], result.value);
            ++nDone;
            if (progress)
                progress(nDone, static_cast<int>(nCount));
            if (cancelled && cancelled())
                bStop = true;
        },
        [&] {
            if (cancelled && cancelled())
                bStop = true;
        });
    if (bStop) {
        report.bCancelled = true;
        // What was not measured is left out rather than shown as a failure.
        report.sounds.erase(std::remove_if(report.sounds.begin(), report.sounds.end(),
                                           [](const SoundLoudness& s) {
                                               // A sound that failed with a reason stays in the
                                               // report. The removal closes the gaps, so after a
                                               // cancel an index into sounds need not match the one
                                               // into items.
                                               return !s.bMeasured && s.strError.isEmpty();
                                           }),
                            report.sounds.end());
    }
    // Without bUseCache the file was not loaded and the cache holds new figures alone; saving it
    // would drop the file's other entries.
    if (bUseCache)
        cache.Save(); // a cache that cannot be written only costs the next look its time
    // Taken after the removal, so a cancelled run has the median of the sounds it got to.
    report.median = MedianLoudness(report.sounds);
    return report;
}

// With an even count the two middle values are averaged: -20, -18, -15 and -10 give (-18 + -15) /
// 2 = -16.5. No usable sound gives nullopt instead of a number that could pass for a loudness.
std::optional<double> MedianLoudness(const QList<SoundLoudness>& sounds) {
    std::vector<double> values;
    for (const SoundLoudness& sound : sounds) {
        if (sound.bMeasured && !sound.figures.IsSilent())
            values.push_back(sound.figures.dIntegrated);
    }
    if (values.empty())
        return std::nullopt;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// The comparisons are strict, so a value exactly at its limit gives no note. With a median of -18
// and a limit of 3, a sound at -14.5 is noted as 3.5 LU louder. Without a median that comparison
// is skipped and the others still apply.
QStringList LoudnessNotes(const LoudnessFigures& figures, std::optional<double> median,
                          const LoudnessLimits& limits) {
    QStringList notes;
    // A sound that is all silence has no loudness to compare; its length counts as silence.
    if (!figures.IsSilent() && median &&
        std::fabs(figures.dIntegrated - *median) > limits.dMaxFromMedian)
        notes.append(QCoreApplication::translate("Loudness", "%1 LU %2 than the book's median (%3)")
                         .arg(std::fabs(figures.dIntegrated - *median), 0, 'f', 1)
                         .arg(figures.dIntegrated > *median
                                  ? QCoreApplication::translate("Loudness", "louder")
                                  : QCoreApplication::translate("Loudness", "quieter"))
                         .arg(LufsText(*median)));
    if (!figures.IsSilent() && figures.dTruePeak > limits.dMaxTruePeak)
        notes.append(QCoreApplication::translate("Loudness", "its true peak is %1, above %2")
                         .arg(DbtpText(figures.dTruePeak), DbtpText(limits.dMaxTruePeak)));
    // Not tied to IsSilent, unlike the two checks above: this is how a silent sound can still be
    // noted.
    if (figures.dLeadingSilence > limits.dMaxSilence)
        notes.append(QCoreApplication::translate("Loudness", "%1 s of silence at its start")
                         .arg(figures.dLeadingSilence, 0, 'f', 1));
    if (figures.dTrailingSilence > limits.dMaxSilence)
        notes.append(QCoreApplication::translate("Loudness", "%1 s of silence at its end")
                         .arg(figures.dTrailingSilence, 0, 'f', 1));
    return notes;
}
