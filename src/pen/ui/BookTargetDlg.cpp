/*
 * Asks which pen a book goes to and under which title number, and copies nothing itself: the
 * caller reads PenRoot and TitleNumber once the dialog is accepted. A change of pen runs
 * ProposeTitle, which fills in a free number for that pen. A change of number runs ShowTaken,
 * which warns when a book of that name is already there.
 */
#include "pen/ui/BookTargetDlg.h"

#include "pen/BookFolder.h"
#include "pen/BookLayout.h"
#include "pen/BookTransfer.h"
#include "pen/PenList.h"
#include "pen/TaliInfo.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

CBookTargetDlg::CBookTargetDlg(const QString& strBook, BookCopyKind kind,
                               const QList<PenEntry>& pens, const QString& strFixedRoot,
                               QWidget* pParent)
    : QDialog(pParent), m_kind(kind), m_pens(pens), m_strFixedRoot(strFixedRoot) {
    setWindowTitle(pens.isEmpty() ? tr("Install a Book") : tr("Copy to Another Pen"));
    auto* pLayout = new QVBoxLayout(this);
    auto* pBook = new QLabel(QFileInfo(strBook).fileName(), this);
    pLayout->addWidget(pBook);
    auto* pForm = new QFormLayout;
    if (!pens.isEmpty()) {
        m_cbPen = new QComboBox(this);
        m_cbPen->setObjectName(QStringLiteral("TargetPen"));
        for (const PenEntry& pen : pens)
            m_cbPen->addItem(pen.strText, pen.strRoot);
        pForm->addRow(tr("&Pen:"), m_cbPen);
        // Connected only after the pens are added, because the first added item becomes current
        // and would call ProposeTitle before m_spTitle exists.
        connect(m_cbPen, &QComboBox::currentIndexChanged, this, &CBookTargetDlg::ProposeTitle);
    }
    m_spTitle = new QSpinBox(this);
    m_spTitle->setObjectName(QStringLiteral("TitleNumber"));
    m_spTitle->setRange(1, kind == BookCopyKind::Package ? BookLayout::kMaxPackageTitleNumber
                                                         : BookLayout::kMaxBookTitleNumber);
    m_spTitle->setMinimumWidth(80);
    pForm->addRow(tr("&Title number:"), m_spTitle);
    pLayout->addLayout(pForm);
    m_pTaken = new QLabel(this);
    m_pTaken->setWordWrap(true);
    pLayout->addWidget(m_pTaken);
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    pLayout->addWidget(pButtons);
    connect(m_spTitle, &QSpinBox::valueChanged, this, &CBookTargetDlg::ShowTaken);
    ProposeTitle();
}

QString CBookTargetDlg::PenRoot() const {
    return m_cbPen ? m_cbPen->currentData().toString() : m_strFixedRoot;
}

int CBookTargetDlg::TitleNumber() const {
    return m_spTitle->value();
}

void CBookTargetDlg::SetTitleNumber(int nTitle) {
    m_spTitle->setValue(nTitle);
}

void CBookTargetDlg::SelectPen(const QString& strRoot) {
    // An unknown root gives index -1, which leaves no pen selected and PenRoot empty.
    if (m_cbPen)
        m_cbPen->setCurrentIndex(m_cbPen->findData(strRoot));
}

void CBookTargetDlg::ProposeTitle() {
    const QString strRoot = PenRoot();
    const int nFree = strRoot.isEmpty() ? 0 : FreeTitleNumber(strRoot, m_kind);
    // Falls back to 1 when there is no pen or no free number.
    m_spTitle->setValue(nFree > 0 ? nFree : 1);
    // Called directly because setValue sends no signal when the number stays the same, as when two
    // pens both propose 5; the warning would still speak of the former pen.
    ShowTaken();
}

void CBookTargetDlg::ShowTaken() {
    // The install asks before it replaces; the dialog says so beforehand.
    const QString strRoot = PenRoot();
    const QString strName = InstalledBookName(m_kind, TitleNumber());
    // FindOnPen ignores letter case, so a book stored as "001.DAB" also counts as taken for
    // "001.dab".
    const bool bTaken =
        !strRoot.isEmpty() && QFileInfo::exists(CTaliInfo::FindOnPen(BookFolder(strRoot), strName));
    m_pTaken->setText(bTaken ? tr("%1 is on that pen already: it will be replaced only if you say "
                                  "so.")
                                   .arg(strName)
                             : QString());
}
