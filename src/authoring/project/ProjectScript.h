#pragma once

// A project's script: what the author is to say for each OID, in order, and how far each row is:
// still to record, a draft (spoken by the synthesiser, waiting for the author's voice), recorded,
// or skipped. Kept beside the project file as a plain UTF-8 table (docs/script-format.md), so
// that the project file stays as it is; sounds spoken from a text are marked as drafts here, and
// a sound recorded or imported over a draft clears the mark.

#include "package/SoundFolders.h"
#include "platform/Result.h"

#include <QList>
#include <QString>

enum class ScriptState { ToRecord, Draft, Recorded, Skipped };

struct ScriptRow {
    int nOid = 0;
    SoundGroup group = SoundGroup::A;
    QString strText;
    ScriptState state = ScriptState::ToRecord;
    bool operator==(const ScriptRow&) const = default;
};

struct ScriptCounts {
    int nRows = 0;
    int nRecorded = 0;
    int nSkipped = 0;
    int nDrafts = 0;
    int nToRecord = 0; // still to record, drafts not counted
};

// One sound that went into a project: spoken from strText (a draft), or anything else (a file,
// a take), which clears a draft's mark.
struct SoundArrival {
    int nOid = 0;
    SoundGroup group = SoundGroup::A;
    bool bSpoken = false;
    QString strText;
};

class CProjectScript {
public:
    // "Book.lmp" -> "Book.script.tsv" beside it.
    static QString FileFor(const QString& strProjectFile);
    // Tables larger than this are refused: a book's script is a few hundred kilobytes.
    static constexpr qint64 kLargestScript = 16 * 1024 * 1024;

    // Reads the script of a project file; a project without one has an empty script. Fails, with
    // the reason, on a file that is no script (a damaged row names its line).
    Result Load(const QString& strProjectFile);
    // Writes it the safe way (beside, then renamed); an empty script removes the file.
    Result Save() const;

    const QList<ScriptRow>& Rows() const { return m_rows; }
    void SetRows(const QList<ScriptRow>& rows) { m_rows = rows; }
    // The row of an OID in a group, -1 when the script has none.
    int Find(int nOid, SoundGroup group) const;
    void SetState(int nRow, ScriptState state) { m_rows[nRow].state = state; }
    // The first row from nFrom on (then from the top) still to record or a draft; -1 when none.
    int NextToRecord(int nFrom = 0) const;
    ScriptCounts Counts() const;
    // The sounds that went in: spoken ones become drafts (a new row at the end when the script
    // had none for them, with their text), others mark their row recorded. Whether it changed.
    bool Note(const QList<SoundArrival>& arrivals);

private:
    QString m_strFile;
    QList<ScriptRow> m_rows;
};

// "to record", "draft", "recorded", "skipped": a state as the file and the command line write it.
QString ScriptStateName(ScriptState state);
// The same in the window's language.
QString ScriptStateText(ScriptState state);
// "12 of 40 recorded, 3 skipped" in the window's language.
QString ScriptProgressText(const ScriptCounts& counts);

// The project file of the folder a sound's file lies in (the project folder or its group B
// folder): the one ".lmp" there; empty when there is none, or more than one.
QString ProjectFileOfSound(const QString& strSoundFile);
struct ImportItem;
// Notes the sounds of items that went in (a text spoken, a file or a take into strTarget) in the
// scripts of their projects; the cover and names that are no OID's are passed over. Failure: a
// script could not be read or written (the sounds are in all the same).
Result NoteImportedSounds(const QList<ImportItem>& items);

// Notes sounds that went into the project of strProjectFile in its script (loaded, changed and
// saved when something changed). Failure: the script could not be read or written.
Result NoteSoundsInScript(const QString& strProjectFile, const QList<SoundArrival>& arrivals);
