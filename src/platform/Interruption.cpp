#include "platform/Interruption.h"

#include <QFile>

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>
#include <mutex>
#include <unistd.h>

namespace {

// Fixed tables, so that the handler reads nothing that is freed meanwhile: a run holds a few
// tools and a few temporaries per core.
constexpr int kChildren = 64;
constexpr int kTemporaries = 4096;
constexpr std::size_t kPathBytes = 4096;

std::array<std::atomic<pid_t>, kChildren> g_children{};

// A temporary's place: 0 free, 1 being written or cleared, 2 holds a path the handler may remove.
// Both tables are zero from the start without being written to, so that the pages of the paths
// are only touched when a path goes in.
std::atomic<int> g_states[kTemporaries];
char g_paths[kTemporaries][kPathBytes];

void OnInterruption(int nSignal) {
    const int nErrno = errno;
    for (auto& child : g_children) {
        const pid_t pid = child.load();
        if (pid > 0)
            ::kill(pid, SIGTERM);
    }
    for (int i = 0; i < kTemporaries; ++i) {
        if (g_states[i].load() == 2)
            ::unlink(g_paths[i]);
    }
    // Ends the program as the signal would have, so that the caller sees how it ended.
    std::signal(nSignal, SIG_DFL);
    errno = nErrno;
    ::raise(nSignal);
}

} // namespace

void InstallInterruptionCleanup() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction action {};
        action.sa_handler = OnInterruption;
        sigemptyset(&action.sa_mask);
        for (int nSignal : {SIGINT, SIGTERM, SIGHUP}) {
            // A signal the caller chose to ignore (nohup) stays ignored.
            struct sigaction old {};
            if (::sigaction(nSignal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
                continue;
            sigaddset(&action.sa_mask, nSignal);
        }
        for (int nSignal : {SIGINT, SIGTERM, SIGHUP}) {
            struct sigaction old {};
            if (::sigaction(nSignal, nullptr, &old) == 0 && old.sa_handler != SIG_IGN)
                ::sigaction(nSignal, &action, nullptr);
        }
    });
}

void RegisterChild(pid_t pid) {
    for (auto& child : g_children) {
        pid_t nFree = 0;
        if (child.compare_exchange_strong(nFree, pid))
            return;
    }
}

void UnregisterChild(pid_t pid) {
    for (auto& child : g_children) {
        pid_t nOwn = pid;
        if (child.compare_exchange_strong(nOwn, 0))
            return;
    }
}

int RegisterTemporary(const QString& strPath) {
    const QByteArray path = QFile::encodeName(strPath);
    if (path.isEmpty() || static_cast<std::size_t>(path.size()) >= kPathBytes)
        return -1;
    for (int i = 0; i < kTemporaries; ++i) {
        int nFree = 0;
        if (!g_states[i].compare_exchange_strong(nFree, 1))
            continue;
        std::memcpy(g_paths[i], path.constData(), static_cast<std::size_t>(path.size()) + 1);
        g_states[i].store(2);
        return i;
    }
    return -1;
}

void UnregisterTemporary(int nHandle) {
    if (nHandle < 0 || nHandle >= kTemporaries)
        return;
    g_states[nHandle].store(1);
    g_paths[nHandle][0] = '\0';
    g_states[nHandle].store(0);
}
