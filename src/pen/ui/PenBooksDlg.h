#pragma once

#include "pen/PenBookList.h"
#include "pen/PenList.h"

#include <QDialog>

class CPenRoomBar;
class CPenWatcher;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;

// "Books on the Pen": every book on the chosen pen with its state, the pen's room, and what can
// be done with a book (verify, remove, copy to the computer or to another pen), with a book file
// (install it) and with the pen (clean it up, eject it). The work is done in pen/ (the listing,
// the clean-up, the transfers); this window shows it and asks the user. It follows pens as they
// come and go, as the main windows do.
class CPenBooksDlg : public QDialog {
    Q_OBJECT
public:
    // nLanguage: the window's language (0 Simplified Chinese, 1 Traditional Chinese, 2 English),
    // for book titles and pen names; strRoot: the pen to open on (the first pen when empty).
    CPenBooksDlg(int nLanguage, const QString& strRoot, QWidget* pParent = nullptr);
    ~CPenBooksDlg() override;

    QString PenRoot() const;
    const PenBookListing& Listing() const { return m_listing; }
    // The status line's text: what the last action did.
    QString StatusText() const;

    // Reads the pen list and the chosen pen's books again.
    void RefreshPens();
    void Refresh();
    // Selects the row of the book at strRelative (from the pen's root); false when none.
    bool SelectBook(const QString& strRelative);

    // The buttons' handlers.
    void OnVerify(bool bAll);
    void OnRemove();
    void OnBackup();
    void OnCopyToPen();
    void OnInstallFile();
    void OnCleanUp();
    void OnEject();
    void OnUseFolder();

Q_SIGNALS:
    // A pen was chosen by hand, or books came or went: the main window's pen list follows.
    void PensChanged();

private:
    void CreateControls();
    void ShowListing();
    void UpdateButtons();
    const PenBook* SelectedBook() const;
    QString PathOf(const PenBook& book) const;
    void SetStatus(const QString& strText);
    void StartProgress();
    void EndProgress();

    int m_nLanguage;
    QString m_strChosenRoot;
    QList<PenEntry> m_pens;
    PenBookListing m_listing;
    bool m_bBusy = false;

    QComboBox* m_cbPen = nullptr;
    QTreeWidget* m_pList = nullptr;
    CPenRoomBar* m_pRoomBar = nullptr;
    QLabel* m_pRoomText = nullptr;
    QLabel* m_pDetail = nullptr;
    QLabel* m_pStatus = nullptr;
    QProgressBar* m_pProgress = nullptr;
    QPushButton* m_pVerify = nullptr;
    QPushButton* m_pVerifyAll = nullptr;
    QPushButton* m_pRemove = nullptr;
    QPushButton* m_pBackup = nullptr;
    QPushButton* m_pCopyToPen = nullptr;
    QPushButton* m_pInstallFile = nullptr;
    QPushButton* m_pCleanUp = nullptr;
    QPushButton* m_pEject = nullptr;
    QPushButton* m_pUseFolder = nullptr;
    CPenWatcher* m_pWatcher = nullptr;
};

// "Use a Folder as Pen...": asks for a folder and makes it a pen for the session, or says what
// it lacks. The pen's root ("" when cancelled or refused).
QString ChooseFolderAsPen(QWidget* pParent);
