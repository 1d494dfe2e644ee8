// The floor of start-up for a window: the controls of a window written by open-window --controls
// (the same classes, places, fonts, texts, list rows and enabled states) in a bare dialog, with
// nothing of the program behind them, ended like open-window the moment the list has painted its
// rows (or, without a list, the moment the dialog has painted). Against minimal-window it tells
// what Qt itself takes to show that window on this machine.
//
//   build/bin/bare-window CONTROLS-FILE

#include "ControlsFile.h"
#include "FirstPaint.h"
#include "shared/ui/GroupBoxFrameStyle.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFont>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>

#include <cstdio>

namespace {

QTableView* MakeList(const QStringList& cells, QWidget* pParent) {
    const int nRows = cells.value(0).toInt();
    const int nColumns = cells.value(1).toInt();
    auto* pView = new QTableView(pParent);
    auto* pModel = new QStandardItemModel(nRows, nColumns, pView);
    for (int c = 0; c < nColumns; ++c)
        pModel->setHeaderData(
            c, Qt::Horizontal,
            cells.value(2 + c).section(QChar(ControlsFile::kPartSeparator), 0, 0));
    for (int r = 0; r < nRows; ++r) {
        for (int c = 0; c < nColumns; ++c)
            pModel->setItem(r, c, new QStandardItem(cells.value(2 + nColumns + r * nColumns + c)));
    }
    pView->setModel(pModel);
    pView->verticalHeader()->hide();
    pView->verticalHeader()->setDefaultSectionSize(18);
    pView->setSelectionBehavior(QAbstractItemView::SelectRows);
    pView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int c = 0; c < nColumns; ++c) {
        const QStringList parts = cells.value(2 + c).split(QChar(ControlsFile::kPartSeparator));
        pView->setColumnWidth(c, parts.value(1).toInt());
        pView->setColumnHidden(c, parts.value(2).toInt() != 0);
    }
    return pView;
}

// The control of one line, or null for a class this does not make.
QWidget* MakeControl(const QString& strClass, const QString& strContent, QWidget* pParent) {
    const QStringList fields = strContent.split(QChar(ControlsFile::kFieldSeparator));
    const QString strText = fields.value(0);
    if (strClass == QLatin1String("QLabel")) {
        auto* pLabel = new QLabel(pParent);
        pLabel->setTextFormat(Qt::TextFormat(fields.value(1).toInt()));
        pLabel->setText(strText);
        pLabel->setAlignment(Qt::Alignment(fields.value(2).toInt()));
        return pLabel;
    }
    if (strClass == QLatin1String("QPushButton"))
        return new QPushButton(strText, pParent);
    if (strClass == QLatin1String("QCheckBox") || strClass == QLatin1String("QRadioButton")) {
        QAbstractButton* pButton =
            strClass == QLatin1String("QCheckBox")
                ? static_cast<QAbstractButton*>(new QCheckBox(strText, pParent))
                : new QRadioButton(strText, pParent);
        pButton->setChecked(fields.value(1).toInt() != 0);
        return pButton;
    }
    if (strClass == QLatin1String("QToolButton")) {
        // Arrows as they were; a sign of the program's own drawing is left out.
        auto* pButton = new QToolButton(pParent);
        pButton->setArrowType(Qt::ArrowType(fields.value(1).toInt()));
        return pButton;
    }
    if (strClass == QLatin1String("QLineEdit")) {
        auto* pEdit = new QLineEdit(strText, pParent);
        pEdit->setReadOnly(fields.value(1).toInt() != 0);
        pEdit->setAlignment(Qt::Alignment(fields.value(2).toInt()));
        return pEdit;
    }
    if (strClass == QLatin1String("QComboBox")) {
        auto* pBox = new QComboBox(pParent);
        pBox->addItems(strText.split(QChar(ControlsFile::kItemSeparator), Qt::SkipEmptyParts));
        pBox->setCurrentIndex(fields.value(1).toInt());
        return pBox;
    }
    if (strClass == QLatin1String("QGroupBox"))
        return new QGroupBox(strText, pParent);
    if (strClass == QLatin1String("QTableView"))
        return MakeList(strContent.split(QChar(ControlsFile::kItemSeparator)), pParent);
    if (strClass == QLatin1String("QWidget"))
        return new QWidget(pParent);
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bare-window CONTROLS-FILE\n");
        return 2;
    }
    QTableView* pList = nullptr;
    CFirstPaint firstPaint([&pList](QObject* pWatched) {
        return pList ? pWatched == pList->viewport() : qobject_cast<QDialog*>(pWatched) != nullptr;
    });
    QApplication application(argc, argv);
    application.installEventFilter(&firstPaint);
    // As Lexmora's main does.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(9);
    QApplication::setFont(font);
    InstallGroupBoxFrameStyle();

    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bare-window: cannot read %s\n", argv[1]);
        return 1;
    }
    QDialog window;
    QHash<int, QWidget*> made;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QStringList parts = QString::fromUtf8(line).split(u'\t');
        if (parts.size() < 13)
            continue;
        const int nId = parts[0].toInt();
        if (nId == 0) {
            window.setFixedSize(parts[5].toInt(), parts[6].toInt());
            made.insert(0, &window);
            continue;
        }
        // Controls inside a control that makes its own (a list's header, a box's popup) are its.
        QWidget* pParent = made.value(parts[1].toInt());
        if (!pParent || (pParent != &window && !qobject_cast<QGroupBox*>(pParent) &&
                         ControlsFile::QtClassOf(pParent) != QLatin1String("QWidget")))
            continue;
        QWidget* pControl = MakeControl(parts[2], parts[12], pParent);
        if (!pControl)
            continue;
        pControl->setGeometry(parts[3].toInt(), parts[4].toInt(), parts[5].toInt(),
                              parts[6].toInt());
        const int nPixels = parts[9].toInt();
        if (parts[10].toInt() != 0 || nPixels > 0) {
            QFont controlFont(parts[7]);
            if (nPixels > 0)
                controlFont.setPixelSize(nPixels);
            else
                controlFont.setPointSize(parts[8].toInt());
            controlFont.setBold(parts[10].toInt() != 0);
            pControl->setFont(controlFont);
        }
        pControl->setEnabled(parts[11].toInt() != 0);
        if (auto* pView = qobject_cast<QTableView*>(pControl))
            pList = pView;
        made.insert(nId, pControl);
    }
    window.exec();
    std::fprintf(stderr, "bare-window: the window closed before it painted\n");
    return 1;
}
