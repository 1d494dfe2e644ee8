/*
 * Opens the modal script window on a project file and tells the caller whether a take was kept. A
 * folder is first resolved to its project file; the menu action uses the host's open project. Both
 * then go through RecordFromScript. Only the menu action reads the project again afterwards;
 * callers of the two functions get the answer back and must act on it themselves.
 */
#include "authoring/app/ScriptRecording.h"

#include "authoring/app/Busy.h"
#include "authoring/app/LexmoraHost.h"
#include "authoring/app/PlayerBar.h"
#include "authoring/app/ScriptRecordDlg.h"
#include "authoring/app/UndoHistory.h"
#include "authoring/project/Project.h"
#include "authoring/project/ProjectFolder.h"
#include "authoring/project/ProjectScript.h"
#include "shared/LexmoraText.h"
#include "shared/ui/UserPrompts.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QMenu>

// The result of exec() is dropped on purpose: a kept take has already changed the sounds however
// the window is closed, so only KeptAny() counts.
bool RecordFromScript(const QString& strProjectFile, QWidget* pParent) {
    CScriptRecordDlg dialog(strProjectFile, pParent);
    dialog.exec();
    return dialog.KeptAny();
}

bool RecordFromScriptInFolder(const QString& strFolder, QWidget* pParent) {
    // The script lies beside the project file, and that beside the group A sounds.
    const QString strProjectFile = ProjectFileOfSound(ProjectFolder::SoundFile(strFolder, 1));
    if (strProjectFile.isEmpty()) {
        Prompts().ShowMessage(
            pParent,
            QCoreApplication::translate("CScriptRecordDlg",
                                        "%1 holds no project file, or more than one: the script to "
                                        "record from cannot be told.")
                .arg(QDir::toNativeSeparators(strFolder)),
            LexmoraMessageTitle());
        return false;
    }
    return RecordFromScript(strProjectFile, pParent);
}

QAction* AddRecordFromScript(QMenu* pMenu, ILexmoraHost& host, QWidget* pWindow) {
    auto* pAction = new QAction(pMenu);
    pAction->setObjectName(QStringLiteral("RecordFromScriptAction"));
    pMenu->addAction(pAction);
    // With pWindow as context the connection ends when the window is destroyed; host is captured
    // by reference and must live as long.
    QObject::connect(pAction, &QAction::triggered, pWindow, [&host, pWindow] {
        if (!host.Project().IsOpen() || host.BusyMark())
            return;
        host.PlayerBar().Close();
        bool bKept = false;
        {
            // Busy meanwhile, as with the recording window: the script window is modal.
            // The takes of one visit of the window are one change for Undo.
            CBusy busy(host.BusyMark());
            const CUndoableChange change(host.UndoHistory());
            bKept = RecordFromScript(host.Project().m_strProjectFile, pWindow);
        }
        // The inner scope has ended here, change destroyed before busy, so the reload falls
        // outside both.
        if (bKept)
            host.ReloadProject();
    });
    return pAction;
}
