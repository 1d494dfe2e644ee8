/*
 * Turns the failures of a batch into lines of text and shows them in a modeless window.
 * FailureLines prepares the lines and ShowFailureList opens the dialog on them. The dialog keeps
 * its own copy of the lines, from which Copy builds its text, while the table serves only for
 * display.
 */
#include "authoring/app/FailureListDlg.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A field of the copied text: tabs and line breaks would split its line or its columns.
QString OneLine(const QString& strText) {
    // Each character is replaced by one space, so the length stays the same: a CR LF pair becomes
    // two spaces.
    QString strLine = strText;
    for (QChar& c : strLine) {
        if (c == u'\t' || c == u'\n' || c == u'\r')
            c = u' ';
    }
    return strLine;
}

} // namespace

CFailureListDlg::CFailureListDlg(const QString& strTitle, const QList<FailureLine>& lines,
                                 int nTotal, QWidget* pParent)
    : QDialog(pParent), m_lines(lines) {
    setObjectName(QStringLiteral("FailureList"));
    setWindowTitle(strTitle);
    auto* pLayout = new QVBoxLayout(this);
    // The total is never shown below the number of lines: 3 lines with a total of 2 read "3 of 3".
    auto* pHeading = new QLabel(tr("%1 of %2 sounds failed.")
                                    .arg(lines.size())
                                    .arg(std::max<qsizetype>(nTotal, lines.size())),
                                this);
    pHeading->setObjectName(QStringLiteral("heading"));
    pHeading->setWordWrap(true);
    pLayout->addWidget(pHeading);

    // Long reasons wrap in their row; a path too long even so shows its beginning and its end,
    // and every cell has its whole text as its tool tip.
    m_pList = new QTableWidget(static_cast<int>(lines.size()), 2, this);
    m_pList->setObjectName(QStringLiteral("failures"));
    m_pList->setHorizontalHeaderLabels({tr("File"), tr("Reason")});
    m_pList->verticalHeader()->hide();
    m_pList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pList->setWordWrap(true);
    m_pList->setTextElideMode(Qt::ElideMiddle);
    m_pList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    for (int nRow = 0; nRow < lines.size(); ++nRow) {
        const QString texts[] = {lines[nRow].strFile, lines[nRow].strReason};
        for (int nColumn = 0; nColumn < 2; ++nColumn) {
            auto* pItem = new QTableWidgetItem(texts[nColumn]);
            pItem->setToolTip(texts[nColumn]);
            // Aligned to the top, so that a file name stands beside the first line of a reason
            // that wraps.
            pItem->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
            m_pList->setItem(nRow, nColumn, pItem);
        }
    }
    QHeaderView* pHeader = m_pList->horizontalHeader();
    pHeader->setSectionResizeMode(0, QHeaderView::Interactive);
    pHeader->setSectionResizeMode(1, QHeaderView::Stretch);
    pLayout->addWidget(m_pList);

    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* pCopy = pButtons->addButton(tr("&Copy"), QDialogButtonBox::ActionRole);
    pCopy->setObjectName(QStringLiteral("Copy"));
    // Keeps Copy from becoming the dialog's default button when it gets the focus.
    pCopy->setAutoDefault(false);
    pButtons->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("Close"));
    connect(pCopy, &QPushButton::clicked, this, &CFailureListDlg::OnCopy);
    // The Close button has the reject role, so its click arrives as rejected.
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::close);
    pLayout->addWidget(pButtons);

    // Must come before the column is sized, since the limit is taken from width(): 760 gives 304,
    // so a column of 200 becomes 212 and one of 500 becomes 304.
    resize(760, 420);
    // The file column as wide as its names need, up to two fifths of the window; the reasons have
    // the rest and the rows grow to hold them as wrapped, again whenever a column changes width.
    m_pList->resizeColumnToContents(0);
    pHeader->resizeSection(0,
                           std::min(m_pList->columnWidth(0) + 12, std::max(width() * 2 / 5, 120)));
    // Dragging a column edge sends many sectionResized signals. Each restarts this zero-length
    // timer, so the rows are measured once when control is back in the event loop, not for every
    // signal.
    m_pRowHeights = new QTimer(this);
    m_pRowHeights->setSingleShot(true);
    m_pRowHeights->setInterval(0);
    connect(m_pRowHeights, &QTimer::timeout, m_pList, &QTableWidget::resizeRowsToContents);
    connect(pHeader, &QHeaderView::sectionResized, m_pRowHeights, qOverload<>(&QTimer::start));
    // The column was sized before the signal was connected, so the first row heights are set here.
    m_pList->resizeRowsToContents();
}

// Works from m_lines, so the text is whole even where the table elides it. Every line, the last
// included, ends with a line break.
QString CFailureListDlg::ListText() const {
    QString strText;
    for (const FailureLine& line : m_lines)
        strText += OneLine(line.strFile) + u'\t' + OneLine(line.strReason) + u'\n';
    return strText;
}

void CFailureListDlg::OnCopy() {
    QGuiApplication::clipboard()->setText(ListText());
}

CFailureListDlg* ShowFailureList(QWidget* pParent, const QString& strTitle,
                                 const QList<FailureLine>& lines, int nTotal) {
    // A batch without failures ends here, so callers can pass their lines without checking them
    // first.
    if (lines.isEmpty())
        return nullptr;
    auto* pDialog = new CFailureListDlg(strTitle, lines, nTotal, pParent);
    // The dialog deletes itself when closed; the returned pointer must not be used after that.
    pDialog->setAttribute(Qt::WA_DeleteOnClose);
    pDialog->setModal(false);
    pDialog->show();
    pDialog->raise();
    pDialog->activateWindow();
    return pDialog;
}

// Keeps the order of the results; no failures give an empty list, for which ShowFailureList opens
// nothing.
QList<FailureLine> FailureLines(const SoundResults& results) {
    QList<FailureLine> lines;
    lines.reserve(results.failures.size());
    for (const SoundFailure& failure : results.failures)
        lines.append({QDir::toNativeSeparators(failure.strSound), failure.strReason});
    return lines;
}
