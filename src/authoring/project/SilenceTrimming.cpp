// Taking the silence off a book's sounds (TrimSilence, declared with the evening): each sound
// encoded again without it beside itself, and put in its place once it is whole.

#include "authoring/project/LoudnessEvening.h"

#include "authoring/project/LoudnessJobs.h"
#include "authoring/project/Mp3StreamInfo.h"
#include "authoring/project/SoundToolsInternal.h"

#include <QCoreApplication>
#include <QSettings>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace LoudnessJobs;
using namespace SideCopy;
using namespace SoundToolsInternal;

namespace {

// Takes the silence off one sound into *pSide (held when the sound is to change).
void TrimOne(const LoudnessItem& item, const TrimRequest& request, const QString& strEmpty,
             TrimmedSound* pSound, JobOutcome* pOutcome, SideFile* pSide) {
    TrimmedSound& sound = *pSound;
    // Each failure ends here, so a side copy already encoded is dropped before the reason is
    // stored and cannot take the sound's name.
    const auto fail = [&](const QString& strReason) {
        if (pSide->IsHeld())
            DropSide(*pSide);
        sound.bFailed = true;
        sound.strReason = strReason;
    };
    if (!ReadMp3Header(item.strPath))
        return fail(QCoreApplication::translate("Loudness",
                                                "not an MP3 sound: no MPEG audio frame was found"));
    // The silence lengths depend on the threshold, so the request's own is used here and again for
    // the trimmed copy.
    const ResultOf<LoudnessFigures> measured = MeasureLoudness(item.strPath, request.dThreshold);
    if (!measured)
        return fail(measured.strError);
    const LoudnessFigures& before = measured.value;
    pOutcome->bMeasured = true;
    pOutcome->figures = before;
    // Silence reaching from the start to the end leaves nothing to keep. The sound is left alone
    // with a reason but does not go through fail, so TrimSilence does not list it among the
    // failures.
    if (before.dLeadingSilence >= before.dSeconds) {
        sound.strReason = QCoreApplication::translate("Loudness", "it is all silence");
        return;
    }
    // Cut on whole samples, counted as the decoder counts them (its delay left out).
    const double dRate = before.nSampleRate;
    const auto nTotal = static_cast<qint64>(std::llround(before.dSeconds * dRate));
    // The margin is silence left standing before the sound: 1.5 s of it with a margin of 0.2 s
    // cuts 1.3 s, at 44100 Hz 57330 samples. Silence shorter than the margin gives 0, not a
    // negative cut.
    const auto nCutStart = static_cast<qint64>(
        std::llround(std::max(0.0, before.dLeadingSilence - request.dMargin) * dRate));
    const auto nCutEnd = static_cast<qint64>(
        std::llround(std::max(0.0, before.dTrailingSilence - request.dMargin) * dRate));
    const auto nLeast = static_cast<qint64>(std::llround(request.dLeastTrim * dRate));
    // Only when both cuts are too short is the sound left alone. If one end reaches the least,
    // both are cut, however little the other takes.
    if (nCutStart < nLeast && nCutEnd < nLeast) {
        sound.strReason =
            QCoreApplication::translate("Loudness", "less than %1 s of silence to take off")
                .arg(request.dLeastTrim, 0, 'f', 2);
        return;
    }
    const ResultOf<SoundFormat> format = FormatOf(item.strPath, before);
    if (!format)
        return fail(format.strError);
    // atrim drops the sample numbered end_sample and what follows, so nTotal - nCutStart - nCutEnd
    // samples remain. With 441000 samples, 57330 cut at the start and 13230 at the end, it keeps
    // 57330 up to 427770: 370440 samples, 8.4 s at 44100 Hz.
    const QString strFilter =
        QStringLiteral("atrim=start_sample=%1:end_sample=%2").arg(nCutStart).arg(nTotal - nCutEnd);
    if (QString strError = EncodeBeside(item, format.value, strFilter, strEmpty, pSide);
        !strError.isEmpty())
        return fail(strError);
    const ResultOf<LoudnessFigures> after = MeasureLoudness(SidePath(*pSide), request.dThreshold);
    if (!after)
        return fail(QCoreApplication::translate("Loudness",
                                                "the sound encoded again cannot be measured: %1")
                        .arg(after.strError));
    // The length the cut should leave, compared with the one measured in the encoded copy. A copy
    // further off than the tolerance is dropped, and the sound stays as it was.
    const double dKept = static_cast<double>(nTotal - nCutStart - nCutEnd) / dRate;
    if (std::fabs(after.value.dSeconds - dKept) > kLengthTolerance)
        return fail(QCoreApplication::translate("Loudness", "trimmed it lasts %1 s instead of %2 s")
                        .arg(after.value.dSeconds, 0, 'f', 2)
                        .arg(dKept, 0, 'f', 2));
    sound.bTrimmed = true;
    // Reported from the rounded sample counts, so these are the seconds really cut, margin already
    // left out.
    sound.dCutStart = static_cast<double>(nCutStart) / dRate;
    sound.dCutEnd = static_cast<double>(nCutEnd) / dRate;
    // The figures must describe the sound that ends up in place. The returns above that leave the
    // sound alone keep those of the untouched file.
    pOutcome->figures = after.value;
}

} // namespace

TrimReport TrimSilence(const TrimRequest& request, ISoundProgress& progress) {
    TrimReport report;
    const QList<LoudnessItem>& items = request.items;
    const int nCount = static_cast<int>(items.size());
    progress.SetHeading(QCoreApplication::translate("Loudness", "Trim the silence"));
    progress.SetRange(nCount);
    QString strProblem;
    // Checked once for the whole run: a problem found here becomes the reason of each sound that
    // is run, and none of them is touched.
    if (nCount > 0)
        strProblem = MissingTool({QStringLiteral("ffmpeg"), QStringLiteral("lame")});
    CMadeSound empty;
    if (strProblem.isEmpty() && nCount > 0)
        strProblem = CreateEmpty(&empty);

    // Sized before the jobs start, so that each writes only to its own element and the vector
    // never moves under them.
    std::vector<TrimmedSound> sounds(static_cast<size_t>(nCount));
    std::vector<JobOutcome> outcomes;
    QStringList placeReasons;
    const bool bWhole = RunOnSounds(
        items, request.nJobs, request.cancelled, progress,
        [](const QString& strName, int nDone, int nTotal) {
            return QCoreApplication::translate("Loudness", "%1 is trimmed (%2/%3)")
                .arg(strName)
                .arg(nDone)
                .arg(nTotal);
        },
        [&](int i, SideFile& side, JobOutcome& outcome) {
            TrimmedSound& sound = sounds[static_cast<size_t>(i)];
            // Set before the problem check, since the failure list below takes the sound's name
            // from it.
            sound.item = items[i];
            if (!strProblem.isEmpty()) {
                sound.bFailed = true;
                sound.strReason = strProblem;
                return;
            }
            TrimOne(items[i], request, empty.Path(), &sound, &outcome, &side);
        },
        outcomes, placeReasons);
    report.bCancelled = !bWhole;
    for (int i = 0; i < nCount; ++i) {
        // A sound not run, as after a cancel, is in neither the counts nor the report.
        if (!outcomes[static_cast<size_t>(i)].bRun)
            continue;
        TrimmedSound& sound = sounds[static_cast<size_t>(i)];
        // Encoding went well but the copy could not take the sound's name, so the success TrimOne
        // recorded is undone, cuts included.
        if (!placeReasons[i].isEmpty()) {
            // The sound stays as it was.
            sound.bTrimmed = false;
            sound.bFailed = true;
            sound.dCutStart = 0;
            sound.dCutEnd = 0;
            sound.strReason = placeReasons[i];
        }
        if (sound.bFailed)
            report.results.failures.append({SoundName(sound.item), sound.strReason, i});
        else
            ++report.results.nDone;
        report.sounds.append(sound);
    }
    // Figures measured at another threshold have other silence lengths, so they are not kept. The
    // comparison is exact: a threshold only slightly off the default keeps nothing.
    if (request.dThreshold == kDefaultSilenceThreshold)
        KeepFigures(items, outcomes, placeReasons);
    if (report.bCancelled)
        progress.SetDetailText(QCoreApplication::translate("Loudness", "Trimming was stopped"));
    else
        progress.SetDetailText(
            report.results.failures.isEmpty()
                ? QCoreApplication::translate("Loudness", "Every sound is trimmed")
                : SoundFailureText(report.results, nCount));
    return report;
}

// Only the threshold and the margin come from the user's settings. The other fields, the least
// trim among them, keep their defaults until the caller fills them in.
TrimRequest ConfiguredTrim() {
    const QSettings settings(QSettings::NativeFormat, QSettings::UserScope,
                             QStringLiteral("Quorvi"), QStringLiteral("Common"));
    TrimRequest request;
    request.dThreshold = LoudnessSetting(settings, "Loudness/SilenceThreshold",
                                         kDefaultSilenceThreshold, -90.0, -20.0);
    request.dMargin = LoudnessSetting(settings, "Loudness/TrimMargin", 0.2, 0.0, 5.0);
    return request;
}
