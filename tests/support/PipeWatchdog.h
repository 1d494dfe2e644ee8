#pragma once

// For tests that hand a named pipe to code that must not wait on it: when the code is still stuck
// after a generous while, the watchdog opens the pipe's other end so that the wait ends and the
// test fails instead of hanging.

#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

inline bool MakePipe(const QString& strPath) {
    return ::mkfifo(QFile::encodeName(strPath).constData(), 0644) == 0;
}

// Runs call; true when it had to be freed from waiting on the pipe.
inline bool BlockedOnPipe(const QString& strPipe, const std::function<void()>& call) {
    std::atomic<bool> bDone{false};
    std::atomic<bool> bFreed{false};
    std::thread watchdog([&] {
        for (int i = 0; i < 200 && !bDone; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Opening both ends frees a reader or a writer waiting in open; draining frees a writer
        // waiting in write; closing again lets a reader see the end of the data and a writer
        // fail (the broken pipe is an error, not a signal).
        if (!bDone)
            ::signal(SIGPIPE, SIG_IGN);
        while (!bDone) {
            bFreed = true;
            const int nFd = ::open(QFile::encodeName(strPipe).constData(), O_RDWR | O_NONBLOCK);
            if (nFd >= 0) {
                char buffer[4096];
                while (::read(nFd, buffer, sizeof buffer) > 0) {
                }
                ::close(nFd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    call();
    bDone = true;
    watchdog.join();
    return bFreed;
}
