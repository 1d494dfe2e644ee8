// brevlet: installs a coordinate book on the talking pen.
#include "installer/ui/BrevletApp.h"

#include <QApplication>
#include <QFont>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // A metric stand-in for the windows' font; Chinese texts fall back to a CJK font.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(9);
    QApplication::setFont(font);
    CBrevletApp app;
    return app.Run(QApplication::arguments());
}
