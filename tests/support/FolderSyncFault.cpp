#include "support/FolderSyncFault.h"

#include <atomic>
#include <cerrno>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
std::atomic<bool> g_bFailing{false};
std::atomic<int> g_nFailures{0};
} // namespace

CFolderSyncFault::CFolderSyncFault() {
    g_bFailing = true;
}

CFolderSyncFault::~CFolderSyncFault() {
    g_bFailing = false;
}

int CFolderSyncFault::Failures() {
    return g_nFailures;
}

// Defined in the program itself, this fsync is the one the code under test (linked in as static
// libraries) calls; the real call is made straight to the kernel.
extern "C" int fsync(int nFd) {
    struct stat st {};
    if (g_bFailing && ::fstat(nFd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ++g_nFailures;
        errno = EIO;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_fsync, nFd));
}
