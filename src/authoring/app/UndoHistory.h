#pragma once

#include "authoring/project/SoundKeeping.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

// The changes of the open project's sounds that Edit > Undo can take back, the last one first:
// each kept the sounds it replaced or deleted (SoundKeeping). Forgotten when another project is
// opened; the kept sounds stay in the trash.
class CUndoHistory : public QObject {
    Q_OBJECT
public:
    explicit CUndoHistory(QObject* pParent = nullptr) : QObject(pParent) {}

    // How many changes are remembered; older ones can still be had back from the trash.
    static constexpr qsizetype kChanges = 50;

    void Note(SoundChange change);
    bool CanUndo() const { return !m_changes.isEmpty(); }
    // Takes the last change back: the places put back, or what could not be (the others are).
    ResultOf<QStringList> UndoLast();
    void Clear();

Q_SIGNALS:
    void Changed();

private:
    QList<SoundChange> m_changes;
};

// One change of the user's, undoable: what it replaces or deletes while this lives is kept, and
// noted in the history when it ends (nothing is noted when nothing was kept).
class CUndoableChange {
public:
    explicit CUndoableChange(CUndoHistory& history) : m_history(history) {}
    CUndoableChange(const CUndoableChange&) = delete;
    CUndoableChange& operator=(const CUndoableChange&) = delete;
    ~CUndoableChange() { m_history.Note(m_keeping.Take()); }

private:
    CUndoHistory& m_history;
    CSoundKeeping m_keeping;
};
