#pragma once

#include <QDialog>

class QCloseEvent;
class QKeyEvent;
class QLabel;
class QProgressBar;
class QPushButton;

// The modeless window that shows the progress of a long operation: a heading (1055), a bar (1056)
// and a detail text of up to three lines (1057). It has no close button and ignores Escape, so
// the operation cannot be cut short from it, unless the caller offers a Cancel button (an
// operation that stops cleanly between its sounds); the caller sets the title and closes it.
class CProgressDlg : public QDialog {
    Q_OBJECT

public:
    explicit CProgressDlg(QWidget* pParent = nullptr);

    // Each shows its text at once, before the caller's next step runs.
    void SetHeading(const QString& strText);
    void SetDetail(const QString& strText);
    // Places the window over the middle of pParent's window (of the screen when there is none).
    void CenterOver(QWidget* pParent);
    // Shows a Cancel button; once pressed (or Escape), Cancelled() is true and the button off.
    void OfferCancel();
    bool Cancelled() const { return m_bCancelled; }

    QProgressBar* m_progress = nullptr;

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;
    void closeEvent(QCloseEvent* pEvent) override;

private:
    QLabel* m_pHeading = nullptr;
    QLabel* m_pDetail = nullptr;
    QPushButton* m_pCancel = nullptr;
    bool m_bCancelled = false;
};
