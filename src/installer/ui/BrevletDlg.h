#pragma once

#include "installer/PageTable.h"
#include "installer/PenModeCheck.h"
#include "pen/PenList.h"
#include "shared/ui/AboutDlg.h"
#include "shared/ui/SystemMenu.h"

#include <QDialog>
#include <QList>
#include <QString>

class CLanguageCatalogue;
class CPenMenuEntries;
class CPenWatcher;
class CStatusLine;
class CSystemMenuButton;
class CTitleLabelView;
class CTitleNumberSpin;
class QCheckBox;
class QComboBox;
class QFont;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QTableWidget;

// Brevlet's window: the title label (number, picture), the page-to-paper table with its local
// and overall adjustments, the pen with its module, and Install. It installs one book, named at
// start-up or dropped onto the window later, and closes after a successful installation.
class CBrevletDlg : public QDialog {
    Q_OBJECT
public:
    CBrevletDlg(CLanguageCatalogue& catalogue, const QString& strBookPath,
                QWidget* pParent = nullptr);
    ~CBrevletDlg() override;

    // The controls' texts, the table's headings and the title in the current language.
    void ApplyTexts();
    // The book and the pen list read afresh, so that their texts speak the current language too.
    void ReloadBookAndPens();
    // The texts of the book, the page table, the pen list and the modes in the current language;
    // the table as adjusted, the label, the chosen pen, module and page stay.
    void ApplyBookAndPenTexts();
    void LoadBook();
    // Shows another book, checked as one picked at start-up (a message names what is wrong with
    // it); the table, the label and the pen's modes are set up for it afresh.
    void OpenBook(const QString& strBookPath);
    void RefreshPenList();
    void CheckPenMode();
    // While busy (an installation runs) the controls that would start or stop something are
    // disabled and Close, the menu and language switches are refused.
    void SetBusy(bool bBusy);
    // The status line along the bottom.
    void SetStatus(const QString& strText);

    // Handlers of the controls.
    void OnInstall();
    void OnApply();
    void OnPageRowChanged();
    void OnNoTitleLabel();
    void OnModeSelChange();
    void OnTitleEdited();
    void OnEject();
    void OnAbout();
    void OnLanguageCommand(unsigned nId);
    void OnDeviceChange();

    static AboutTexts AboutBoxTexts();

    QString m_strBookPath;
    QString m_strTitleNo = QStringLiteral("001");
    int m_nTitleNo = 0;
    QString m_strPenRoot;
    QString m_strNewPaper;
    QString m_strInterval = QStringLiteral("1");
    bool m_bBusy = false;
    // After an eject at the end of an installation: the pen list stays as it was.
    bool m_bNoPenRefresh = false;
    bool m_bNoTitleLabel = false;

    CTitleLabelView* TitleLabel() const { return m_pTitleView; }
    CSystemMenu* SystemMenu() const { return m_pSystemMenu; }

public Q_SLOTS:
    void reject() override; // Close, Escape and the close box

protected:
    void closeEvent(QCloseEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void CreateControls();
    void UpdateDataFromControls();
    void ShowPageTable();
    void ShowPapers();
    void ShowModeView();
    // How the pen list is rebuilt: by the text setup (a full refresh, the chosen pen kept), or
    // for a device change, which leaves what the user set alone while the chosen pen is there.
    enum class PenRefresh { TextSetup, DeviceChange };
    void UpdatePenList(PenRefresh refresh);
    // The selected entry's pen becomes the one installed on; its modes are checked.
    void CheckSelectedPen();
    void ProposeTitleLabel();
    QString ChosenPenRoot() const;
    void SetTitleNumber(int nTitleNo);
    QString SelectedPenText() const;

    CLanguageCatalogue& m_catalogue;
    CPageTable m_pages;
    CPenModeCheck m_modeCheck;
    PenModeView m_modeView;
    QList<PenEntry> m_pens;
    CPenWatcher* m_pWatcher = nullptr;
    // A pen came or went while an installation or an eject ran: the list is rebuilt once it is
    // over.
    bool m_bRefreshPending = false;
    bool m_bEjecting = false;

    CSystemMenu* m_pSystemMenu = nullptr;
    CPenMenuEntries* m_pPenMenu = nullptr;
    CSystemMenuButton* m_pMenuButton = nullptr;
    CTitleLabelView* m_pTitleView = nullptr;
    QLineEdit* m_pTitleEdit = nullptr;
    CTitleNumberSpin* m_pTitleSpin = nullptr;
    QLineEdit* m_pNewPaperEdit = nullptr;
    QLineEdit* m_pIntervalEdit = nullptr;
    QComboBox* m_cbPage = nullptr;
    QComboBox* m_cbPen = nullptr;
    QComboBox* m_cbMode = nullptr;
    QTableWidget* m_lstPages = nullptr;
    QProgressBar* m_progress = nullptr;
    QCheckBox* m_pAutoEject = nullptr;
    QCheckBox* m_pNoTitleLabel = nullptr;
    QLabel* m_pInfo = nullptr;
    CStatusLine* m_pStatus = nullptr;
};
