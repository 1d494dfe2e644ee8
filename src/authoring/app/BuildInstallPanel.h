#pragma once

#include "package/BookKind.h"
#include "package/PackageBuilder.h"
#include "pen/PenList.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class CStatusLine;
class ILexmoraHost;
class QCheckBox;
class QComboBox;
class QLineEdit;

// The right of Lexmora's main window below the recent projects: the book kind and Build, the pen
// list, the title number, Eject and Install. Its controls sit where the window's layout puts them,
// with the window's ids. What Build and Install did stays in the window's status line until the
// user's next command there: the book and where it is, with buttons to its folder and to trying it.
class CBuildInstallPanel : public QWidget {
    Q_OBJECT
public:
    CBuildInstallPanel(ILexmoraHost& host, QWidget* pParent);

    void ApplyTexts();
    void UpdateDataFromControls();
    void UpdateControlsFromData();
    // A project was opened: Build becomes usable, and Install with a pen.
    void ResetForProject();
    void RefreshPenList();
    // The first free title number of the chosen pen, in the title box.
    void ProposeTitleNumber();
    BookKind SelectedBookKind() const;
    PackageSource MakePackageSource() const;
    // The package the last Build wrote, for "Try the Book".
    QString LastBuilt() const { return m_strLastBuilt; }
    // The root of the pen chosen in the list, "" when none.
    QString SelectedPenRoot() const;

    // Handlers of the controls.
    void OnBuild();
    void OnInstall();
    bool OnEject(); // true when the pen was ejected
    void OnPenSelChange();

    // Shows a folder in the desktop's file manager; false when nothing could.
    using FolderOpener = std::function<bool(const QString& strFolder)>;
    // Replaces how "Open Folder" opens it (an empty one: the desktop's file manager again).
    static void SetFolderOpener(FolderOpener opener);

private:
    void CreateControls();
    // The user starts a command of the panel: the last result and message in the status line go.
    void StartCommand();
    // Shows the result of a Build or Install in the status line, where it stays; the function
    // writes it, again when the language changes.
    void ShowResult(std::function<void(CStatusLine&)> show);
    void ShowBuilt(const QString& strPackage);
    void ShowInstalled(const QString& strBook, const QString& strWarning, const QString& strPackage,
                       bool bPenFolder);
    void ShowFailed(const QString& strText);
    void OpenFolder(const QString& strFolder);
    void TryBook(const QString& strBook);
    CStatusLine* StatusLine() const;
    // Before Build or Install: when the check finds a problem that makes it fail, the list is
    // shown instead and false returned.
    bool CheckBeforeWork(bool bInstall);

    ILexmoraHost& m_host;
    bool& m_bBusy;
    QList<PenEntry> m_pens;
    QString m_strTitleNo = QStringLiteral("001");
    QString m_strLastBuilt;
    bool m_bPenPresent = false;
    // What writes the result shown last, and its text then.
    std::function<void(CStatusLine&)> m_showResult;
    QString m_strShownResult;

    QLineEdit* m_pTitleEdit = nullptr;
    QComboBox* m_cbPen = nullptr;
    QCheckBox* m_pAutoEject = nullptr;
};
