#pragma once

// Counts how often a file is opened, through inotify: the kernel queues each open as it happens,
// so the count is exact after the calls being watched have returned.

#include <QFile>
#include <QString>

#include <sys/inotify.h>
#include <unistd.h>

class COpenCounter {
public:
    explicit COpenCounter(const QString& strPath) {
        m_nFd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        // Closes are watched too: the kernel merges equal events that follow each other unread,
        // and a close between two opens keeps them apart.
        if (m_nFd >= 0)
            ::inotify_add_watch(m_nFd, QFile::encodeName(strPath).constData(),
                                IN_OPEN | IN_CLOSE_NOWRITE);
    }
    ~COpenCounter() {
        if (m_nFd >= 0)
            ::close(m_nFd);
    }
    COpenCounter(const COpenCounter&) = delete;
    COpenCounter& operator=(const COpenCounter&) = delete;

    bool IsWatching() const { return m_nFd >= 0; }

    // The opens since the last call.
    int Opens() {
        int nOpens = 0;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t nRead = ::read(m_nFd, buffer, sizeof buffer);
            if (nRead <= 0)
                return nOpens;
            for (ssize_t i = 0; i < nRead;) {
                const auto* pEvent = reinterpret_cast<const inotify_event*>(buffer + i);
                if (pEvent->mask & IN_OPEN)
                    ++nOpens;
                i += static_cast<ssize_t>(sizeof(inotify_event) + pEvent->len);
            }
        }
    }

private:
    int m_nFd = -1;
};
