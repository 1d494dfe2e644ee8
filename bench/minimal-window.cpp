// The yardstick of start-up: the least a Qt Widgets program does to show a window (one label),
// with the same Qt and the same font set-up as Lexmora, ended the moment the window has painted.
//
//   build/bin/minimal-window

#include "FirstPaint.h"

#include <QApplication>
#include <QFont>
#include <QLabel>

int main(int argc, char** argv) {
    QLabel* pLabel = nullptr;
    CFirstPaint firstPaint([&pLabel](QObject* pWatched) { return pWatched == pLabel; });
    QApplication application(argc, argv);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(9);
    QApplication::setFont(font);
    QLabel label(QStringLiteral("Hello"));
    pLabel = &label;
    label.installEventFilter(&firstPaint);
    label.show();
    return application.exec();
}
