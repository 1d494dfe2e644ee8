// Brevlet's window: its controls, where they sit, how they start out and what they call.
#include "installer/ui/BrevletDlg.h"

#include "installer/TitleLabelPicture.h"
#include "installer/ui/BrevletControl.h"
#include "installer/ui/TitleLabelView.h"
#include "pen/BookLayout.h"
#include "shared/ui/ControlId.h"
#include "shared/ui/ControlPlacer.h"
#include "shared/ui/StatusLine.h"
#include "shared/ui/SystemMenuButton.h"
#include "shared/ui/TitleNumberSpin.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace {

constexpr int kWidth = 500;
constexpr int kHeight = 472;

} // namespace

void CBrevletDlg::CreateControls() {
    setFixedSize(kWidth, kHeight);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& point) {
        if (!m_bBusy)
            m_pSystemMenu->popup(mapToGlobal(point));
    });

    const CControlPlacer placer(this);
    auto place = [&](QWidget* pWidget, BrevletControl id, int x, int y, int w, int h) {
        return placer.Place(pWidget, id, x, y, w, h);
    };
    auto label = [&](BrevletControl id, int x, int y, int w, int h = 24) {
        return placer.Label(id, x, y, w, h);
    };
    auto button = [&](BrevletControl id, int x, int y, int w, int h = 26) {
        return placer.Button(id, x, y, w, h);
    };
    auto radio = [&](BrevletControl id, int x, int y, int w) {
        return placer.Place(new QRadioButton, id, x, y, w, 22);
    };
    auto digits = [&](BrevletControl id, int nMax, int x, int y, int w, int h = 24) {
        return placer.DigitsEdit(id, nMax, x, y, w, h);
    };

    // The title label.
    place(new QGroupBox, BrevletControl::TitleGroup, 8, 4, 484, 134);
    label(BrevletControl::TitleCaption, 16, 28, 76)
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pTitleEdit = digits(BrevletControl::TitleNumber, 3, 96, 22, 64, 36);
    m_pTitleEdit->setAlignment(Qt::AlignCenter);
    QFont titleFont(QStringLiteral("Liberation Sans")); // the metric stand-in for "Arial"
    titleFont.setPixelSize(25);
    titleFont.setBold(true);
    m_pTitleEdit->setFont(titleFont);
    m_pTitleSpin = static_cast<CTitleNumberSpin*>(
        place(new CTitleNumberSpin(m_pTitleEdit, BookLayout::kMaxBookTitleNumber),
              BrevletControl::TitleSpin, 160, 22, 18, 36));
    label(BrevletControl::TitleRange, 184, 28, 96);
    QLabel* pHint = label(BrevletControl::TitleHint, 20, 64, 252, 66);
    pHint->setWordWrap(true);
    pHint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pTitleView = static_cast<CTitleLabelView*>(placer.Place(
        new CTitleLabelView, 0, 280, 18, CTitleLabelPicture::kWidth, CTitleLabelPicture::kHeight));
    m_pTitleView->setObjectName(QStringLiteral("titleLabelPicture"));

    m_pMenuButton = static_cast<CSystemMenuButton*>(
        placer.Place(new CSystemMenuButton(m_pSystemMenu), 0, 470, 0, 26, 20));

    // The page table and its adjustments.
    auto* pKind = new QButtonGroup(this);
    pKind->addButton(radio(BrevletControl::LocalAdjustment, 16, 146, 256));
    label(BrevletControl::PaperCaption, 32, 172, 64)
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_cbPage =
        static_cast<QComboBox*>(place(new QComboBox, BrevletControl::Page, 100, 172, 120, 24));
    label(BrevletControl::ModifyCaption, 32, 200, 64)
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pNewPaperEdit = digits(BrevletControl::NewPaper, 3, 100, 200, 60);
    pKind->addButton(radio(BrevletControl::OverallAdjustment, 16, 230, 256));
    label(BrevletControl::DirectionCaption, 32, 256, 64)
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* pDirection = new QButtonGroup(this);
    pDirection->addButton(radio(BrevletControl::Backward, 100, 257, 84));
    pDirection->addButton(radio(BrevletControl::Forward, 186, 257, 90));
    label(BrevletControl::IntervalCaption, 32, 284, 64)
        ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pIntervalEdit = digits(BrevletControl::Interval, 2, 100, 284, 40);
    button(BrevletControl::Default, 100, 316, 82);
    button(BrevletControl::Apply, 188, 316, 82);
    m_pNoTitleLabel = static_cast<QCheckBox*>(
        place(new QCheckBox, BrevletControl::NoTitleLabel, 16, 346, 250, 22));
    m_pNoTitleLabel->hide(); // kept for installing without a label, never offered

    m_lstPages = static_cast<QTableWidget*>(
        place(new QTableWidget(0, 3), BrevletControl::PageTable, 280, 146, 212, 196));
    m_lstPages->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lstPages->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lstPages->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lstPages->setShowGrid(true);
    m_lstPages->setWordWrap(false);
    m_lstPages->verticalHeader()->hide();
    m_lstPages->verticalHeader()->setDefaultSectionSize(18);
    m_lstPages->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_lstPages->horizontalHeader()->setHighlightSections(false);
    m_lstPages->setColumnWidth(0, 80);
    m_lstPages->setColumnWidth(1, 100);
    m_lstPages->setColumnHidden(2, true); // the paper number, never seen
    m_lstPages->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // The pen.
    m_cbPen =
        static_cast<QComboBox*>(place(new QComboBox, BrevletControl::PenList, 8, 352, 270, 24));
    m_cbMode =
        static_cast<QComboBox*>(place(new QComboBox, BrevletControl::ModeList, 284, 352, 110, 24));
    button(BrevletControl::Eject, 400, 351, 92);
    m_pAutoEject =
        static_cast<QCheckBox*>(place(new QCheckBox, BrevletControl::AutoEject, 8, 382, 300, 22));
    m_progress = static_cast<QProgressBar*>(
        place(new QProgressBar, BrevletControl::Progress, 8, 383, 386, 20));
    m_progress->setTextVisible(false);
    m_progress->hide();
    m_pInfo = label(BrevletControl::BookInfo, 8, 406, 484, 22);
    m_pInfo->setTextFormat(Qt::PlainText);
    // Two lines of room: most messages are longer than the line is wide.
    m_pStatus =
        static_cast<CStatusLine*>(place(new CStatusLine, BrevletControl::Status, 8, 432, 286, 36));
    QPushButton* pInstall = button(BrevletControl::Install, 300, 437, 92, 28);
    pInstall->setDefault(true);
    pInstall->setAutoDefault(true);
    button(BrevletControl::Close, 400, 437, 92, 28);

    for (BrevletControl id : {BrevletControl::PenList, BrevletControl::ModeList,
                              BrevletControl::Eject, BrevletControl::Install})
        FindControl(this, id)->setEnabled(false);
    FindControl<QRadioButton>(this, BrevletControl::LocalAdjustment)->setChecked(true);
    FindControl<QRadioButton>(this, BrevletControl::Backward)->setChecked(true);
    m_pIntervalEdit->setText(m_strInterval);

    connect(pInstall, &QPushButton::clicked, this, &CBrevletDlg::OnInstall);
    connect(FindControl<QPushButton>(this, BrevletControl::Close), &QPushButton::clicked, this,
            &CBrevletDlg::reject);
    connect(FindControl<QPushButton>(this, BrevletControl::Eject), &QPushButton::clicked, this,
            &CBrevletDlg::OnEject);
    connect(FindControl<QPushButton>(this, BrevletControl::Apply), &QPushButton::clicked, this,
            &CBrevletDlg::OnApply);
    connect(FindControl<QPushButton>(this, BrevletControl::Default), &QPushButton::clicked, this,
            &CBrevletDlg::LoadBook);
    connect(m_pNoTitleLabel, &QCheckBox::clicked, this, &CBrevletDlg::OnNoTitleLabel);
    connect(m_lstPages, &QTableWidget::itemSelectionChanged, this, &CBrevletDlg::OnPageRowChanged);
    connect(m_pTitleEdit, &QLineEdit::textChanged, this, &CBrevletDlg::OnTitleEdited);
    // The user's choice, not every change of the selection.
    connect(m_cbPen, &QComboBox::activated, this, &CBrevletDlg::CheckPenMode);
    connect(m_cbMode, &QComboBox::activated, this, &CBrevletDlg::OnModeSelChange);
    m_pNewPaperEdit->installEventFilter(this);
    m_pIntervalEdit->installEventFilter(this);
}

bool CBrevletDlg::eventFilter(QObject* pWatched, QEvent* pEvent) {
    // Typing a new paper number is a local adjustment, typing an interval an overall one.
    if (pEvent->type() == QEvent::FocusIn) {
        if (pWatched == m_pNewPaperEdit)
            FindControl<QRadioButton>(this, BrevletControl::LocalAdjustment)->setChecked(true);
        else if (pWatched == m_pIntervalEdit)
            FindControl<QRadioButton>(this, BrevletControl::OverallAdjustment)->setChecked(true);
    }
    return QDialog::eventFilter(pWatched, pEvent);
}
