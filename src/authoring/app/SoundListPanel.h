#pragma once

#include "authoring/project/SoundTools.h"
#include "package/SoundFolders.h"

#include <QList>
#include <QString>
#include <QWidget>

class CLoudnessColumnFiller;
class CLoudnessColumnModel;
class CLoudnessCommands;
class CSoundDrops;
class CSoundSources;
class ILexmoraHost;
class CProject;
class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QTableView;

// The left of Lexmora's main window below the book name: the cover, the group, the sound list and
// the buttons that edit it (select, play, convert, add or update under an OID, batch add, delete,
// record), and the sounds spoken from a text or read from a table. Its controls sit where the
// window's layout puts them, with the window's ids.
class CSoundListPanel : public QWidget {
    Q_OBJECT
public:
    // pSpeak and pImportTable are the window menu's entries, offered in the list's menu too, as
    // are the loudness entries (Loudness().AddTo puts them into the window's menu).
    CSoundListPanel(ILexmoraHost& host, QAction* pSpeak, QAction* pImportTable, QWidget* pParent);

    // Labels the controls in the current language, and fits the list's columns to the texts.
    void ApplyTexts();
    void UpdateDataFromControls();
    void UpdateControlsFromData();
    // A project was opened: the list is emptied, the project's controls become usable.
    void ResetForProject();
    // Ticks the group the project lists.
    void ShowGroup(SoundGroup group);
    // Play, Update (Add while an OID is typed), Delete and Convert as the selection and the OID
    // box allow; with bUsable false all four are unusable, whatever is selected or typed. bOidOnly:
    // only the OID box changed: a typed OID makes Add usable at once, and emptying the box leaves
    // the buttons' states as they are.
    void UpdateSelectionButtons(bool bUsable = true, bool bOidOnly = false);
    void SetListEnabled(bool bEnabled);
    void SetCoverState(const QString& strCaption, bool bHasCover);
    // Selects the sound a problem is about (its file relative to the project folder, or its OID).
    void SelectProblemSound(const QString& strFile, int nOid);
    QTableView* SoundList() const { return m_pSoundView; }
    const CProject& Project() const { return m_project; }
    bool IsBusy() const { return m_bBusy; }
    CSoundDrops& Drops() const { return *m_pDrops; }
    // The list's loudness column, what fills it, and the loudness entries of the menus.
    CLoudnessColumnModel& LoudnessColumn() const { return *m_pLoudnessColumn; }
    CLoudnessColumnFiller& LoudnessFiller() const { return *m_pLoudnessFiller; }
    CLoudnessCommands& Loudness() const { return *m_pLoudness; }

    // The cover taken from a file (strOid: the listed sound it is, for the failure's text).
    void SetCoverFrom(const QString& strSource, const QString& strOid = QString());
    // A file put in as the sound of a listed row's OID in the current group, asking first when
    // the OID has a sound there (a file dropped on the row).
    void UpdateRowFrom(int nRow, const QString& strSource);
    // The sources other than one file: a folder, dropped files, a text, a table.
    CSoundSources Sources();

    // Handlers of the controls.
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
    // A sound spoken from a text, and a book's sounds from a table (window menu, list menu).
    void OnSpeak();
    void OnImportTable();

private:
    void CreateControls(QAction* pSpeak, QAction* pImportTable);
    // The sound list's columns for the texts of the current language, without a sideways bar.
    void FitSoundColumns();
    // Whether every selected row (bAll) or any has a sound in the current group.
    bool SelectedRowsHaveSound(bool bAll) const;
    QList<int> SelectedRows() const;
    // The bit rate and sample rate the conversion boxes show, for sounds made from other files.
    SoundEncoding ChosenEncoding() const;
    // The file dialog filter of sounds: every audio file, then MP3 only.
    static QString SoundFileFilter();
    QString GroupFolder() const;
    // Imports strSource as the sound strTarget, as Add (bUpdate false) or Update does.
    void PutSound(const QString& strSource, const QString& strTarget, bool bUpdate);

    ILexmoraHost& m_host;
    CProject& m_project;
    bool& m_bBusy;
    int m_nVolumeLevel = -1;
    bool m_bAdjustVolume = false;

    QMenu* m_pSoundMenu = nullptr;      // the sound list's context menu
    QTableView* m_pSoundView = nullptr; // shows m_project.m_lstSounds through m_pLoudnessColumn
    CLoudnessColumnModel* m_pLoudnessColumn = nullptr;
    CLoudnessColumnFiller* m_pLoudnessFiller = nullptr;
    CLoudnessCommands* m_pLoudness = nullptr;
    QLineEdit* m_pOidEdit = nullptr;
    QComboBox* m_cbBitRate = nullptr;
    QComboBox* m_cbSampleRate = nullptr;
    QComboBox* m_cbVolume = nullptr;
    QCheckBox* m_pAdjustVolume = nullptr;
    CSoundDrops* m_pDrops = nullptr;
};
