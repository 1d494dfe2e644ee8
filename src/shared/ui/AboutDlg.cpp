/*
 * Builds a fixed-size dialog from texts the caller supplies: icon and version line on top, a
 * separator, then the OK button, which closes it as accepted. The child widgets belong to the
 * dialog and are deleted with it.
 */
#include "shared/ui/AboutDlg.h"

#include "shared/ui/ControlId.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace {

// 215 x 93 dialog units.
constexpr int kWidth = 323;
// The pixels fit a base unit of 6 x 13: 215 * 6 / 4 = 322.5 and 93 * 13 / 8 = 151.1, rounded.
constexpr int kHeight = 151;

} // namespace

CAboutDlg::CAboutDlg(const AboutTexts& texts, QWidget* pParent) : QDialog(pParent) {
    setFixedSize(kWidth, kHeight);
    setWindowTitle(texts.strCaption);

    m_pIcon = new QLabel(this);
    QIcon icon = QApplication::windowIcon();
    if (icon.isNull()) // a build without the program's icon still shows an icon here
        icon = style()->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, this);
    const int nIconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    // The pixel ratio yields a sharp picture on scaled screens, while the label's size stays in
    // logical pixels.
    m_pIcon->setPixmap(icon.pixmap(QSize(nIconSize, nIconSize), devicePixelRatio()));
    m_pIcon->setFixedSize(nIconSize, nIconSize);

    m_pVersion = new QLabel(texts.strProgramLine, this);
    SetControlId(m_pVersion, 1024);
    // Plain text keeps a "<" in the program line from being read as markup.
    m_pVersion->setTextFormat(Qt::PlainText);
    m_pVersion->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* pLine = new QFrame(this);
    pLine->setFrameShape(QFrame::HLine);
    pLine->setFrameShadow(QFrame::Sunken);

    m_pOK = new QPushButton(texts.strOk, this);
    SetControlId(m_pOK, 1);
    // Enter presses OK through this.
    m_pOK->setDefault(true);
    connect(m_pOK, &QPushButton::clicked, this, &QDialog::accept);

    auto* pLayout = new QGridLayout(this);
    pLayout->setContentsMargins(16, 16, 11, 11);
    pLayout->setHorizontalSpacing(16);
    pLayout->addWidget(m_pIcon, 0, 0, Qt::AlignTop);
    pLayout->addWidget(m_pVersion, 0, 1, Qt::AlignLeft | Qt::AlignVCenter);
    // The empty row 1 takes the spare height, which keeps the line and button at the bottom.
    pLayout->setRowStretch(1, 1);
    pLayout->addWidget(pLine, 2, 0, 1, 2);
    auto* pButtons = new QHBoxLayout;
    pButtons->addStretch(1);
    pButtons->addWidget(m_pOK);
    pLayout->addLayout(pButtons, 3, 0, 1, 2);
    pLayout->setColumnStretch(1, 1);
}
