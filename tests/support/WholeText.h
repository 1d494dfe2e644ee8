#pragma once

// Whether a window's label lets the user read all of its text.

#include <QLabel>

#include <algorithm>

// The whole text fits its place (wrapped onto more lines where the label wraps), or else the
// label offers it whole as its tool tip.
inline bool ShowsWholeText(const QLabel* pLabel) {
    if (pLabel->text().isEmpty() || pLabel->toolTip() == pLabel->text())
        return true;
    const int nMargin = pLabel->margin();
    QRect place = pLabel->contentsRect().adjusted(nMargin, nMargin, -nMargin, -nMargin);
    int nIndent = pLabel->indent();
    if (nIndent < 0 && pLabel->frameWidth() > 0)
        nIndent = pLabel->fontMetrics().horizontalAdvance(u'x') / 2;
    place.setWidth(place.width() - std::max(nIndent, 0));
    const int nFlags =
        static_cast<int>(pLabel->alignment()) | (pLabel->wordWrap() ? Qt::TextWordWrap : 0);
    const QRect needed = pLabel->fontMetrics().boundingRect(place, nFlags, pLabel->text());
    return needed.width() <= place.width() && needed.height() <= place.height();
}
