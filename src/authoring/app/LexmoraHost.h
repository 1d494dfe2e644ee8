#pragma once

#include <QString>

class CPlayerBar;
class CProject;
class CUndoHistory;

// What a panel of Lexmora's main window asks of the window that holds it: the open project, the
// mark that a long operation runs, the status line, reading the project again and the player bar.
class ILexmoraHost {
public:
    virtual ~ILexmoraHost() = default;

    virtual CProject& Project() = 0;
    // Set while a long operation pumps messages: no other command may start meanwhile (CBusy).
    virtual bool& BusyMark() = 0;
    virtual void SetStatusText(const QString& strText) = 0;
    virtual bool ReloadProject() = 0;
    virtual bool SaveProject() = 0;
    // Every panel's values from its controls, as the window keeps them between commands.
    virtual void UpdateDataFromControls() = 0;
    virtual CPlayerBar& PlayerBar() = 0;
    // The catalogue's language (voices and pen names follow it).
    virtual int Language() const = 0;
    // Selects the sound a problem of the project is about (its file or its OID).
    virtual void SelectProblemSound(const QString& strFile, int nOid) = 0;
    // The changes of the project's sounds that Undo can take back.
    virtual CUndoHistory& UndoHistory() = 0;
};
