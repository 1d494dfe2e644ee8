#pragma once

#include "package/BookKind.h"
#include "package/PackageBuilder.h"
#include "pen/PenList.h"

#include <QList>
#include <QString>
#include <QWidget>

class ILexmoraHost;
class QCheckBox;
class QComboBox;
class QLineEdit;

// The right of Lexmora's main window below the recent projects: the book kind and Build, the pen
// list, the title number, Eject and Install. Its controls sit where the window's layout puts them,
// with the window's ids.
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

private:
    void CreateControls();
    // Before Build or Install: when the check finds a problem that makes it fail, the list is
    // shown instead and false returned.
    bool CheckBeforeWork(bool bInstall);

    ILexmoraHost& m_host;
    bool& m_bBusy;
    QList<PenEntry> m_pens;
    QString m_strTitleNo = QStringLiteral("001");
    QString m_strLastBuilt;
    bool m_bPenPresent = false;

    QLineEdit* m_pTitleEdit = nullptr;
    QComboBox* m_cbPen = nullptr;
    QCheckBox* m_pAutoEject = nullptr;
};
