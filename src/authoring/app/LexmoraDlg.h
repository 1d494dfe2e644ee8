#pragma once

#include "authoring/app/LexmoraControl.h"
#include "authoring/project/Project.h"
#include "authoring/project/SoundTools.h"
#include "authoring/project/RecentProjects.h"
#include "package/PackageBuilder.h"
#include "pen/PenList.h"
#include "shared/ui/AboutDlg.h"
#include "shared/ui/SystemMenu.h"

#include <QDialog>
#include <QList>
#include <QString>

class CLanguageCatalogue;
class CPenWatcher;
class CStatusLine;
class CPlayerView;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTableView;

// Lexmora's main window: the open project on the left (folder, book name, cover, the sound
// list and its buttons), the project links, recent projects, book kind and Build, and the
// install section on the right, the status line along the bottom. It owns the open project.
class CLexmoraDlg : public QDialog, public IProjectView {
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
    void EnableProjectControls();
    bool OpenProject(const QString& strPath);
    bool SaveProject();
    bool ConfirmDiscardChanges();
    void SetSavedState(bool bSaved);
    bool ReloadProject();
    void SetStatusText(const QString& strText) override;
    void RefreshPenList();
    void ProposeTitleNumber();
    void LoadRecentFiles();
    void AddRecentFile(const QString& strPath);
    void RemoveRecentFile(const QString& strPath);
    void RefreshRecentLinks();
    void OnLanguageCommand(unsigned nId);

    // Handlers of the controls.
    void OnNewProject();
    void OnOpenProject();
    void OnOpenRecent(int nSlot);
    void OnProjectPath();
    void OnSaveLink();
    void OnBookNameChanged();
    void OnBuild();
    void OnInstall();
    bool OnEject(); // true when the pen was ejected
    void OnPenSelChange();
    void OnClose();
    void OnAbout();
    static AboutTexts AboutBoxTexts();
    void OnSetCover();
    void OnPlayCover();
    void OnPlaySound();
    void OnSoundListItemChanged();
    void OnOidChanged();
    void OnAddOrUpdateSound();
    void OnDeleteSounds();
    void OnRefresh();
    void OnGroupA();
    void OnGroupB();
    void OnSelectAll();
    void OnInvertSelection();
    void OnBatchAdd();
    void OnConvert();
    void OnRecord();
    // A sound spoken from a text, and a book's sounds from a table (system menu, sound list).
    void OnSpeak();
    void OnImportTable();
    // The preview entries of the menu: the book heard as the pen plays it, the project's problems.
    void OnTryBook();
    void OnCheckProject();

    // The player of the last sound played, or nullptr.
    CPlayerView* PlayWindow() const { return m_hPlayWnd; }
    // Where the player bar of the cover (or of a listed sound) appears.
    static QRect PlayerRect(bool bCover);
    QTableView* SoundList() const { return m_pSoundView; }

    CProject& Project() { return m_project; }
    BookKind SelectedBookKind() const;
    const QString* RecentFiles() const { return m_recent.Paths(); }
    bool IsBusy() const { return m_bBusy; }
    QMenu* SystemMenu() const { return m_pSystemMenu; }

    // IProjectView
    void PumpMessages() override;
    void SetListEnabled(bool bEnabled) override;
    void SetCoverState(const QString& strCaption, bool bHasCover) override;

public Q_SLOTS:
    void reject() override; // Escape and the close box

protected:
    void closeEvent(QCloseEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void CreateControls();
    // Before Build or Install: when the check finds a problem that makes it fail, the list is
    // shown instead and false returned.
    bool CheckBeforeWork(bool bInstall);
    // Selects the sound a problem is about (its file relative to the project folder, or its OID).
    void SelectProblemSound(const QString& strFile, int nOid);
    void UpdateDataFromControls();
    void UpdateControlsFromData();
    PackageSource MakePackageSource() const;
    QString SelectedPenRoot() const;
    void SetLink(LexmoraControl id, const QString& strText, bool bLink);
    void ClosePlayWindow();
    // The sound list's columns for the texts of the current language, without a sideways bar.
    void FitSoundColumns();
    // Play, Update (Add while an OID is typed), Delete and Convert as the selection and the OID
    // box allow; with bUsable false all four are unusable, whatever is selected or typed.
    void UpdateSelectionButtons(bool bUsable = true);
    // Whether every selected row (bAll) or any has a sound in the current group.
    bool SelectedRowsHaveSound(bool bAll) const;
    void PlaySound(const QString& strFile, int nY);
    QList<int> SelectedRows() const;
    // The bit rate and sample rate the conversion boxes show, for sounds made from other files.
    SoundEncoding ChosenEncoding() const;
    // The file dialog filter of sounds: every audio file, then MP3 only.
    static QString SoundFileFilter();
    QString GroupFolder() const;

    CLanguageCatalogue& m_catalogue;
    QString m_strStartupProject;
    CProject m_project;
    CPenWatcher* m_pWatcher = nullptr;
    QList<PenEntry> m_pens;
    CRecentProjects m_recent;
    QString m_strTitleNo = QStringLiteral("001");
    QString m_strFittingBookName; // the book name as last typed within the package's limit
    int m_nVolumeLevel = -1;
    bool m_bAdjustVolume = false;
    bool m_bPenPresent = false;
    bool m_bBusy = false;
    CSystemMenu* m_pSystemMenu = nullptr;
    QAction* m_pSpeakAction = nullptr;
    QAction* m_pImportTableAction = nullptr;
    QMenu* m_pSoundMenu = nullptr; // the sound list's context menu
    CPlayerView* m_hPlayWnd = nullptr;

    QLineEdit* m_pFolderEdit = nullptr;
    QLineEdit* m_pBookNameEdit = nullptr;
    QLineEdit* m_pCoverOidEdit = nullptr;
    QLineEdit* m_pOidEdit = nullptr;
    QLineEdit* m_pTitleEdit = nullptr;
    QTableView* m_pSoundView = nullptr; // shows m_project.m_lstSounds
    QString m_strLastBuilt; // the package the last Build wrote, for "Try the Book"
    QComboBox* m_cbPen = nullptr;
    QComboBox* m_cbBitRate = nullptr;
    QComboBox* m_cbSampleRate = nullptr;
    QComboBox* m_cbVolume = nullptr;
    QCheckBox* m_pAdjustVolume = nullptr;
    QCheckBox* m_pAutoEject = nullptr;
    CStatusLine* m_pStatus = nullptr;
};
