/*
 * Lets the user pick a scope and a target loudness, and carries both between the controls and the
 * public members. The constructor presets the scope from the selection, and showing the dialog
 * loads the members into the controls, so values the caller sets after construction still appear.
 * OK writes the controls back; Cancel leaves the members as they were.
 */
#include "authoring/app/EvenLoudnessDlg.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

CEvenLoudnessDlg::CEvenLoudnessDlg(int nSelected, int nAll, QWidget* pParent)
    : QDialog(pParent), m_nSelected(nSelected) {
    setObjectName(QStringLiteral("EvenLoudness"));
    setWindowTitle(tr("Even Loudness"));
    m_bSelectedOnly = nSelected > 0;

    auto* pSounds = new QGroupBox(tr("Sounds"), this);
    m_pSelected = new QRadioButton(tr("The selected sounds (%1)").arg(nSelected), pSounds);
    m_pSelected->setObjectName(QStringLiteral("selected"));
    m_pSelected->setEnabled(nSelected > 0);
    m_pAll = new QRadioButton(tr("All the book's sounds, both groups and the cover (%1)").arg(nAll),
                              pSounds);
    m_pAll->setObjectName(QStringLiteral("all"));
    auto* pSoundsLayout = new QVBoxLayout(pSounds);
    pSoundsLayout->addWidget(m_pSelected);
    pSoundsLayout->addWidget(m_pAll);

    auto* pTarget = new QGroupBox(tr("Target loudness"), this);
    // Radio buttons exclude each other within one parent, so this pair needs its own group box to
    // stay independent of the pair above.
    m_pMedian = new QRadioButton(tr("The book's median"), pTarget);
    m_pMedian->setObjectName(QStringLiteral("median"));
    m_pFixed = new QRadioButton(tr("Fixed:"), pTarget);
    m_pFixed->setObjectName(QStringLiteral("fixed"));
    m_pTarget = new QDoubleSpinBox(pTarget);
    m_pTarget->setObjectName(QStringLiteral("target"));
    // The spin box clamps what it is given: a target of -50 shows as -40, and OK then stores -40.
    m_pTarget->setRange(kLowestTarget, kHighestTarget);
    m_pTarget->setDecimals(1);
    m_pTarget->setSingleStep(0.5);
    m_pTarget->setSuffix(QStringLiteral(" LUFS"));
    auto* pFixedRow = new QHBoxLayout;
    pFixedRow->addWidget(m_pFixed);
    pFixedRow->addWidget(m_pTarget);
    pFixedRow->addStretch();
    auto* pTargetLayout = new QVBoxLayout(pTarget);
    pTargetLayout->addWidget(m_pMedian);
    pTargetLayout->addLayout(pFixedRow);
    connect(m_pFixed, &QRadioButton::toggled, m_pTarget, &QWidget::setEnabled);

    auto* pNote = new QLabel(
        tr("A sound is changed without encoding it again where whole steps of 1.5 dB come close "
           "enough, else it is encoded again at its own bit rate. No sound's true peak is raised "
           "above the limit: its gain is held back instead."),
        this);
    pNote->setWordWrap(true);

    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // The members must be filled before accept() ends exec(), because the caller reads them right
    // after.
    connect(pButtons, &QDialogButtonBox::accepted, this, [this] {
        UpdateDataFromControls();
        accept();
    });
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(pSounds);
    pLayout->addWidget(pTarget);
    pLayout->addWidget(pNote);
    pLayout->addWidget(pButtons);
    UpdateControlsFromData();
}

void CEvenLoudnessDlg::showEvent(QShowEvent* pEvent) {
    UpdateControlsFromData();
    QDialog::showEvent(pEvent);
}

void CEvenLoudnessDlg::UpdateDataFromControls() {
    m_bSelectedOnly = m_pSelected->isChecked();
    m_bMedian = m_pMedian->isChecked();
    m_dTarget = m_pTarget->value();
}

// With nothing selected, "all" is checked even if m_bSelectedOnly is true, and OK then stores
// false.
void CEvenLoudnessDlg::UpdateControlsFromData() {
    (m_bSelectedOnly && m_nSelected > 0 ? m_pSelected : m_pAll)->setChecked(true);
    (m_bMedian ? m_pMedian : m_pFixed)->setChecked(true);
    m_pTarget->setValue(m_dTarget);
    // Set directly because toggled comes only with a change: when the median is chosen first,
    // "Fixed" was never checked, sends no signal, and the box would stay enabled.
    m_pTarget->setEnabled(!m_bMedian);
}
