#pragma once

#include "authoring/project/SoundResults.h"

#include <QDialog>
#include <QList>
#include <QString>

class QLabel;
class QTableWidget;
class QTimer;

// One failure of a batch: the file as the user knows it, and why it failed.
struct FailureLine {
    QString strFile;
    QString strReason;
};

// The failures of a batch, one row each (file, reason), under a line saying how many of how many
// failed; Copy puts them on the clipboard as text. It stays over the main window, which goes on
// working, until the user closes it; every batch opens a window of its own.
class CFailureListDlg : public QDialog {
    Q_OBJECT
public:
    CFailureListDlg(const QString& strTitle, const QList<FailureLine>& lines, int nTotal,
                    QWidget* pParent = nullptr);

    QTableWidget* List() const { return m_pList; }
    // The list as Copy puts it on the clipboard: "file<TAB>reason", one line a failure.
    QString ListText() const;
    void OnCopy();

private:
    QList<FailureLine> m_lines;
    QTableWidget* m_pList = nullptr;
    QTimer* m_pRowHeights = nullptr;
};

// Opens the list of a batch's failures over pParent (modeless; it stays until closed). nTotal:
// how many the batch had. Nothing opens for a batch without failures (nullptr).
CFailureListDlg* ShowFailureList(QWidget* pParent, const QString& strTitle,
                                 const QList<FailureLine>& lines, int nTotal);
// The lines of a batch's failures (file name shown as the user knows it, reason)
QList<FailureLine> FailureLines(const SoundResults& results);
