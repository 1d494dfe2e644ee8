// Lexmora's start-up as a user waits for it: the same start as the program's own main, ended the
// moment the main window has painted its sound list with rows in it (or, without a project, the
// window itself). The caller times the whole process; the milliseconds from main to that paint
// are printed for a look at where the rest goes.
//
//   build/bin/open-window [PROJECT.lmp]

#include "FirstPaint.h"
#include "authoring/app/LexmoraApp.h"
#include "authoring/app/LexmoraDlg.h"

#include <QApplication>
#include <QFont>
#include <QTableView>

#include <cstdio>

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

} // namespace

int main(int argc, char** argv) {
    const bool bRows = argc > 1;
    CFirstPaint firstPaint([bRows](QObject* pWatched) { return Shows(pWatched, bRows); });
    QApplication application(argc, argv);
    application.installEventFilter(&firstPaint);
    // As the program's main does.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(9);
    QApplication::setFont(font);
    CLexmoraApp app;
    app.Run(QApplication::arguments());
    std::fprintf(stderr, "open-window: the window closed before it painted%s\n",
                 argc > 1 ? " rows" : "");
    return 1;
}
