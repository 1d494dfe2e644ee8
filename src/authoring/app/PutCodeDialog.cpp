#include "authoring/app/PutCodeDialog.h"

#include "authoring/app/PutCodeControl.h"
#include "shared/LanguageCatalogue.h"
#include "shared/LexmoraText.h"
#include "shared/ui/ControlId.h"
#include "shared/ui/DigitsValidator.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>

namespace {

// 119 x 80 dialog units.
constexpr int kWidth = 179;
constexpr int kHeight = 130;

// The window is too narrow for the overwrite text on one line, and a plain check box cannot
// wrap; this one draws its text word-wrapped beside the indicator and keeps text() unchanged.
class CWrappingCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int nWidth) const override {
        const int nTextWidth = std::max(1, nWidth - TextIndent());
        const QRect bounds = fontMetrics().boundingRect(
            QRect(0, 0, nTextWidth, 10000), Qt::TextWordWrap | Qt::TextShowMnemonic, text());
        return std::max(IndicatorSize().height(), bounds.height());
    }
    QSize minimumSizeHint() const override {
        const int nWidth = TextIndent() + fontMetrics().averageCharWidth() * 10;
        return {nWidth, heightForWidth(nWidth)};
    }
    QSize sizeHint() const override {
        const int nWidth = TextIndent() + fontMetrics().horizontalAdvance(text());
        return {nWidth, heightForWidth(nWidth)};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        // The style draws the indicator (and its focus frame); the text is drawn here, wrapped.
        option.text.clear();
        painter.drawControl(QStyle::CE_CheckBox, option);
        const QRect textRect(TextIndent(), 0, width() - TextIndent(), height());
        painter.drawItemText(
            textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic,
            palette(), isEnabled(), text(), QPalette::WindowText);
    }
    // The whole box is clickable, also the wrapped lines the style does not know of.
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

private:
    QSize IndicatorSize() const {
        return {style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this),
                style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this)};
    }
    int TextIndent() const {
        return IndicatorSize().width() +
               style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, this);
    }
};

} // namespace

CPutCodeDialog::CPutCodeDialog(QWidget* pParent) : QDialog(pParent) {
    setFixedSize(kWidth, kHeight);

    m_pOidLabel = new QLabel(this);
    SetControlId(m_pOidLabel, PutCodeControl::OidLabel);
    m_pOid = new QLineEdit(this);
    SetControlId(m_pOid, PutCodeControl::Oid);
    m_pOid->setMaxLength(5);
    m_pOid->setValidator(new CDigitsValidator(5, m_pOid));
    m_pOidLabel->setBuddy(m_pOid);

    m_pOverwrite = new CWrappingCheckBox(this);
    SetControlId(m_pOverwrite, PutCodeControl::Overwrite);

    // Siblings of one parent: Qt makes the two radio buttons exclusive by itself.
    m_pGroupA = new QRadioButton(this);
    SetControlId(m_pGroupA, PutCodeControl::GroupA);
    m_pGroupB = new QRadioButton(this);
    SetControlId(m_pGroupB, PutCodeControl::GroupB);

    m_pReason = new QLabel(this);
    SetControlId(m_pReason, PutCodeControl::Reason);
    m_pReason->setWordWrap(true);
    m_pReason->setStyleSheet(QStringLiteral("QLabel { color: #b00000; }"));
    m_pReason->hide();

    m_pOK = new QPushButton(this);
    SetControlId(m_pOK, PutCodeControl::OK);
    m_pOK->setDefault(true);
    m_pCancel = new QPushButton(this);
    SetControlId(m_pCancel, PutCodeControl::Cancel);
    // The style's minimum button width leaves no room between two buttons in this narrow window.
    for (QPushButton* pButton : {m_pOK, m_pCancel}) {
        pButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        pButton->setMinimumWidth(60);
    }
    connect(m_pOK, &QPushButton::clicked, this, &CPutCodeDialog::OnOK);
    connect(m_pCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* pLayout = new QGridLayout(this);
    pLayout->setContentsMargins(8, 6, 8, 6);
    pLayout->setHorizontalSpacing(6);
    pLayout->setVerticalSpacing(3);
    pLayout->addWidget(m_pOidLabel, 0, 0);
    pLayout->addWidget(m_pOid, 0, 1);
    pLayout->addWidget(m_pOverwrite, 1, 0, 1, 2);
    auto* pGroups = new QHBoxLayout;
    pGroups->addWidget(m_pGroupA);
    pGroups->addWidget(m_pGroupB);
    pGroups->addStretch(1);
    pLayout->addLayout(pGroups, 2, 0, 1, 2);
    pLayout->setRowStretch(3, 1);
    pLayout->addWidget(m_pReason, 4, 0, 1, 2);
    auto* pButtons = new QHBoxLayout;
    pButtons->setSpacing(6);
    pButtons->addWidget(m_pOK);
    pButtons->addWidget(m_pCancel);
    pLayout->addLayout(pButtons, 5, 0, 1, 2);
    pLayout->setColumnStretch(1, 1);
}

void CPutCodeDialog::showEvent(QShowEvent* pEvent) {
    // A show of the window's own (not a restore by the window manager) starts a new question.
    if (!pEvent->spontaneous()) {
        setWindowTitle(GetLanguageText(QStringLiteral("PutCode"), QStringLiteral("Title"),
                                       QStringLiteral("Enter OID")));
        m_pOidLabel->setText(GetLanguageText(QStringLiteral("PutCode"), QStringLiteral("Button[0]"),
                                             QStringLiteral("OID:")));
        m_pOverwrite->setText(GetLanguageText(QStringLiteral("PutCode"),
                                              QStringLiteral("Button[1]"),
                                              QStringLiteral("OID already exists, overwrite it!")));
        m_pGroupA->setText(LexmoraText("Button[48]", "GroupA"));
        m_pGroupB->setText(LexmoraText("Button[49]", "GroupB"));
        m_pOK->setText(GetLanguageText(QStringLiteral("Global"), QStringLiteral("Button[0]"),
                                       QStringLiteral("&OK")));
        m_pCancel->setText(GetLanguageText(QStringLiteral("Global"), QStringLiteral("Button[1]"),
                                           QStringLiteral("&Cancel")));

        m_pOid->setText(m_strOid);
        m_pOverwrite->setChecked(m_bOverwrite);
        (m_nGroup != 0 ? m_pGroupB : m_pGroupA)->setChecked(true);
        m_pOid->setFocus();
        m_pOid->selectAll();
        // The reason takes room of its own below the usual window, which keeps its size.
        m_pReason->setText(m_strReason);
        m_pReason->setVisible(!m_strReason.isEmpty());
        const QMargins margins = layout()->contentsMargins();
        const int nReasonHeight =
            m_strReason.isEmpty()
                ? 0
                : m_pReason->heightForWidth(kWidth - margins.left() - margins.right()) +
                      static_cast<QGridLayout*>(layout())->verticalSpacing();
        setFixedSize(kWidth, kHeight + nReasonHeight);
        // The texts changed after the layout was first computed.
        layout()->invalidate();
    }
    QDialog::showEvent(pEvent);
}

void CPutCodeDialog::OnOK() {
    m_nGroup = m_pGroupB->isChecked() ? 1 : 0;
    m_strOid = m_pOid->text();
    m_bOverwrite = m_pOverwrite->isChecked();
    accept();
}
