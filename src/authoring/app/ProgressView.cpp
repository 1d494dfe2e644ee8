/*
 * Forwards the progress calls of long operations to one window, which Dialog() creates on first
 * need. ConfirmReplace() and Cancelled() bypass Dialog(), so neither opens it. After Close(), the
 * next forwarded call makes a new window with a fresh bar and cancel state.
 */
#include "authoring/app/ProgressView.h"

#include "authoring/app/ProgressDlg.h"
#include "shared/LexmoraText.h"
#include "shared/ui/AppSupport.h"
#include "shared/ui/UserPrompts.h"

#include <QProgressBar>

CProgressView::CProgressView(QWidget* pParent) : m_pParent(pParent) {}

CProgressView::~CProgressView() {
    Close();
}

void CProgressView::SetRange(int nMax) {
    // A range of nothing hides the bar (a single sound has no steps to show).
    Dialog()->m_progress->setVisible(nMax > 0);
    Dialog()->m_progress->setRange(0, nMax);
    Dialog()->m_progress->setValue(0);
}

void CProgressView::StepIt() {
    // After SetRange(3), three steps fill the bar; Qt ignores a fourth, as 4 is out of range.
    Dialog()->m_progress->setValue(Dialog()->m_progress->value() + 1);
}

void CProgressView::SetDetailText(const QString& strText) {
    Dialog()->SetDetail(strText);
}

void CProgressView::PumpMessages() {
    ::PumpMessages();
}

void CProgressView::SetHeading(const QString& strText) {
    Dialog()->SetHeading(strText);
}

void CProgressView::SetPosition(int nPosition) {
    Dialog()->m_progress->setValue(nPosition);
    Dialog()->m_progress->repaint();
}

void CProgressView::CopyProgress(std::int64_t nTotal, std::int64_t nCopied) {
    CopyProgressRoutine(nTotal, nCopied, Dialog()->m_progress);
}

// Any answer other than Yes counts as a refusal.
bool CProgressView::ConfirmReplace(const QString& strQuestion) {
    return Prompts().AskYesNo(m_pParent, strQuestion, LexmoraMessageTitle()) ==
           IUserPrompts::Answer::Yes;
}

void CProgressView::OfferCancel() {
    Dialog()->OfferCancel();
}

bool CProgressView::Cancelled() const {
    // Reads false again once Close() has dropped the window, so ask before closing.
    return m_pDialog && m_pDialog->Cancelled();
}

void CProgressView::Close() {
    if (m_pDialog) {
        m_pDialog->close();
        m_pDialog.reset();
    }
}

CProgressDlg* CProgressView::Dialog() {
    if (!m_pDialog) {
        m_pDialog = std::make_unique<CProgressDlg>(m_pParent);
        m_pDialog->setWindowTitle(LexmoraText("Text[11]", "Progress Prompts"));
        m_pDialog->CenterOver(m_pParent);
        // m_pDialog is already set here, so a call re-entering during the pump finds this window
        // instead of making a second.
        m_pDialog->show();
        ::PumpMessages();
    }
    return m_pDialog.get();
}
