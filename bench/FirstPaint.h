#pragma once

// The end of a start-up measurement: waits for the paint that shows what the user waits for (the
// first paint of a widget the predicate accepts), lets it finish, prints the milliseconds since
// this was made and ends the process there: what follows (the event loop, the teardown) is not
// part of the wait. Install it as an event filter on the widget or on the application.

#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>

class CFirstPaint : public QObject {
public:
    // atPaint, when given, runs once the paint has finished, before the time is printed.
    explicit CFirstPaint(std::function<bool(QObject*)> shows, std::function<void()> atPaint = {})
        : m_shows(std::move(shows)), m_atPaint(std::move(atPaint)) {
        m_timer.start();
    }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override {
        if (pEvent->type() == QEvent::Paint && !m_bSeen && m_shows(pWatched)) {
            m_bSeen = true;
            QTimer::singleShot(0, [this] {
                const long long nMilliseconds = m_timer.elapsed();
                if (m_atPaint)
                    m_atPaint();
                std::printf("%lld ms\n", nMilliseconds);
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return QObject::eventFilter(pWatched, pEvent);
    }

private:
    std::function<bool(QObject*)> m_shows;
    std::function<void()> m_atPaint;
    QElapsedTimer m_timer;
    bool m_bSeen = false;
};
