#include "authoring/project/SoundConversion.h"

#include "authoring/project/MadeSound.h"
#include "authoring/project/Mp3StreamInfo.h"
#include "authoring/project/SideCopy.h"
#include "authoring/project/SoundToolsInternal.h"
#include "platform/ParallelJobs.h"
#include "shared/LexmoraText.h"
#include "shared/TextFormat.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <vector>

using namespace SideCopy;
using namespace SoundToolsInternal;

SoundResults ConvertSounds(const QList<ConvertItem>& items, const QString& strKbps,
                           const QString& strKhz, bool bAdjustVolume, int nVolumeStep,
                           ISoundProgress& progress, int nJobs) {
    const int nCount = static_cast<int>(items.size());
    progress.SetHeading(LexmoraText("Text[36]", "Convert audio information"));
    progress.SetRange(nCount);
    int nSounds = 0;
    for (const ConvertItem& item : items)
        nSounds += item.strPath.isEmpty() ? 0 : 1;
    // Without a tool nothing is touched: every sound would fail the same way.
    QString strMissing;
    if (nSounds > 0 && ToolIsMissing(QStringLiteral("lame")))
        strMissing = MissingToolText(QStringLiteral("lame"));
    else if (nSounds > 0 && bAdjustVolume && ToolIsMissing(QStringLiteral("mp3gain")))
        strMissing = MissingToolText(QStringLiteral("mp3gain"));
    QStringList reasons(nCount);
    // One encoder per core. Each encoding goes beside its sound (and is normalised there); once a
    // part is done, one flush of the file system puts it on the disk and only then do the sounds
    // take their names, as a batch import does: a flush per sound made the encoders wait on the
    // disk. A sound whose encoding or normalising failed is left as it was.
    const int nBatchPart = BatchPart();
    for (int nFirst = 0; nFirst < nCount; nFirst += nBatchPart) {
        const int nPart = std::min(nBatchPart, nCount - nFirst);
        std::vector<SideFile> sides(static_cast<size_t>(nPart));
        QStringList targets;
        for (int k = 0; k < nPart; ++k)
            targets.append(items[nFirst + k].strPath);
        RunJobsInOrder(
            nPart, nJobs,
            [&](int k) {
                const ConvertItem& item = items[nFirst + k];
                if (item.strPath.isEmpty() || !strMissing.isEmpty())
                    return;
                QString& strReason = reasons[nFirst + k];
                SideFile& side = sides[static_cast<size_t>(k)];
                // lame makes a sound of whatever noise it finds in a damaged file and says it
                // succeeded: a file the sound list cannot read as MP3 is not converted.
                if (!ReadMp3Header(item.strPath)) {
                    strReason = QCoreApplication::translate(
                        "SoundTools", "not an MP3 sound: no MPEG audio frame was found");
                    return;
                }
                CMadeSound mp3;
                if (!EncodeToTemporary(item.strPath, strKbps, strKhz, nullptr, &strReason, &mp3))
                    return;
                strReason = CopyBeside(mp3.Path(), item.strPath, &side,
                                       bAdjustVolume ? SideName::Needed : SideName::NotNeeded);
                if (strReason.isEmpty() && bAdjustVolume)
                    strReason =
                        NormaliseSideOrCopyAgain(side, nVolumeStep * 3, mp3.Path(), item.strPath);
            },
            [&](int k) {
                const ConvertItem& item = items[nFirst + k];
                if (!item.strPath.isEmpty()) {
                    progress.SetDetailText(
                        FormatText(LexmoraText("Text[37]", "%s.mp3 is converted (%d/%d)"),
                                   {item.strOid, nFirst + k + 1, nCount}));
                    progress.PumpMessages();
                }
                progress.StepIt();
            },
            [&] { progress.PumpMessages(); });
        PlaceSides(sides, targets, reasons, nFirst);
    }
    SoundResults results;
    for (int i = 0; i < nCount; ++i) {
        if (items[i].strPath.isEmpty())
            continue;
        const QString& strReason = strMissing.isEmpty() ? reasons[i] : strMissing;
        if (strReason.isEmpty())
            ++results.nDone;
        else
            results.failures.append({QFileInfo(items[i].strPath).fileName(), strReason});
    }
    progress.SetDetailText(results.failures.isEmpty()
                               ? LexmoraText("Text[38]", "Convert audio information successfully!")
                               : SoundFailureText(results, nSounds));
    return results;
}
