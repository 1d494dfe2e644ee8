// Lexmora's start-up as a user waits for it: the same start as the program's own main, ended the
// moment the main window has painted its sound list with rows in it (or, without a project, the
// window itself). The caller times the whole process; the milliseconds from main to that paint
// are printed for a look at where the rest goes.
//
//   build/bin/open-window [PROJECT.lmp]

#include "authoring/app/LexmoraApp.h"
#include "authoring/app/LexmoraDlg.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFont>
#include <QTableView>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

// Waits for the paint that shows what the user waits for, lets it finish and ends the process
// there: what follows (the event loop, the teardown) is not part of the wait.
class CFirstPaint : public QObject {
public:
    explicit CFirstPaint(bool bRows) : m_bRows(bRows) { m_timer.start(); }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override {
        if (pEvent->type() == QEvent::Paint && !m_bSeen && Shows(pWatched)) {
            m_bSeen = true;
            QTimer::singleShot(0, [this] {
                std::printf("%lld ms\n", static_cast<long long>(m_timer.elapsed()));
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return QObject::eventFilter(pWatched, pEvent);
    }

private:
    bool Shows(QObject* pWatched) const {
        auto* pWidget = qobject_cast<QWidget*>(pWatched);
        if (!pWidget)
            return false;
        if (!m_bRows)
            return qobject_cast<CLexmoraDlg*>(pWidget) != nullptr;
        auto* pView = qobject_cast<QTableView*>(pWidget->parentWidget());
        return pView && pView->viewport() == pWidget && pView->model() &&
               pView->model()->rowCount() > 0;
    }

    QElapsedTimer m_timer;
    bool m_bRows;
    bool m_bSeen = false;
};

} // namespace

int main(int argc, char** argv) {
    CFirstPaint firstPaint(argc > 1);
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
