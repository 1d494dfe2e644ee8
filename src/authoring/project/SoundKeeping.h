#pragma once

// Sounds that a change of a project deletes or replaces are kept, so that the change can be taken
// back: in the desktop's trash (where the file manager shows them under their own names and can
// put them back), or, where the trash cannot take them, in the project's history folder under the
// user's data folder, which keeps the newest ones up to a size.

#include "platform/Result.h"

#include <QList>
#include <QString>
#include <QStringList>

// One place a change touched: the sound that was there before now lies at strKept (in the trash
// or the history folder; strInfo is the trash's note of it), or there was none (strKept empty)
// and the change added it.
struct KeptSound {
    QString strPlace;
    QString strKept;
    QString strInfo;
};

// What one change of the user did to the project's sounds, in the order it did it.
struct SoundChange {
    QList<KeptSound> sounds;
    bool IsEmpty() const { return sounds.isEmpty(); }
};

// While one is open, every sound that is replaced or deleted through SoundKeeping is kept first
// and noted; Take() hands the change over. One may be opened inside another: the inner one notes
// what happens while it is open.
class CSoundKeeping {
public:
    CSoundKeeping();
    CSoundKeeping(const CSoundKeeping&) = delete;
    CSoundKeeping& operator=(const CSoundKeeping&) = delete;
    ~CSoundKeeping();
    // What was kept so far; the keeping goes on with an empty change.
    SoundChange Take();

private:
    friend struct SoundKeepingAccess;
    CSoundKeeping* m_pOuter = nullptr;
    SoundChange m_change;
};

namespace SoundKeeping {

// To be called just before the sound file at strPlace is replaced: when a keeping is open, what is
// there goes to the trash (or the history folder), so that the place is free for the new sound,
// and the place is noted (once a change: a second replacement keeps nothing more). Without a
// keeping nothing happens. A failure means that the sound could not be kept: it is still in its
// place, and it must not be replaced.
Result KeepBeforeReplacing(const QString& strPlace);
// After KeepBeforeReplacing, when the new sound could not take the place after all: the kept sound
// goes back to it and is no longer noted.
void ReturnKept(const QString& strPlace);

// Deletes the sound file at strPlace; with a keeping open, it goes to the trash (or the history
// folder) instead and is noted. The reason when it could not be deleted.
Result DeleteSound(const QString& strPlace);

// Moves the file at strPath to the trash, or where the trash cannot take it, to the history
// folder of its project. Where it went on success.
ResultOf<KeptSound> Discard(const QString& strPath);

// Takes a change back, the last thing it did first: each kept sound returns to its place, and a
// sound the change added goes to the trash; a sound there now goes to the trash too. The places
// put back; a failure lists each sound that could not be (the others are back).
ResultOf<QStringList> Undo(const SoundChange& change);

// The history folder of the project whose sounds lie in strFolder (group B's folder belongs to
// its project's): under the user's data folder, one for each project folder.
QString HistoryFolder(const QString& strFolder);
// How much the history folder of one project keeps at most; the oldest files go first.
constexpr qint64 kHistoryBytes = 256LL * 1024 * 1024;
// Removes the files kept longest ago from a history folder until the rest take at most nBytes;
// the newest file stays whatever its size.
void TrimHistory(const QString& strFolder, qint64 nBytes = kHistoryBytes);

} // namespace SoundKeeping
