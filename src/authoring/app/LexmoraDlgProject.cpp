// The main window's commands on project files (new, open, a recent one, save, the folder), and
// Undo of the last change of the project's sounds.

#include "authoring/app/LexmoraDlg.h"

#include "authoring/app/NewProjectDlg.h"
#include "authoring/app/PlayerBar.h"
#include "authoring/app/UndoHistory.h"
#include "authoring/project/ProjectList.h"
#include "shared/LanguageCatalogue.h"
#include "shared/LexmoraText.h"
#include "shared/ui/AppSupport.h"
#include "shared/ui/UserPrompts.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QSettings>
#include <QUrl>

// The busy mark is tested first, so that a command arriving during a long operation does not even
// ask about unsaved changes.
void CLexmoraDlg::OnOpenRecent(int nSlot) {
    if (m_bBusy || !ConfirmDiscardChanges())
        return;
    OpenProject(m_recent.Path(nSlot));
}

void CLexmoraDlg::OnNewProject() {
    if (m_bBusy || !ConfirmDiscardChanges())
        return;
    CNewProjectDlg dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // What the controls hold is taken over first: UpdateControlsFromData below writes the data
    // back into them and would otherwise overwrite what was typed.
    UpdateDataFromControls();
    // The recorded changes belong to the sounds of the project being left, so Undo must not reach
    // them from the new one.
    m_pUndo->Clear();
    const Result created = m_project.CreateNew(dialog.m_strLocation, dialog.m_strName);
    UpdateControlsFromData();
    EnableProjectControls();
    ReloadProject();
    AddRecentFile(m_project.m_strProjectFile);
    // The folder is there but its project file is not: the project stays open as unsaved, and
    // the status line says why.
    if (!created) {
        // Set last, since reading the project again writes its own status text, which would
        // replace the reason.
        SetSavedState(false);
        SetStatusText(created.strError);
    }
}

void CLexmoraDlg::OnOpenProject() {
    if (m_bBusy || !ConfirmDiscardChanges())
        return;
    const QString strDefault =
        DefaultProjectLocation(m_catalogue.ProgramFolder(), m_catalogue.m_strLanguageIni);
    // The default counts only while no folder is stored under this key.
    const QString strFolder =
        ProgramSettings().value(QStringLiteral("Projects/Path"), strDefault).toString();
    const QString strPath = Prompts().OpenFile(
        this, LexmoraText("Text[20]", "Lexmora project file (*.lmp)|*.lmp||"), strFolder);
    // With an empty path, as after a cancelled dialog, the current project stays open.
    if (!strPath.isEmpty())
        OpenProject(strPath);
}

void CLexmoraDlg::OnProjectPath() {
    if (!m_project.m_strProjectFolder.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(m_project.m_strProjectFolder));
}

void CLexmoraDlg::OnSaveLink() {
    if (!m_bBusy && m_project.IsOpen())
        SaveProject();
}

void CLexmoraDlg::OnUndo() {
    if (m_bBusy || !m_project.IsOpen() || !m_pUndo->CanUndo())
        return;
    m_pPlayerBar->Close();
    const ResultOf<QStringList> undone = m_pUndo->UndoLast();
    // Read again on failure too, as an incomplete undo may already have put some of the files
    // back.
    ReloadProject();
    if (!undone) {
        SetStatusText(tr("Undo could not put everything back: %1").arg(undone.strError));
        return;
    }
    QStringList names;
    for (const QString& strPlace : undone.value)
        names.append(QFileInfo(strPlace).fileName());
    SetStatusText(tr("Undone, as they were before: %1").arg(names.join(QStringLiteral(", "))));
}
