/*
 * Keeps a bounded stack of sound changes and undoes the newest, signalling Changed when the stack
 * alters.
 */
#include "authoring/app/UndoHistory.h"

void CUndoHistory::Note(SoundChange change) {
    if (change.IsEmpty())
        return;
    m_changes.append(std::move(change));
    while (m_changes.size() > kChanges)
        m_changes.removeFirst();
    Q_EMIT Changed();
}

ResultOf<QStringList> CUndoHistory::UndoLast() {
    if (m_changes.isEmpty())
        return ResultOf<QStringList>::Ok({});
    // Taken off before the undo runs, so a change that fails is not offered again.
    const SoundChange change = m_changes.takeLast();
    Q_EMIT Changed();
    return SoundKeeping::Undo(change);
}

void CUndoHistory::Clear() {
    if (m_changes.isEmpty())
        return;
    m_changes.clear();
    Q_EMIT Changed();
}
