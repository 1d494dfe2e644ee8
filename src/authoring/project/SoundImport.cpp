/*
 * Brings one sound to its place in a project and says why a path cannot serve as a source. Whether
 * the sound is copied or made from another format or a text, it first lands in a side file, which
 * is normalised if asked, flushed to the disk and only then given the target's name. One text,
 * strReason, carries failure through the stages: a filled one keeps later making, copying and
 * normalising from starting, and a single exit near the end reports it. The project's script is
 * updated last, once the sound is in place.
 */
#include "authoring/project/SoundImport.h"

#include "authoring/project/ProjectScript.h"

#include "authoring/project/SideCopy.h"
#include "authoring/project/SoundResults.h"
#include "authoring/project/SoundToolsInternal.h"
#include "platform/Corvex.h"
#include "shared/LexmoraText.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using namespace SideCopy;
using namespace SoundToolsInternal;

namespace {

// Both names are the same file: replacing the target would first remove the source. The device
// and inode are compared, which also catches a hard link, without resolving every path.
bool IsSameFile(const QString& strSource, const QString& strTarget) {
    struct stat source {};
    struct stat target {};
    // A stat that fails on either path, as for a target that does not exist yet, counts as two
    // different files, so the copy goes ahead.
    return ::stat(QFile::encodeName(strSource).constData(), &source) == 0 &&
           ::stat(QFile::encodeName(strTarget).constData(), &target) == 0 &&
           source.st_dev == target.st_dev && source.st_ino == target.st_ino;
}

} // namespace

QString SourceFileProblem(const QString& strPath) {
    struct stat st {};
    const QString strName = QFileInfo(strPath).fileName();
    // stat follows symbolic links, so a link to a regular file is accepted and a dangling link
    // gives the system's reason.
    if (::stat(QFile::encodeName(strPath).constData(), &st) != 0)
        return QCoreApplication::translate("SoundTools", "%1: %2").arg(strName, SystemText(errno));
    if (S_ISDIR(st.st_mode))
        return QCoreApplication::translate("SoundTools", "%1: a folder, not a sound file")
            .arg(strName);
    if (!S_ISREG(st.st_mode))
        return QCoreApplication::translate("SoundTools", "%1: not a regular file").arg(strName);
    return {};
}

// Wraps the two paths in an item whose strText stays unset, which marks it as a file rather than a
// text to speak.
Result ImportOneSound(const QString& strSource, const QString& strTarget, bool bUpdate,
                      bool bNormalize, ISoundProgress& progress, const SoundEncoding& encoding) {
    ImportItem item;
    item.strSource = strSource;
    item.strTarget = strTarget;
    return ImportOneSound(item, bUpdate, bNormalize, progress, encoding);
}

Result ImportOneSound(const ImportItem& item, bool bUpdate, bool bNormalize,
                      ISoundProgress& progress, const SoundEncoding& encoding) {
    const QString& strTarget = item.strTarget;
    progress.SetRange(0);
    progress.SetHeading(LexmoraText("Text[27]", "Import sound"));
    QString strReason;
    SideFile side;
    // A sound that is not an MP3 yet is made straight into its side copy.
    bool bMade = false;
    const QString& strSource = item.strSource;
    // The tool is looked for before anything is made or copied, so a long conversion is not spent
    // on a sound that could not be normalised afterwards.
    if (bNormalize && ToolIsMissing(QStringLiteral("mp3gain"))) {
        strReason = MissingToolText(QStringLiteral("mp3gain"));
    } else if (MustBeMade(item)) {
        // A long source shows how far it is, once it took more than a second.
        QElapsedTimer timer;
        timer.start();
        // -1 means that nothing has been shown yet; the range is set at the first showing only.
        qint64 nShownAt = -1;
        int nSteps = 0;
        // A text to speak has no source file, so its progress goes by the target's name.
        const QString strName = item.strText.isEmpty() ? QFileInfo(item.strSource).fileName()
                                                       : QFileInfo(strTarget).fileName();
        auto onProgress = [&](qint64 nDoneMs, qint64 nTotalMs) {
            const qint64 nNow = timer.elapsed();
            // The first showing waits for one second and later ones keep half a second apart:
            // calls at 400, 1000, 1300 and 1500 ms show at 1000 and 1500.
            if (nNow < 1000 || (nShownAt >= 0 && nNow - nShownAt < 500))
                return;
            if (nShownAt < 0)
                progress.SetRange(nTotalMs > 0 ? 100 : 0);
            nShownAt = nNow;
            if (nTotalMs > 0) {
                // The bar moves only by single steps, so nSteps remembers how many were made: 30 s
                // done of 120 s is 25, and after 20 steps 5 more follow. The cap of 100 holds when
                // the decoder runs past the expected length.
                for (const int nTarget =
                         static_cast<int>(std::min<qint64>(nDoneMs * 100 / nTotalMs, 100));
                     nSteps < nTarget; ++nSteps)
                    progress.StepIt();
            }
            progress.SetDetailText(MakingProgressText(strName, nDoneMs, nTotalMs));
            progress.PumpMessages();
        };
        strReason = MakeBeside(item, encoding, &side,
                               bNormalize ? SideName::Needed : SideName::NotNeeded, onProgress);
        bMade = true;
        // What went wrong with the source is said of the user's own file.
        const QString strSourceName = QFileInfo(item.strSource).fileName() + QStringLiteral(": ");
        if (!strReason.isEmpty() && item.strText.isEmpty() && !strReason.startsWith(strSourceName))
            strReason.prepend(strSourceName);
    }
    progress.SetDetailText(LexmoraText("Text[28]", "Copying") + strTarget);
    // When the source is already the target and nothing is to be normalised, no copy is made: side
    // stays empty, the placing below is skipped and the import still succeeds. With normalising,
    // even the same file is copied, so the gain is never applied to the sound in place.
    if (strReason.isEmpty() && !bMade && (bNormalize || !IsSameFile(strSource, strTarget)))
        strReason = CopyBeside(strSource, strTarget, &side,
                               bNormalize ? SideName::Needed : SideName::NotNeeded, !bNormalize);
    progress.SetDetailText(LexmoraText("Text[29]", "Processing") + strTarget);
    if (strReason.isEmpty() && side.IsHeld()) {
        if (bNormalize)
            strReason = bMade ? NormaliseOrMakeAgain(side, 6, item, encoding)
                              : NormaliseSideOrCopyAgain(side, 6, strSource, strTarget);
        // Asked again because normalising may have given the side file up. strReason is not tested
        // here: a side file still held after normalising reported a problem is placed all the
        // same, and the problem is still returned below.
        if (side.IsHeld()) {
            // On the disk before it takes the name, so that a power cut leaves the old sound or
            // the new one.
            const QString strFolder = QFileInfo(strTarget).absolutePath();
            // Kept apart from strReason so that a successful placing does not wipe out a reason
            // from normalising; a failed placing replaces it.
            QString strPlacing;
            if (::fsync(side.nFd) != 0)
                strPlacing = CannotWriteText(strFolder, errno);
            else if (const Result named = NameSide(side, strTarget); !named)
                strPlacing = named.strError;
            if (strPlacing.isEmpty()) {
                // The folder is synced after the renaming, since flushing the file's data does not
                // by itself make its new name last.
                Corvex::SyncFolder(strFolder);
                KeepSide(side);
            } else {
                strReason = strPlacing;
                DropSide(side);
            }
        }
    }
    if (!strReason.isEmpty()) {
        SoundResults results;
        results.failures.append({QFileInfo(strTarget).fileName(), strReason});
        progress.SetDetailText(SoundFailureText(results, 1));
        return Result::Fail(strReason);
    }
    // From here the sound is in its place, so a script that cannot be updated only adds a remark
    // to the success text and the result stays Ok.
    QString strDone = bUpdate ? LexmoraText("Text[31]", "Update sound successfully!")
                              : LexmoraText("Text[30]", "Add sound successfully!");
    // A spoken sound is a draft in the project's script; anything else takes a draft's mark off.
    if (const Result noted = NoteImportedSounds({item}); !noted)
        strDone += u' ' + QCoreApplication::translate("ProjectScript",
                                                      "(the script could not be updated: %1)")
                              .arg(noted.strError);
    progress.SetDetailText(strDone);
    return Result::Ok();
}
