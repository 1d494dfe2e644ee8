#include "authoring/app/ProgressDlg.h"

#include "authoring/app/ProgressControl.h"
#include "shared/ui/ControlId.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// 214 x 84 dialog units.
constexpr int kWidth = 321;
constexpr int kHeight = 137;

} // namespace

CProgressDlg::CProgressDlg(QWidget* pParent)
    : QDialog(pParent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setModal(false);
    setFixedSize(kWidth, kHeight);

    m_pHeading = new QLabel(this);
    SetControlId(m_pHeading, ProgressControl::Heading);
    m_pHeading->setWordWrap(false);
    m_pHeading->setTextFormat(Qt::PlainText);

    m_progress = new QProgressBar(this);
    SetControlId(m_progress, ProgressControl::Bar);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);

    m_pDetail = new QLabel(this);
    SetControlId(m_pDetail, ProgressControl::Detail);
    m_pDetail->setWordWrap(true);
    m_pDetail->setTextFormat(Qt::PlainText);
    m_pDetail->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // At least three lines, and the rest of the window: a line holding Chinese characters is
    // taller than one of the window font, and the detail must not push the bar around.
    m_pDetail->setMinimumHeight(m_pDetail->fontMetrics().lineSpacing() * 3);
    m_pDetail->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(11, 10, 11, 10);
    pLayout->setSpacing(6);
    pLayout->addWidget(m_pHeading);
    pLayout->addWidget(m_progress);
    pLayout->addWidget(m_pDetail, 1);
}

void CProgressDlg::OfferCancel() {
    if (m_pCancel)
        return;
    m_pCancel = new QPushButton(tr("Cancel"), this);
    m_pCancel->setObjectName(QStringLiteral("CancelProgress"));
    static_cast<QVBoxLayout*>(layout())->addWidget(m_pCancel, 0, Qt::AlignRight);
    setFixedSize(kWidth, kHeight + m_pCancel->sizeHint().height() + 6);
    connect(m_pCancel, &QPushButton::clicked, this, [this] {
        m_bCancelled = true;
        m_pCancel->setEnabled(false);
        SetDetail(tr("Stopping after the sound under way..."));
    });
    m_pCancel->show();
}

void CProgressDlg::SetHeading(const QString& strText) {
    m_pHeading->setText(strText);
    m_pHeading->repaint();
}

void CProgressDlg::SetDetail(const QString& strText) {
    m_pDetail->setText(strText);
    m_pDetail->repaint();
}

void CProgressDlg::CenterOver(QWidget* pParent) {
    QRect area;
    QScreen* pScreen = nullptr;
    if (pParent && pParent->window()->isVisible()) {
        area = pParent->window()->frameGeometry();
        pScreen = pParent->window()->screen();
    } else {
        pScreen = pParent ? pParent->window()->screen() : QGuiApplication::primaryScreen();
        if (pScreen)
            area = pScreen->availableGeometry();
    }
    if (area.isNull())
        return;
    QRect frame = frameGeometry();
    frame.moveCenter(area.center());
    // Keep the caption bar on the screen, even when the parent hangs off its edge.
    if (pScreen) {
        const QRect screen = pScreen->availableGeometry();
        frame.moveLeft(
            std::max(screen.left(), std::min(frame.left(), screen.right() - frame.width() + 1)));
        frame.moveTop(
            std::max(screen.top(), std::min(frame.top(), screen.bottom() - frame.height() + 1)));
    }
    move(frame.topLeft());
}

void CProgressDlg::keyPressEvent(QKeyEvent* pEvent) {
    // Escape would reject the window in the middle of the operation.
    if (pEvent->key() == Qt::Key_Escape) {
        if (m_pCancel && m_pCancel->isEnabled())
            m_pCancel->click();
        pEvent->accept();
        return;
    }
    QDialog::keyPressEvent(pEvent);
}

void CProgressDlg::closeEvent(QCloseEvent* pEvent) {
    // A close asked for by the user (the window manager) is refused like Escape; the caller's own
    // close() still works.
    if (pEvent->spontaneous()) {
        pEvent->ignore();
        return;
    }
    QDialog::closeEvent(pEvent);
}
