// The yardstick of start-up: the least a Qt Widgets program does to show a window (one label),
// with the same Qt and the same font set-up as Lexmora, ended the moment the window has painted.
//
//   build/bin/minimal-window

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

class CFirstPaint : public QObject {
public:
    CFirstPaint() { m_timer.start(); }
    void Watch(QWidget* pWindow) {
        m_pWindow = pWindow;
        pWindow->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override {
        if (pWatched == m_pWindow && pEvent->type() == QEvent::Paint && !m_bSeen) {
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
    QElapsedTimer m_timer;
    QWidget* m_pWindow = nullptr;
    bool m_bSeen = false;
};

} // namespace

int main(int argc, char** argv) {
    CFirstPaint firstPaint;
    QApplication application(argc, argv);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(9);
    QApplication::setFont(font);
    QLabel label(QStringLiteral("Hello"));
    firstPaint.Watch(&label);
    label.show();
    return application.exec();
}
