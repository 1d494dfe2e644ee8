#include "shared/ui/GroupBoxFrameStyle.h"

#include "shared/ui/AppSupport.h"

#include <QApplication>
#include <QGroupBox>
#include <QStyleOption>
#include <qdrawutil.h>

namespace {

// Where Fusion keeps its frame image, and the distance it leaves above the frame.
const char kFrameImage[] = ":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png";
constexpr int kGroupBoxTopMargin = 3;

} // namespace

CGroupBoxFrameStyle::CGroupBoxFrameStyle(QStyle* pBase)
    : QProxyStyle(pBase), m_frame(ReadBuiltInPng(QString::fromLatin1(kFrameImage))) {}

void CGroupBoxFrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* pOption,
                                        QPainter* pPainter, const QWidget* pWidget) const {
    if (element != PE_FrameGroupBox || m_frame.isNull()) {
        QProxyStyle::drawPrimitive(element, pOption, pPainter, pWidget);
        return;
    }
    // As Fusion places it: a box without a title and without a check box draws its frame almost at
    // its top; any other leaves room for the title line.
    int nTopMargin = kGroupBoxTopMargin;
    const auto* pGroup = qobject_cast<const QGroupBox*>(pWidget);
    if (!pGroup || pGroup->isCheckable() || !pGroup->title().isEmpty())
        nTopMargin += qMax(baseStyle()->pixelMetric(PM_ExclusiveIndicatorHeight),
                           pOption->fontMetrics.height());
    qDrawBorderPixmap(pPainter, pOption->rect.adjusted(0, nTopMargin, 0, 0), QMargins(6, 6, 6, 6),
                      m_frame);
}

void InstallGroupBoxFrameStyle() {
    QStyle* pStyle = QApplication::style();
    if (!pStyle || pStyle->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
        return;
    QApplication::setStyle(new CGroupBoxFrameStyle(pStyle));
}
