/*
 * Builds the list of project problems and reports the sound behind a row the user opens. The
 * constructor words the summary for the situation, then adds one row for each problem in list
 * order. OnItemActivated turns a row back into its problem by position alone, so the tree and
 * m_problems must keep the same order. The window selects nothing itself; it emits SoundChosen and
 * stays open.
 */
#include "authoring/app/CheckProjectDlg.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// StopsBuild leaves the switch and shares the final return, so a value outside the enum also reads
// as the heaviest weight. With no default case, a compiler can warn when a new weight is left out.
QString WeightText(ProblemWeight weight) {
    switch (weight) {
    case ProblemWeight::Note:
        return CCheckProjectDlg::tr("Note");
    case ProblemWeight::Misbehaves:
        return CCheckProjectDlg::tr("On the pen");
    case ProblemWeight::StopsInstall:
        return CCheckProjectDlg::tr("Stops Install");
    case ProblemWeight::StopsBuild:
        break;
    }
    return CCheckProjectDlg::tr("Stops Build");
}

} // namespace

// bInstall matters only together with bBeforeWork, where it picks between the two refusals.
CCheckProjectDlg::CCheckProjectDlg(const QList<ProjectProblem>& problems, bool bBeforeWork,
                                   bool bInstall, QWidget* pParent)
    : QDialog(pParent), m_problems(problems) {
    setObjectName(QStringLiteral("CheckProject"));
    setWindowTitle(tr("Check Project"));
    auto* pLayout = new QVBoxLayout(this);
    QString strSummary;
    if (bBeforeWork)
        strSummary = bInstall ? tr("Install cannot succeed: mend the problems marked \"Stops\" "
                                   "first.")
                              : tr("Build cannot succeed: mend the problems marked \"Stops\" "
                                   "first.");
    else if (problems.isEmpty())
        strSummary = tr("No problems: the book can be built and installed.");
    else
        strSummary =
            tr("Problems found: %1. Double-click a row to select its sound.").arg(problems.size());
    auto* pSummary = new QLabel(strSummary, this);
    pSummary->setObjectName(QStringLiteral("summary"));
    pSummary->setWordWrap(true);
    pLayout->addWidget(pSummary);

    m_pList = new QTreeWidget(this);
    m_pList->setObjectName(QStringLiteral("problems"));
    m_pList->setRootIsDecorated(false);
    m_pList->setHeaderLabels({tr("Weight"), tr("File"), tr("OID"), tr("Problem")});
    // Sorting stays off: a sorted tree would break the match between row number and index in
    // m_problems. OID 0 is shown as a number, while a negative one leaves its cell blank.
    for (const ProjectProblem& problem : problems) {
        auto* pItem = new QTreeWidgetItem(m_pList);
        pItem->setText(0, WeightText(problem.weight));
        pItem->setText(1, problem.strFile);
        pItem->setText(2, problem.nOid >= 0 ? QString::number(problem.nOid) : QString());
        pItem->setText(3, problem.strReason);
        pItem->setToolTip(3, problem.strReason);
    }
    m_pList->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_pList->header()->setStretchLastSection(true);
    pLayout->addWidget(m_pList);
    connect(m_pList, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* pItem) { OnItemActivated(pItem); });
    // Activation also covers the keyboard, such as Enter on the current row.
    connect(m_pList, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* pItem) { OnItemActivated(pItem); });

    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close has the reject role, so the button box reports it through rejected.
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    pLayout->addWidget(pButtons);
    resize(720, 360);
}

void CCheckProjectDlg::OnItemActivated(QTreeWidgetItem* pItem) {
    const int nRow = m_pList->indexOfTopLevelItem(pItem);
    // indexOfTopLevelItem gives -1 for an item that is not a top-level row.
    if (nRow < 0 || nRow >= m_problems.size())
        return;
    const ProjectProblem& problem = m_problems[nRow];
    // Either a file or an OID is enough to look for a sound; a problem with neither concerns no
    // single sound, and its row does nothing.
    if (!problem.strFile.isEmpty() || problem.nOid >= 0)
        Q_EMIT SoundChosen(problem.strFile, problem.nOid);
}
