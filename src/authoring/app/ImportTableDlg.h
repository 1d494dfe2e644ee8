#pragma once

#include "authoring/project/SoundTable.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;

// Shows a table of sounds before anything is imported: each row with its OID, group, file or
// text, voice and problems, and whether sounds that exist are replaced and the volume adjusted.
// Import is offered only when no row has a problem; the caller then imports Items().
class CImportTableDlg : public QDialog {
    Q_OBJECT

public:
    // strVoice for rows without one; the groups' folders end with "/".
    CImportTableDlg(const QString& strTable, const QString& strVoice, const QString& strGroupA,
                    const QString& strGroupB, QWidget* pParent = nullptr);

    bool m_bReplace = false;
    bool m_bNormalize = false;
    // How text that is not UTF-8 is read: the encoding of the window's language.
    TableEncoding m_legacyEncoding = TableEncoding::Gb18030;

    // Reads the table again and checks it with the members as they stand, then shows it.
    void Reload();
    // What to import, in the table's order.
    QList<ImportItem> Items() const;
    bool IsReady() const; // the table was read and no row has a problem
    const CSoundTable& Table() const { return m_table; }
    QTableWidget* Preview() const { return m_pPreview; }

private:
    QString m_strTable;
    QString m_strVoice;
    QString m_strGroupA;
    QString m_strGroupB;
    CSoundTable m_table;
    Result m_loaded;
    QTableWidget* m_pPreview = nullptr;
    QLabel* m_pSummary = nullptr;
    QCheckBox* m_pReplace = nullptr;
    QCheckBox* m_pNormalize = nullptr;
    QPushButton* m_pImport = nullptr;
};
