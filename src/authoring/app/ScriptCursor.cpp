#include "authoring/app/ScriptCursor.h"

Result CScriptCursor::Open(const QString& strProjectFile) {
    m_strProjectFile = strProjectFile;
    const Result loaded = m_script.Load(strProjectFile);
    m_nRow = m_script.NextToRecord(0);
    return loaded;
}

const ScriptRow* CScriptCursor::Current() const {
    return m_nRow >= 0 && m_nRow < m_script.Rows().size() ? &m_script.Rows()[m_nRow] : nullptr;
}

const ScriptRow* CScriptCursor::Following() const {
    if (m_nRow < 0)
        return nullptr;
    // The current row counts as done: what comes after it, then what was left above.
    for (int i = 1; i < m_script.Rows().size(); ++i) {
        const int nRow = (m_nRow + i) % static_cast<int>(m_script.Rows().size());
        const ScriptState state = m_script.Rows()[nRow].state;
        if (state == ScriptState::ToRecord || state == ScriptState::Draft)
            return &m_script.Rows()[nRow];
    }
    return nullptr;
}

Result CScriptCursor::MarkRecorded() {
    return Mark(ScriptState::Recorded);
}

Result CScriptCursor::Skip() {
    return Mark(ScriptState::Skipped);
}

Result CScriptCursor::Mark(ScriptState state) {
    const ScriptRow* pCurrent = Current();
    if (!pCurrent)
        return Result::Ok();
    const ScriptRow row = *pCurrent;
    if (state == ScriptState::Skipped && row.state == ScriptState::Recorded) {
        m_nRow = m_script.NextToRecord(m_nRow + 1);
        return Result::Ok();
    }
    CProjectScript fresh;
    Result result = fresh.Load(m_strProjectFile);
    if (result) {
        m_script = fresh;
        m_nRow = m_script.Find(row.nOid, row.group);
        // A script set anew without this row: the author goes on with its first row to record.
        if (m_nRow < 0) {
            m_nRow = m_script.NextToRecord(0);
            return Result::Ok();
        }
        m_script.SetState(m_nRow, state);
        result = m_script.Save();
    } else {
        // A file that became unreadable is not written over: the author may be mending it.
        m_script.SetState(m_nRow, state);
    }
    m_nRow = m_script.NextToRecord(m_nRow + 1);
    return result;
}

bool CScriptCursor::Back() {
    if (!CanGoBack())
        return false;
    m_nRow = (m_nRow < 0 ? static_cast<int>(m_script.Rows().size()) : m_nRow) - 1;
    return true;
}
