/*
 * Previews a table of sounds and lets it through only when it has no problems. Reload does the
 * work: it reads the table, checks it against the two group folders, fills the preview and the
 * summary, and sets the state of the Import button. The constructor runs it once, and a change of
 * the replace option runs it again. Items and IsReady answer from the table that the latest Reload
 * left in m_table, so what is imported is what was shown.
 */
#include "authoring/app/ImportTableDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

// The first Reload runs in here with the default options. A caller that then changes m_bReplace,
// m_bNormalize or m_legacyEncoding must call Reload for the window to follow.
CImportTableDlg::CImportTableDlg(const QString& strTable, const QString& strVoice,
                                 const QString& strGroupA, const QString& strGroupB,
                                 QWidget* pParent)
    : QDialog(pParent), m_strTable(strTable), m_strVoice(strVoice), m_strGroupA(strGroupA),
      m_strGroupB(strGroupB) {
    setObjectName(QStringLiteral("ImportTableDlg"));
    setWindowTitle(tr("Import Table - %1").arg(QFileInfo(strTable).fileName()));
    m_pPreview = new QTableWidget(0, 6);
    m_pPreview->setObjectName(QStringLiteral("Preview"));
    m_pPreview->setHorizontalHeaderLabels(
        {tr("Row"), tr("OID"), tr("Group"), tr("File or text"), tr("Voice"), tr("Problems")});
    m_pPreview->verticalHeader()->hide();
    m_pPreview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pPreview->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pPreview->setWordWrap(false);
    m_pPreview->horizontalHeader()->setStretchLastSection(true);
    m_pSummary = new QLabel;
    m_pSummary->setObjectName(QStringLiteral("Summary"));
    m_pSummary->setWordWrap(true);
    m_pReplace = new QCheckBox(tr("Replace sounds that exist already"));
    m_pReplace->setObjectName(QStringLiteral("Replace"));
    m_pNormalize = new QCheckBox(tr("Adjust the volume"));
    m_pNormalize->setObjectName(QStringLiteral("Normalize"));
    // The option decides what CheckTargets is told about sounds that exist, so the whole table is
    // checked again. The member is set first because Reload copies it back into the box.
    connect(m_pReplace, &QCheckBox::toggled, this, [this](bool bChecked) {
        m_bReplace = bChecked;
        Reload();
    });
    // The volume option plays no part in checking the rows, so storing it is enough.
    connect(m_pNormalize, &QCheckBox::toggled, this,
            [this](bool bChecked) { m_bNormalize = bChecked; });

    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    m_pImport = pButtons->button(QDialogButtonBox::Ok);
    m_pImport->setText(tr("Import"));
    m_pImport->setObjectName(QStringLiteral("Import"));
    // Asks IsReady again, so accepting does not rest on the button's state alone.
    connect(pButtons, &QDialogButtonBox::accepted, this, [this] {
        if (IsReady())
            accept();
    });
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The widgets above were made without a parent; adding them to this layout gives them to the
    // dialog, which then deletes them.
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pPreview);
    pLayout->addWidget(m_pSummary);
    pLayout->addWidget(m_pReplace);
    pLayout->addWidget(m_pNormalize);
    pLayout->addWidget(pButtons);
    resize(760, 460);
    // Has to come last, since Reload uses the preview, the summary, both boxes and the Import
    // button.
    Reload();
}

void CImportTableDlg::Reload() {
    // If a caller has changed m_bReplace, this emits toggled and a complete inner Reload runs
    // first. There setChecked finds nothing to change and emits nothing, which ends the recursion.
    m_pReplace->setChecked(m_bReplace);
    m_pNormalize->setChecked(m_bNormalize);
    m_loaded = m_table.Load(m_strTable, m_strVoice, TableEncoding::Detect, m_legacyEncoding);
    if (m_loaded)
        m_table.CheckTargets(m_strGroupA, m_strGroupB, m_bReplace);
    // A failed load shows an empty preview. The conditional yields a temporary list, which the
    // const reference keeps alive until the method ends.
    const QList<SoundTableRow>& rows = m_loaded ? m_table.Rows() : QList<SoundTableRow>();
    m_pPreview->setRowCount(static_cast<int>(rows.size()));
    // Files beside or below the table are shown relative to it: for /work/list.csv, /work/a/1.mp3
    // appears as a/1.mp3. Other paths appear in full.
    const QString strFolder = QFileInfo(m_strTable).absolutePath() + u'/';
    for (int i = 0; i < rows.size(); ++i) {
        const SoundTableRow& row = rows[i];
        QString strSource = row.strText;
        if (strSource.isEmpty())
            strSource =
                row.strFile.startsWith(strFolder) ? row.strFile.mid(strFolder.size()) : row.strFile;
        // One line a row: a text's line breaks show as blanks.
        strSource.replace(u'\n', u' ');
        // The OID and group as the table gives them: a wrong one shows as it is written.
        const QString cells[] = {QString::number(row.nRow),
                                 row.strOidText,
                                 row.strGroupText,
                                 strSource,
                                 row.strText.isEmpty() ? QString() : row.strVoice,
                                 row.problems.join(QStringLiteral("; "))};
        // The count must match the cells array, the header labels and the column count set in the
        // constructor.
        for (int nColumn = 0; nColumn < 6; ++nColumn) {
            auto* pItem = new QTableWidgetItem(cells[nColumn]);
            if (!row.problems.isEmpty())
                pItem->setForeground(Qt::red);
            // The preview takes ownership of the item and deletes the one it replaces.
            m_pPreview->setItem(i, nColumn, pItem);
        }
    }
    m_pPreview->resizeColumnsToContents();
    QString strSummary;
    if (!m_loaded)
        strSummary = m_loaded.strError;
    else if (m_table.BadRowCount() > 0)
        strSummary =
            tr("%1 of %2 rows have problems: nothing is imported until they are corrected.")
                .arg(m_table.BadRowCount())
                .arg(m_table.RowCount());
    else
        strSummary = tr("%1 rows are ready to import.").arg(m_table.RowCount());
    // The encoding shows, so that a table read with the wrong one is recognised as such.
    if (!m_table.ReadAs().isEmpty())
        strSummary = tr("Read as %1.").arg(m_table.ReadAs()) + u' ' + strSummary;
    m_pSummary->setText(strSummary);
    m_pImport->setEnabled(IsReady());
}

// Does not check IsReady itself; the caller should ask for the items only after the dialog was
// accepted. The folders are those given to CheckTargets.
QList<ImportItem> CImportTableDlg::Items() const {
    return m_table.Items(m_strGroupA, m_strGroupB);
}

// Looks at the problem list and not at BadRowCount, so a single entry there blocks the import.
bool CImportTableDlg::IsReady() const {
    return m_loaded && m_table.Problems().isEmpty();
}
