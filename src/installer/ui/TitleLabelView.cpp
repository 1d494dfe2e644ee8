#include "installer/ui/TitleLabelView.h"

#include "installer/TitleLabelPicture.h"

#include <QPainter>

CTitleLabelView::CTitleLabelView(QWidget* pParent) : QWidget(pParent) {}

void CTitleLabelView::SetPicture(const QImage& picture) {
    m_picture = picture;
    update();
}

void CTitleLabelView::SetNumber(const QString& strNumber) {
    if (strNumber == m_strNumber)
        return;
    m_strNumber = strNumber;
    update();
}

QImage CTitleLabelView::Rendered() const {
    return CTitleLabelPicture::WithNumber(m_picture, m_strNumber);
}

void CTitleLabelView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A picture of another size is stretched to the label's place, as the built-in one would be.
    painter.drawImage(rect(), Rendered());
}
