// lexmora: the authoring tool for the talking pen.
#include "authoring/app/LexmoraApp.h"
#include "platform/Interruption.h"

#include <QApplication>
#include <QFont>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // Ending the program (a log-out, a kill) ends the tools it started and removes its
    // temporaries.
    InstallInterruptionCleanup();
    // A metric stand-in for the windows' font; Chinese texts fall back to a CJK font.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(9);
    QApplication::setFont(font);
    CLexmoraApp app;
    return app.Run(QApplication::arguments());
}
