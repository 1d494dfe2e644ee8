#pragma once

#include "authoring/install/PenInstaller.h"
#include "authoring/project/SoundTools.h"

#include <memory>

class CProgressDlg;
class QWidget;

// Shows the progress of a build, an install or a sound operation in a progress window that opens
// with the first text or step, so that a question asked before (replace the book?) comes without
// it. The window closes with the view.
class CProgressView : public IInstallView, public ISoundProgress {
public:
    explicit CProgressView(QWidget* pParent);
    ~CProgressView() override;

    void SetRange(int nMax) override;
    void StepIt() override;
    void SetDetailText(const QString& strText) override;
    void PumpMessages() override;
    void SetHeading(const QString& strText) override;
    void SetPosition(int nPosition) override;
    void CopyProgress(std::int64_t nTotal, std::int64_t nCopied) override;
    bool ConfirmReplace(const QString& strQuestion) override;

    bool IsOpen() const { return m_pDialog != nullptr; }
    // For an operation that can stop between its steps: the window gets a Cancel button, and
    // Cancelled() says whether it was pressed.
    void OfferCancel();
    bool Cancelled() const;
    void Close();

private:
    CProgressDlg* Dialog();

    QWidget* m_pParent;
    std::unique_ptr<CProgressDlg> m_pDialog;
};
