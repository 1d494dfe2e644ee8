/*
 * Measures the given sounds on a worker thread and shows the outcome as a plot and a list of
 * stand-outs. The constructor lays out the widgets, connects the signals and starts the thread
 * last; the worker touches no widget and reports through Progressed and Measured, which reach the
 * window's thread as queued calls. OnMeasured then fills the plot, the list and m_listed from one
 * report, and choosing a dot or a row ends in SoundChosen.
 */
#include "authoring/app/LoudnessDlg.h"

#include "authoring/app/LoudnessPlot.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

CLoudnessDlg::CLoudnessDlg(const QList<LoudnessItem>& items, const LoudnessLimits& limits,
                           QWidget* pParent)
    : QDialog(pParent), m_limits(limits) {
    setObjectName(QStringLiteral("Loudness"));
    setWindowTitle(tr("Loudness"));
    auto* pLayout = new QVBoxLayout(this);
    m_pSummary = new QLabel(this);
    m_pSummary->setObjectName(QStringLiteral("summary"));
    m_pSummary->setWordWrap(true);
    pLayout->addWidget(m_pSummary);
    m_pPlot = new CLoudnessPlot(this);
    pLayout->addWidget(m_pPlot, 3);
    m_pList = new QTreeWidget(this);
    m_pList->setObjectName(QStringLiteral("standOuts"));
    m_pList->setRootIsDecorated(false);
    m_pList->setHeaderLabels({tr("Sound"), tr("Loudness"), tr("True peak"), tr("Why")});
    m_pList->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_pList->header()->setStretchLastSection(true);
    pLayout->addWidget(m_pList, 2);
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    pLayout->addWidget(pButtons);
    resize(600, 540);
    // Beside the main window where the screen has room, so that the sound a double-click selects
    // can be seen in the list.
    if (QWidget* pMain = pParent ? pParent->window() : nullptr) {
        // On a screen whose right edge is 1919, the 600 wide window starts at 1319 at the latest,
        // so it overlaps a main window that reaches further. The outer max keeps the left and top
        // edges on the screen when there is too little room.
        const QRect main = pMain->frameGeometry();
        const QScreen* pScreen = pMain->screen();
        const QRect room = pScreen ? pScreen->availableGeometry() : QRect();
        const int x = std::min(main.right() + 8, room.right() - width());
        move(std::max(room.left(), x), std::max(room.top(), main.top()));
    }

    connect(m_pPlot, &CLoudnessPlot::SoundChosen, this, &CLoudnessDlg::SoundChosen);
    connect(m_pList, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* pItem) { OnItemActivated(pItem); });
    connect(m_pList, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* pItem) { OnItemActivated(pItem); });
    // A queued call copies its arguments, so OnMeasured gets a report of its own after the
    // worker's local one is gone.
    connect(this, &CLoudnessDlg::Progressed, this, &CLoudnessDlg::OnProgressed,
            Qt::QueuedConnection);
    connect(this, &CLoudnessDlg::Measured, this, &CLoudnessDlg::OnMeasured, Qt::QueuedConnection);

    OnProgressed(0, static_cast<int>(items.size()));
    m_pPlot->SetSounds({}, std::nullopt, m_limits);
    // The window shows at once; the sounds are measured meanwhile, never on its thread.
    m_thread = std::thread([this, items] {
        const BookLoudnessReport report = MeasureBook(
            items, 0, true, [this](int nDone, int nTotal) { Q_EMIT Progressed(nDone, nTotal); },
            [this] { return m_bStop.load(); });
        Q_EMIT Measured(report);
    });
}

CLoudnessDlg::~CLoudnessDlg() {
    // The flag goes up before the join, otherwise closing would wait for the whole book. The join
    // has to be in this body: the worker still uses the members, and destroying a joinable
    // std::thread ends the program.
    m_bStop = true;
    m_thread.join();
}

void CLoudnessDlg::OnProgressed(int nDone, int nTotal) {
    // A count that arrives after the report would overwrite the final summary, so it is dropped.
    if (m_bMeasuring)
        m_pSummary->setText(
            tr("Measuring the book's sounds: %1 of %2\u2026").arg(nDone).arg(nTotal));
}

void CLoudnessDlg::OnMeasured(const BookLoudnessReport& report) {
    m_bMeasuring = false;
    m_report = report;
    m_pPlot->SetSounds(report.sounds, report.median, m_limits);
    m_pList->clear();
    // Row n of the list belongs to m_listed[n]; both are emptied here and grow together below.
    m_listed.clear();
    for (const SoundLoudness& sound : report.sounds) {
        QStringList notes;
        if (!sound.bMeasured)
            notes.append(tr("it cannot be measured: %1").arg(sound.strError));
        else
            notes = LoudnessNotes(sound.figures, report.median, m_limits);
        if (notes.isEmpty())
            continue;
        auto* pItem = new QTreeWidgetItem(m_pList);
        pItem->setText(0, sound.item.strName);
        // An unmeasured sound has no figures to show: its two columns stay empty and the last one
        // gives the error.
        if (sound.bMeasured) {
            pItem->setText(1, LufsText(sound.figures.dIntegrated));
            pItem->setText(2, DbtpText(sound.figures.dTruePeak));
        }
        pItem->setText(3, notes.join(QStringLiteral("; ")));
        pItem->setToolTip(3, notes.join(u'\n'));
        m_listed.append(sound.item);
    }
    const QString strMedian =
        report.median ? LufsText(*report.median) : tr("none (every sound is silence)");
    m_pSummary->setText(
        tr("%1 sounds, the book's median %2; %3 stand out (farther than %4 LU from the median, a "
           "true peak above %5, or more than %6 s of silence at an end). Double-click a dot or a "
           "row to select its sound.")
            .arg(report.sounds.size())
            .arg(strMedian)
            .arg(m_listed.size())
            .arg(m_limits.dMaxFromMedian, 0, 'f', 1)
            .arg(DbtpText(m_limits.dMaxTruePeak))
            .arg(m_limits.dMaxSilence, 0, 'f', 1));
}

void CLoudnessDlg::OnItemActivated(QTreeWidgetItem* pItem) {
    // The index is -1 for an item that is not a top-level row, which the range check turns away.
    const int nRow = m_pList->indexOfTopLevelItem(pItem);
    if (nRow >= 0 && nRow < m_listed.size())
        Q_EMIT SoundChosen(m_listed[nRow]);
}
