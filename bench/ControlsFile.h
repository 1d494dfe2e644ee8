#pragma once

// A window's controls as a file of tab-separated lines, one per control: what bare-window needs
// to build the same controls without the program behind them (class, parent, place, font,
// enabled state and what each shows). Only the classes a dialog of this project uses are kept;
// what a control makes for itself (a list's header and viewport, a box's popup) is left to it.
//
//   id  parent  class  x  y  width  height  family  points  pixels  bold  enabled  content
//
// The first line is the window itself (id 0, its size).
// The content's fields are separated by \x1f, a list's items by \x1e and a column's parts by \x1d.

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTextStream>
#include <QToolButton>
#include <QWidget>

namespace ControlsFile {

inline const char kFieldSeparator = '\x1f';
inline const char kItemSeparator = '\x1e';
inline const char kPartSeparator = '\x1d';

// The nearest Qt class of the control (a class of this project counts as the Qt class it is).
inline QString QtClassOf(const QWidget* pControl) {
    const QMetaObject* pMeta = pControl->metaObject();
    while (pMeta && !QByteArray(pMeta->className()).startsWith('Q'))
        pMeta = pMeta->superClass();
    return pMeta ? QString::fromLatin1(pMeta->className()) : QString();
}

inline QString ContentOf(QWidget* pControl) {
    const QChar field(kFieldSeparator);
    const QChar item(kItemSeparator);
    const QChar part(kPartSeparator);
    if (auto* pLabel = qobject_cast<QLabel*>(pControl))
        return pLabel->text() + field + QString::number(pLabel->textFormat()) + field +
               QString::number(int(pLabel->alignment()));
    if (auto* pTool = qobject_cast<QToolButton*>(pControl))
        return pTool->text() + field + QString::number(int(pTool->arrowType()));
    if (auto* pButton = qobject_cast<QAbstractButton*>(pControl))
        return pButton->text() + field + QString::number(pButton->isChecked());
    if (auto* pEdit = qobject_cast<QLineEdit*>(pControl))
        return pEdit->text() + field + QString::number(pEdit->isReadOnly()) + field +
               QString::number(int(pEdit->alignment()));
    if (auto* pBox = qobject_cast<QComboBox*>(pControl)) {
        QStringList items;
        for (int i = 0; i < pBox->count(); ++i)
            items << pBox->itemText(i);
        return items.join(item) + field + QString::number(pBox->currentIndex());
    }
    if (auto* pGroup = qobject_cast<QGroupBox*>(pControl))
        return pGroup->title();
    if (auto* pView = qobject_cast<QTableView*>(pControl)) {
        const QAbstractItemModel* pModel = pView->model();
        QStringList cells{QString::number(pModel->rowCount()),
                          QString::number(pModel->columnCount())};
        for (int c = 0; c < pModel->columnCount(); ++c)
            cells << pModel->headerData(c, Qt::Horizontal).toString() + part +
                         QString::number(pView->columnWidth(c)) + part +
                         QString::number(pView->isColumnHidden(c));
        for (int r = 0; r < pModel->rowCount(); ++r) {
            for (int c = 0; c < pModel->columnCount(); ++c)
                cells << pModel->index(r, c).data().toString();
        }
        return cells.join(item);
    }
    return {};
}

// Writes the visible controls of pWindow to strFile; false when it cannot be written.
inline bool Write(QWidget* pWindow, const QString& strFile) {
    QFile file(strFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream out(&file);
    out << 0 << '\t' << -1 << '\t' << QtClassOf(pWindow) << "\t0\t0\t" << pWindow->width() << '\t'
        << pWindow->height() << "\t\t0\t0\t0\t1\t\n";
    QHash<const QWidget*, int> ids{{pWindow, 0}};
    const QList<QWidget*> controls = pWindow->findChildren<QWidget*>();
    for (QWidget* pControl : controls)
        ids.insert(pControl, static_cast<int>(ids.size()));
    for (QWidget* pControl : controls) {
        if (pControl->isWindow() || !pControl->isVisibleTo(pWindow))
            continue;
        QString strContent = ContentOf(pControl);
        strContent.replace(u'\t', u' ').replace(u'\n', u' ');
        const QFont font = pControl->font();
        out << ids.value(pControl) << '\t' << ids.value(pControl->parentWidget(), -1) << '\t'
            << QtClassOf(pControl) << '\t' << pControl->x() << '\t' << pControl->y() << '\t'
            << pControl->width() << '\t' << pControl->height() << '\t' << font.family() << '\t'
            << font.pointSize() << '\t' << font.pixelSize() << '\t' << int(font.bold()) << '\t'
            << int(pControl->isEnabled()) << '\t' << strContent << '\n';
    }
    return out.status() == QTextStream::Ok && file.flush();
}

} // namespace ControlsFile
