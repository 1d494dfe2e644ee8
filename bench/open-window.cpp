// Lexmora's start-up as a user waits for it: the same start as the program's own main, ended the
// moment the main window has painted its sound list with rows in it (or, without a project, the
// window itself). The caller times the whole process; the milliseconds from main to that paint
// are printed for a look at where the rest goes. With --controls, the painted window's controls
// are also written to FILE for bare-window.
//
//   build/bin/open-window [--controls FILE] [PROJECT.lmp]

#include "ControlsFile.h"
#include "FirstPaint.h"
#include "authoring/app/LexmoraApp.h"
#include "authoring/app/LexmoraDlg.h"

#include <QApplication>
#include <QFont>
#include <QTableView>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The main window itself, or (with a project) the sound list's viewport once it has rows.
bool Shows(QObject* pWatched, bool bRows) {
    auto* pWidget = qobject_cast<QWidget*>(pWatched);
    if (!pWidget)
        return false;
    if (!bRows)
        return qobject_cast<CLexmoraDlg*>(pWidget) != nullptr;
    auto* pView = qobject_cast<QTableView*>(pWidget->parentWidget());
    return pView && pView->viewport() == pWidget && pView->model() &&
           pView->model()->rowCount() > 0;
}

void WriteControls(const char* pFile) {
    for (QWidget* pWindow : QApplication::topLevelWidgets()) {
        if (qobject_cast<CLexmoraDlg*>(pWindow) && pWindow->isVisible()) {
            if (ControlsFile::Write(pWindow, QString::fromLocal8Bit(pFile)))
                return;
            break;
        }
    }
    std::fprintf(stderr, "open-window: cannot write the controls to %s\n", pFile);
    std::_Exit(1);
}

} // namespace

int main(int argc, char** argv) {
    const char* pControlsFile = nullptr;
    if (argc > 2 && std::strcmp(argv[1], "--controls") == 0) {
        pControlsFile = argv[2];
        argv[2] = argv[0];
        argv += 2;
        argc -= 2;
    }
    const bool bRows = argc > 1;
    CFirstPaint firstPaint([bRows](QObject* pWatched) { return Shows(pWatched, bRows); },
                           [pControlsFile] {
                               if (pControlsFile)
                                   WriteControls(pControlsFile);
                           });
    QApplication application(argc, argv);
    application.installEventFilter(&firstPaint);
    // As the program's main does.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(9);
    QApplication::setFont(font);
    CLexmoraApp app;
    app.Run(QApplication::arguments());
    std::fprintf(stderr, "open-window: the window closed before it painted%s\n",
                 bRows ? " rows" : "");
    return 1;
}
