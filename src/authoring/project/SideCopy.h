#pragma once

// Writing a sound into its place: a copy (or a made sound) beside the target, normalised there
// when asked, and renamed over the target only once it is whole. For the sound tools' own files.

#include "authoring/project/SoundMaking.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <sys/stat.h>
#include <vector>

namespace SideCopy {

// Sounds copied beside their targets before one flush of the file system puts them all on the
// disk: each side copy stays open (and locked) until it takes its name, so a batch goes in parts
// that stay well inside the open-file limit. Each part costs a flush of the whole file system,
// so a part takes a quarter of the limit when that is more than the usual 256 files.
int BatchPart();

// A copy of a sound beside its target, open until it takes the target's name. A copy that a
// tool works on by its name has a hidden one (strPath); any other has none until it takes the
// target's (strPath empty), so that an interrupted run leaves nothing behind.
// A named copy is replaced by the normaliser with a file of its own, which no lock of ours holds
// the moment it takes the copy's name. So the copy is named after a companion (strLock,
// ".00001.mp3.XXXXXX", its copy ".00001.mp3.XXXXXX.mp3"), which stays locked from before the copy
// has its name until the copy took the target's or is gone: the clean-up leaves the copy (and the
// normaliser's own file) alone while that lock is held.
struct SideFile {
    QString strPath;
    int nFd = -1;
    QString strLock;
    int nLockFd = -1;
    int registered[3] = {-1, -1, -1}; // the names' places in the interruption clean-up
    bool IsHeld() const { return nFd >= 0; }
};

// Whether a tool (the normaliser) is to work on a side copy by its name.
enum class SideName { NotNeeded, Needed };

// Removes the side copy (and what a normaliser killed on it left), then lets go of its lock.
void DropSide(SideFile& side);
// The side copy now holds the target's name.
void KeepSide(SideFile& side);

// The first half of a copy into place: the copy beside the target (CreateSide), held, not yet
// flushed. Empty on success, otherwise the reason (and nothing is left).
QString CopyBeside(const QString& strSource, const QString& strTarget, SideFile* pSide,
                   SideName name, bool bFlush = false);
// CopyUnlessSame from a source already open (by OpenPlainFileToRead, st what it is; closed here).
QString CopyOpenUnlessSame(const QString& strSource, int nIn, const struct stat& source,
                           const QString& strTarget, SideFile* pSide, bool* pInPlace);

// Normalises a side copy; when the normaliser fails (a sound too short for it, or a killed tool),
// the copy is made again from strSource, so that the sound still arrives, not normalised. The
// reason the sound is not normalised, empty when it is; the side copy is not held when even the
// copy failed.
QString NormaliseSideOrCopyAgain(SideFile& side, int nOffset, const QString& strSource,
                                 const QString& strTarget);
// Makes an item's sound (MakeSound) straight into a fresh side copy of its target, named when
// the normaliser is to work on it. Empty on success, otherwise the reason (and nothing is left).
QString MakeBeside(const ImportItem& item, const SoundEncoding& encoding, SideFile* pSide,
                   SideName name, const SoundMakingProgress& onProgress = {});
// NormaliseSideOrCopyAgain for a made sound: when the normaliser fails, the sound is made again.
QString NormaliseOrMakeAgain(SideFile& side, int nOffset, const ImportItem& item,
                             const SoundEncoding& encoding);

// The side copy takes strTarget's name in one step (the sound there kept first while a change is
// kept for Undo); the reason when it cannot.
Result NameSide(const SideFile& side, const QString& strTarget);
// Puts held side copies in their targets' places: one flush of each file system first, the
// folders after. Each one's reason when it could not take its name goes to reasons[nFirst + i];
// the side copies are let go.
void PlaceSides(std::vector<SideFile>& sides, const QStringList& targets, QStringList& reasons,
                qsizetype nFirst);

} // namespace SideCopy
