/*
 * Widens a combo box's popup to its longest name and copies the names into tool tips.
 * ShowWholeNames connects once to the model the box has at that moment, and from then on changes
 * to rows or names run FitNames over the whole list again.
 */
#include "authoring/app/DeviceNameBox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace {

void FitNames(QComboBox* pBox) {
    QAbstractItemView* pView = pBox->view();
    int nWidest = 0;
    for (int i = 0; i < pBox->count(); ++i) {
        const QString strName = pBox->itemText(i);
        // Written only when it differs, so a rerun over unchanged names sends no dataChanged.
        if (pBox->itemData(i, Qt::ToolTipRole).toString() != strName)
            pBox->setItemData(i, strName, Qt::ToolTipRole);
        const QModelIndex index =
            pBox->model()->index(i, pBox->modelColumn(), pBox->rootModelIndex());
        nWidest = std::max({nWidest, pView->sizeHintForIndex(index).width(),
                            pView->fontMetrics().horizontalAdvance(strName)});
    }
    // The popup's own frame, and its scroll bar once it scrolls.
    int nWidth = nWidest + 2 * pView->frameWidth();
    // With room for 10 items, an 11th makes the popup scroll and adds the bar's width; 10 do not.
    if (pBox->count() > pBox->maxVisibleItems())
        nWidth += pView->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                              pView->verticalScrollBar());
    if (const QScreen* pScreen = pBox->screen())
        nWidth = std::min(nWidth, pScreen->availableGeometry().width());
    pView->setMinimumWidth(std::max(nWidth, 0));
}

} // namespace

void ShowWholeNames(QComboBox* pBox) {
    QAbstractItemModel* pModel = pBox->model();
    QObject::connect(pModel, &QAbstractItemModel::rowsInserted, pBox, [pBox] { FitNames(pBox); });
    QObject::connect(pModel, &QAbstractItemModel::rowsRemoved, pBox, [pBox] { FitNames(pBox); });
    QObject::connect(pModel, &QAbstractItemModel::modelReset, pBox, [pBox] { FitNames(pBox); });
    // The tool tips set here change the items too: only a change of a name counts.
    QObject::connect(pModel, &QAbstractItemModel::dataChanged, pBox,
                     [pBox](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
                         // In Qt an empty role list means that anything may have changed, so it
                         // counts as a change of name.
                         if (roles.isEmpty() || roles.contains(Qt::DisplayRole) ||
                             roles.contains(Qt::EditRole))
                             FitNames(pBox);
                     });
    auto showCurrent = [pBox] { pBox->setToolTip(pBox->currentText()); };
    QObject::connect(pBox, &QComboBox::currentTextChanged, pBox, showCurrent);
    // The connections report later changes only; items and a current text already there are
    // handled here.
    FitNames(pBox);
    showCurrent();
}
