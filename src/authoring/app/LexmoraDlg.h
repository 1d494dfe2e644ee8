#pragma once

#include "authoring/app/LexmoraControl.h"
#include "authoring/app/LexmoraHost.h"
#include "authoring/project/Project.h"
#include "authoring/project/RecentProjects.h"
#include "package/BookKind.h"
#include "shared/ui/AboutDlg.h"
#include "shared/ui/SystemMenu.h"

#include <QDialog>
#include <QRect>
#include <QString>

#include <memory>

class CBuildInstallPanel;
class CLanguageCatalogue;
class CLexmoraMenu;
class CUndoHistory;
class CPenMenuEntries;
class CPenWatcher;
class CPlayerBar;
class CPlayerView;
class CSoundListPanel;
class CStatusLine;
class QAction;
class QLineEdit;
class QMenu;
class QTableView;

// Lexmora's main window: the open project on the left (folder, book name and cover OID above the
// sound list panel), the project links and recent projects on the right above the build and
// install panel, the status line along the bottom, and the window's menu. It owns the open
// project and wires the panels to it.
class CLexmoraDlg : public QDialog, public IProjectView, public ILexmoraHost {
    Q_OBJECT
public:
    CLexmoraDlg(CLanguageCatalogue& catalogue, const QString& strStartupProject,
                QWidget* pParent = nullptr);
    ~CLexmoraDlg() override;

    // Operations other parts of the program call.
    // Labels every control in the current language.
    void ApplyTexts();
    // ApplyTexts, then rereads what else shows catalogue texts: the open project's sound list and
    // the pen list.
    void ApplyLanguage();
    // Makes the project's controls usable; it also empties the sound list and closes the player.
    void EnableProjectControls();
    bool OpenProject(const QString& strPath);
    bool SaveProject() override;
    bool ConfirmDiscardChanges();
    void SetSavedState(bool bSaved);
    bool ReloadProject() override;
    void SetStatusText(const QString& strText) override;
    void RefreshPenList();
    void ProposeTitleNumber();
    void LoadRecentFiles();
    void AddRecentFile(const QString& strPath);
    void RemoveRecentFile(const QString& strPath);
    void RefreshRecentLinks();
    void OnLanguageCommand(unsigned nId);

    // Handlers of the controls and of the window's menu.
    void OnNewProject();
    void OnOpenProject();
    void OnOpenRecent(int nSlot);
    void OnProjectPath();
    void OnSaveLink();
    void OnBookNameChanged();
    void OnClose();
    void OnAbout();
    // Takes the last change of the project's sounds back (Edit > Undo).
    void OnUndo();
    static AboutTexts AboutBoxTexts();
    // The preview entries of the menu: the book heard as the pen plays it, the project's problems.
    void OnTryBook();
    void OnCheckProject();

    // The player of the last sound played, or nullptr.
    CPlayerView* PlayWindow() const;
    // Where the player bar of the cover (or of a listed sound) appears.
    static QRect PlayerRect(bool bCover);
    QTableView* SoundList() const;
    CSoundListPanel& SoundPanel() const { return *m_pSoundPanel; }
    CBuildInstallPanel& BuildPanel() const { return *m_pBuildPanel; }

    CProject& Project() override { return m_project; }
    BookKind SelectedBookKind() const;
    const QString* RecentFiles() const { return m_recent.Paths(); }
    bool IsBusy() const { return m_bBusy; }
    QMenu* SystemMenu() const { return m_pSystemMenu; }

    // IProjectView
    void PumpMessages() override;
    void SetListEnabled(bool bEnabled) override;
    void SetCoverState(const QString& strCaption, bool bHasCover) override;

    // ILexmoraHost
    bool& BusyMark() override { return m_bBusy; }
    void UpdateDataFromControls() override;
    CPlayerBar& PlayerBar() override { return *m_pPlayerBar; }
    int Language() const override;
    void SelectProblemSound(const QString& strFile, int nOid) override;
    CUndoHistory& UndoHistory() override { return *m_pUndo; }
    CLexmoraMenu& Menu() const { return *m_pMenu; }

public Q_SLOTS:
    void reject() override; // Escape and the close box

protected:
    void closeEvent(QCloseEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void CreateControls();
    void UpdateControlsFromData();
    void SetLink(LexmoraControl id, const QString& strText, bool bLink);

    CLanguageCatalogue& m_catalogue;
    QString m_strStartupProject;
    CProject m_project;
    CPenWatcher* m_pWatcher = nullptr;
    CRecentProjects m_recent;
    QString m_strFittingBookName; // the book name as last typed within the package's limit
    bool m_bBusy = false;
    CSystemMenu* m_pSystemMenu = nullptr;
    CPenMenuEntries* m_pPenMenu = nullptr;
    QAction* m_pScriptAction = nullptr; // "Record from Script..."
    QAction* m_pSpeakAction = nullptr;
    QAction* m_pImportTableAction = nullptr;
    CPlayerBar* m_pPlayerBar = nullptr;
    CUndoHistory* m_pUndo = nullptr;
    std::unique_ptr<CLexmoraMenu> m_pMenu; // the commands at the top of the window's menu

    CSoundListPanel* m_pSoundPanel = nullptr;
    CBuildInstallPanel* m_pBuildPanel = nullptr;
    QLineEdit* m_pFolderEdit = nullptr;
    QLineEdit* m_pBookNameEdit = nullptr;
    QLineEdit* m_pCoverOidEdit = nullptr;
    CStatusLine* m_pStatus = nullptr;
};
