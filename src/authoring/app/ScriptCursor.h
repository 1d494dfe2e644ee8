#pragma once

#include "authoring/project/ProjectScript.h"
#include "platform/Result.h"

#include <QString>

// Where the author stands in the project's script while recording from it, and the marks Keep and
// Skip leave in the script file. Each mark reads the file again first: a take stored meanwhile
// marked its own row there, and the command line may have changed the script; the row is found
// again by its OID and group.
class CScriptCursor {
public:
    // Reads the script of the project file and stands at the first row still to record.
    Result Open(const QString& strProjectFile);

    const CProjectScript& Script() const { return m_script; }
    bool IsEmpty() const { return m_script.Rows().isEmpty(); }
    // The row shown, -1 once no row is left to record.
    int Row() const { return m_nRow; }
    const ScriptRow* Current() const;
    // The row Keep or Skip moves to, nullptr when the current one is the last left to record.
    const ScriptRow* Following() const;
    ScriptCounts Counts() const { return m_script.Counts(); }

    // The current row recorded (its take was stored), saved, and the cursor at the next row
    // still to record. A failure (the script cannot be read or written) still moves on: the mark
    // is then only in this window, and the reason is returned.
    Result MarkRecorded();
    // The same with the row skipped. A row already recorded stays so: its sound is the author's
    // own, and skipping it only moves on.
    Result Skip();
    // The row above the current one, or the last row once none is left to record; false on the
    // first row.
    bool Back();
    bool CanGoBack() const { return m_nRow != 0 && !IsEmpty(); }

private:
    Result Mark(ScriptState state);

    QString m_strProjectFile;
    CProjectScript m_script;
    int m_nRow = -1;
};
