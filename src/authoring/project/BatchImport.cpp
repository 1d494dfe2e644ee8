#include "authoring/project/BatchImport.h"

#include "authoring/project/ProjectScript.h"

#include "authoring/project/AudioFileNames.h"
#include "authoring/project/Mp3StreamInfo.h"
#include "authoring/project/ProjectFolder.h"
#include "authoring/project/SideCopy.h"
#include "authoring/project/SoundToolsInternal.h"
#include "platform/ParallelJobs.h"
#include "platform/SafeFile.h"
#include "shared/IniFile.h"
#include "shared/LexmoraText.h"
#include "shared/TextFormat.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace SideCopy;
using namespace SoundToolsInternal;

ExistingQuestion AnswerAlways(ExistingAnswer answer) {
    return [answer](const QList<ExistingSound>&) { return answer; };
}

QList<ImportItem> QueueBatchImport(const QString& strFolder, const QString& strGroupFolder,
                                   const ExistingQuestion& askExisting, QStringList* pSkipped,
                                   QHash<QString, QString>* pRefused, bool* pCancelled) {
    const QString strSourceFolder = QDir(strFolder).absolutePath() + u'/';
    QStringList files;
    for (const QString& strName : ProjectFolder::ListFileNames(strFolder))
        files.append(strSourceFolder + strName);
    return QueueBatchFiles(files, strGroupFolder, askExisting, pSkipped, pRefused, pCancelled);
}

QList<ImportItem> QueueBatchFiles(const QStringList& files, const QString& strGroupFolder,
                                  const ExistingQuestion& askExisting, QStringList* pSkipped,
                                  QHash<QString, QString>* pRefused, bool* pCancelled) {
    if (pCancelled)
        *pCancelled = false;
    QList<ImportItem> items;
    // What would replace a sound of the project, asked about once all are known.
    QList<ExistingSound> existingSounds;
    QList<qsizetype> replacing; // their places in items
    // The group folder is listed once: its names are matched without regard to letter case.
    QHash<QString, QString> existing;
    for (const QString& strEntry : QDir(strGroupFolder).entryList(QDir::Files | QDir::Hidden))
        existing.insert(strEntry.toLower(), strEntry);
    QStringList entries;
    QHash<int, QStringList> namesOfOid;
    for (const QString& strPath : files) {
        const QString strName = QFileInfo(strPath).fileName();
        if (!IsAudioFileName(strName))
            continue;
        entries.append(strPath);
        const int nOid = ParseLeadingInt(strName.left(strName.lastIndexOf(u'.')));
        if (ProjectFolder::IsSoundOid(nOid))
            namesOfOid[nOid].append(strName);
    }
    for (const QString& strPath : entries) {
        const QString strName = QFileInfo(strPath).fileName();
        const int nOid = ParseLeadingInt(strName.left(strName.lastIndexOf(u'.')));
        if (!ProjectFolder::IsSoundOid(nOid)) {
            if (pSkipped)
                pSkipped->append(strName);
            continue;
        }
        // Two sources for one number ("5.mp3" and "005.mp3") are both queued; the later one
        // ends up as the sound. A recording beside an MP3 of the same number ("7.wav" and
        // "7.mp3") is more likely two different takes: neither is chosen for the user.
        const QStringList& names = namesOfOid[nOid];
        if (names.size() > 1 && !std::all_of(names.begin(), names.end(), IsMp3FileName)) {
            if (pSkipped)
                pSkipped->append(strName);
            if (pRefused)
                pRefused->insert(strName, QCoreApplication::translate(
                                              "SoundTools", "OID %1 has more than one file: %2")
                                              .arg(nOid)
                                              .arg(names.join(QStringLiteral(", "))));
            continue;
        }
        // Only a sound already in the project is asked about.
        const QString strTargetName = ProjectFolder::SoundName(nOid);
        const auto found = existing.constFind(strTargetName);
        const bool bExists = found != existing.constEnd();
        const QString strTarget = strGroupFolder + (bExists ? *found : strTargetName);
        if (bExists) {
            existingSounds.append({QFileInfo(strTarget).fileName(), nOid, strName});
            replacing.append(items.size());
        }
        items.append({QFileInfo(strPath).absoluteFilePath(), strTarget});
    }
    if (existingSounds.isEmpty())
        return items;
    const ExistingAnswer answer =
        askExisting ? askExisting(existingSounds) : ExistingAnswer::SkipExisting;
    if (answer == ExistingAnswer::Cancel) {
        if (pCancelled)
            *pCancelled = true;
        return {};
    }
    if (answer == ExistingAnswer::ReplaceAll)
        return items;
    // Skipped from the last, so that the places of the earlier ones stay.
    for (qsizetype i = replacing.size(); i-- > 0;)
        items.removeAt(replacing[i]);
    if (pSkipped) {
        for (const ExistingSound& sound : existingSounds)
            pSkipped->append(sound.strSource);
    }
    return items;
}

SoundResults RunBatchImport(const QList<ImportItem>& items, bool bNormalize,
                            ISoundProgress& progress, int nJobs, const SoundEncoding& encoding) {
    const int nCount = static_cast<int>(items.size());
    progress.SetHeading(LexmoraText("Text[33]", "Batch import sounds"));
    progress.SetRange(nCount);
    SoundResults results;
    QStringList reasons(nCount);
    const QString strMissing = bNormalize && nCount > 0 && ToolIsMissing(QStringLiteral("mp3gain"))
                                   ? MissingToolText(QStringLiteral("mp3gain"))
                                   : QString();
    // Every sound is copied beside its target and normalised there; then all of them are flushed
    // to the disk in one go, and only then do they take their names (the folders flushed once at
    // the end): a flush per sound made a batch ten times slower than cp and sync. A power cut or a
    // killed normaliser still leaves each sound old or new.
    // The sound being made that last told how far it is, for the progress line.
    struct Making {
        QString strName;
        qint64 nDoneMs = 0;
        qint64 nTotalMs = 0;
        qint64 nStartedMs = -1;
    } making;
    std::mutex makingLock;
    QElapsedTimer clock;
    clock.start();
    qint64 nShownAt = -1;
    const int nBatchPart = BatchPart();
    for (int nFirst = 0; nFirst < nCount && strMissing.isEmpty(); nFirst += nBatchPart) {
        const int nPart = std::min(nBatchPart, nCount - nFirst);
        std::vector<SideFile> sides(static_cast<size_t>(nPart));
        std::vector<char> inPlace(static_cast<size_t>(nPart), 0);
        QStringList targets;
        bool bOnlyCopies = !bNormalize;
        for (int k = 0; k < nPart; ++k) {
            targets.append(items[nFirst + k].strTarget);
            bOnlyCopies = bOnlyCopies && !NeedsMaking(items[nFirst + k]);
        }
        // The sounds are copied, made and normalised side by side, one job per core (a copy is
        // mostly the kernel's work, which then runs on every core too); each is reported, in
        // order, once it is done. Copies alone are short: a thread takes sixteen at a time.
        RunJobsInOrder(
            nPart, nJobs,
            [&](int k) {
                const ImportItem& item = items[nFirst + k];
                SideFile& side = sides[static_cast<size_t>(k)];
                QString& strReason = reasons[nFirst + k];
                const QString& strSource = item.strSource;
                // An MP3 is opened once: checked as a sound a pen plays, then copied from there.
                struct stat source {};
                int nIn = NeedsMaking(item) ? -1 : OpenPlainFileToRead(strSource, &source, nullptr);
                const bool bMade = nIn < 0 || !IsPlayableOpenMp3(nIn, source);
                if (bMade || bNormalize) {
                    if (nIn >= 0)
                        ::close(nIn);
                    nIn = -1;
                }
                if (bMade) {
                    const qint64 nStarted = clock.elapsed();
                    const QString strName = item.strText.isEmpty()
                                                ? QFileInfo(item.strSource).fileName()
                                                : QFileInfo(item.strTarget).fileName();
                    strReason = MakeBeside(item, encoding, &side,
                                           bNormalize ? SideName::Needed : SideName::NotNeeded,
                                           [&, nStarted, strName](qint64 nDoneMs, qint64 nTotalMs) {
                                               const std::lock_guard guard(makingLock);
                                               making = {strName, nDoneMs, nTotalMs, nStarted};
                                           });
                    const std::lock_guard guard(makingLock);
                    if (making.nStartedMs == nStarted && making.strName == strName)
                        making = {};
                } else if (!bNormalize) {
                    // A sound onto itself: nothing to copy, unless it is to be normalised.
                    bool bInPlace = false;
                    strReason = CopyOpenUnlessSame(strSource, nIn, source, item.strTarget, &side,
                                                   &bInPlace);
                    inPlace[static_cast<size_t>(k)] = bInPlace ? 1 : 0;
                } else {
                    strReason = CopyBeside(strSource, item.strTarget, &side, SideName::Needed);
                }
                if (bNormalize && side.IsHeld())
                    strReason = bMade
                                    ? NormaliseOrMakeAgain(side, 6, item, encoding)
                                    : NormaliseSideOrCopyAgain(side, 6, strSource, item.strTarget);
            },
            [&](int k) {
                if (!sides[static_cast<size_t>(k)].IsHeld() && !inPlace[static_cast<size_t>(k)])
                    return;
                const int i = nFirst + k;
                progress.SetDetailText(FormatText(
                    LexmoraText("Text[34]", "%s is being processed(%d/%d)"),
                    {items[i].strText.isEmpty() ? items[i].strSource : items[i].strTarget, i + 1,
                     nCount}));
                progress.PumpMessages();
                progress.StepIt();
            },
            [&] {
                // A sound that takes longer than a second to make shows how far it is.
                QString strText;
                {
                    const std::lock_guard guard(makingLock);
                    const qint64 nNow = clock.elapsed();
                    if (making.nStartedMs >= 0 && nNow - making.nStartedMs > 1000 &&
                        (nShownAt < 0 || nNow - nShownAt >= 500)) {
                        nShownAt = nNow;
                        strText =
                            MakingProgressText(making.strName, making.nDoneMs, making.nTotalMs);
                    }
                }
                if (!strText.isEmpty())
                    progress.SetDetailText(strText);
                progress.PumpMessages();
            },
            bOnlyCopies ? 16 : 1);
        PlaceSides(sides, targets, reasons, nFirst);
    }
    QList<ImportItem> arrived;
    for (int i = 0; i < nCount; ++i) {
        const QString& strReason = strMissing.isEmpty() ? reasons[i] : strMissing;
        if (strReason.isEmpty()) {
            ++results.nDone;
            arrived.append(items[i]);
        } else {
            results.failures.append(
                {items[i].strText.isEmpty() ? items[i].strSource : items[i].strTarget, strReason,
                 i});
        }
    }
    // Spoken rows are drafts in the project's script; files take a draft's mark off.
    const Result noted = NoteImportedSounds(arrived);
    progress.SetDetailText(LexmoraText("Text[35]", "bulk import sources."));
    if (!noted)
        progress.SetDetailText(
            QCoreApplication::translate("ProjectScript", "(the script could not be updated: %1)")
                .arg(noted.strError));
    if (!results.failures.isEmpty())
        progress.SetDetailText(SoundFailureText(results, nCount));
    return results;
}
