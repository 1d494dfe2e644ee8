#pragma once

#include "authoring/project/ProjectCheck.h"

#include <QDialog>

class QTreeWidget;
class QTreeWidgetItem;

// The problems of a project, one row each (file, OID, reason). A double-click on a row about a
// sound asks the main window to select that sound. Shown by "Check Project", and by Build and
// Install instead of starting when a problem would make them fail.
class CCheckProjectDlg : public QDialog {
    Q_OBJECT
public:
    // bBeforeWork: shown because Build or Install (bInstall) cannot succeed.
    CCheckProjectDlg(const QList<ProjectProblem>& problems, bool bBeforeWork, bool bInstall,
                     QWidget* pParent = nullptr);

    QTreeWidget* List() const { return m_pList; }

Q_SIGNALS:
    // The file of the problem (relative to the project folder) and its OID (-1 for none).
    void SoundChosen(const QString& strFile, int nOid);

private:
    void OnItemActivated(QTreeWidgetItem* pItem);

    QList<ProjectProblem> m_problems;
    QTreeWidget* m_pList = nullptr;
};
