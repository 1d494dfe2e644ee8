#include "platform/CallWhileEventsRun.h"

#include <QCoreApplication>
#include <QTimer>

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

TEST(CallWhileEventsRun, TheCallersEventsRunUntilTheTaskReturns) {
    char strName[] = "platform_tests";
    char* argv[] = {strName, nullptr};
    int nArgc = 1;
    QCoreApplication app(nArgc, argv);
    // The task waits for a timer of the calling thread: it ends only if that thread's events run.
    std::atomic<bool> bTimerFired = false;
    QTimer::singleShot(0, &app, [&] { bTimerFired = true; });
    const int nResult = CallWhileEventsRun([&] {
        while (!bTimerFired)
            std::this_thread::yield();
        return 42;
    });
    EXPECT_EQ(nResult, 42);
}
