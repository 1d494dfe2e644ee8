/*
 * Shows a menu sign drawn by an icon engine and pops the menu up below the button. Both ways of
 * getting the icon, painting directly or through a pixmap, end in paint(), so the sign looks the
 * same.
 */
#include "shared/ui/SystemMenuButton.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QMenu>
#include <QPainter>
#include <QPalette>

namespace {

// Three bars, a sixteenth of the size apart from the edges and from each other, at any size.
class CMenuBarsIconEngine : public QIconEngine {
public:
    void paint(QPainter* pPainter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        // Read at each painting, so a changed application palette shows at the next one.
        const QPalette palette = QGuiApplication::palette();
        const QColor colour = palette.color(
            mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active, QPalette::ButtonText);
        const qreal dUnit = qMin(rect.width(), rect.height()) / 16.0;
        const QPointF origin = QRectF(rect).center() - QPointF(8 * dUnit, 8 * dUnit);
        // The bars start 3, 7 and 11 units down. In a square of 32 a unit is 2, so the first
        // covers x 4 to 28 and y 6 to 10.
        for (int i = 0; i < 3; ++i)
            pPainter->fillRect(
                QRectF(origin + QPointF(2 * dUnit, (3 + 4 * i) * dUnit), QSizeF(12, 2) * dUnit),
                colour);
    }
    // The base class would paint on a pixmap that it leaves unfilled.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }
    QIconEngine* clone() const override { return new CMenuBarsIconEngine; }
};

} // namespace

CSystemMenuButton::CSystemMenuButton(QMenu* pMenu, QWidget* pParent)
    : QToolButton(pParent), m_pMenu(pMenu) {
    setObjectName(QStringLiteral("systemMenuButton"));
    setText(QStringLiteral("\u2630"));
    // QIcon takes ownership of the engine.
    setIcon(QIcon(new CMenuBarsIconEngine));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setAutoRaise(true);
    connect(this, &QToolButton::clicked, this,
            [this] { m_pMenu->popup(mapToGlobal(QPoint(0, height()))); });
}
