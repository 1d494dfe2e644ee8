#include "platform/ProcessRunner.h"

#include "platform/Corvex.h"
#include "platform/Interruption.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

const QString kPipeError = QStringLiteral("Error On CreatePipe()");
const QString kStartError = QStringLiteral("Error on CreateProcess()");

// The signals a tool gets back to their default: this program ignores a broken pipe (it learns of
// one from the write), which a tool would otherwise inherit.
struct SpawnAttributes {
    posix_spawnattr_t attributes;
    SpawnAttributes() {
        posix_spawnattr_init(&attributes);
        sigset_t defaults;
        sigemptyset(&defaults);
        for (int nSignal : {SIGPIPE, SIGINT, SIGTERM, SIGHUP})
            sigaddset(&defaults, nSignal);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        sigset_t none;
        sigemptyset(&none);
        // An empty mask, because a tool would otherwise inherit the signals blocked in the calling
        // thread, and a blocked SIGTERM would not end it.
        posix_spawnattr_setsigmask(&attributes, &none);
        // Without these flags posix_spawn ignores the two sets.
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    }
    ~SpawnAttributes() { posix_spawnattr_destroy(&attributes); }
};

// Starts strProgram with nIn as its standard input (-1: /dev/null), nOut and nErr as its output
// and errors, nPass (when given) as its kPassedFd, in strFolder (empty: the current folder), and
// registers it for the interruption clean-up. 0, or the error of the start.
int Spawn(pid_t* pPid, const QString& strProgram, const QStringList& args, int nIn, int nOut,
          int nErr, int nPass, const QString& strFolder) {
    // argv points into these byte arrays, so they are all in place before the first pointer is
    // taken and live until the spawn has returned.
    std::vector<QByteArray> storage;
    storage.reserve(static_cast<std::size_t>(args.size()) + 1);
    storage.push_back(QFile::encodeName(strProgram));
    for (const QString& strArg : args)
        storage.push_back(QFile::encodeName(strArg));
    std::vector<char*> argv;
    for (QByteArray& arg : storage)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (nIn >= 0)
        posix_spawn_file_actions_adddup2(&actions, nIn, 0);
    else
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, nOut, 1);
    posix_spawn_file_actions_adddup2(&actions, nErr, 2);
    // Comes after the copies to 0, 1 and 2: a pipe end may itself have the number kPassedFd in
    // this program, and copying over it earlier would lose it.
    if (nPass >= 0)
        posix_spawn_file_actions_adddup2(&actions, nPass, kPassedFd);
    const QByteArray folder = QFile::encodeName(strFolder);
    // The change of folder happens in the child before the program is run, so a relative program
    // path with a slash counts from strFolder.
    if (!strFolder.isEmpty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.constData());
    const SpawnAttributes spawn;
    const int nSpawn =
        strProgram.contains(u'/')
            ? posix_spawn(pPid, argv[0], &actions, &spawn.attributes, argv.data(), environ)
            : posix_spawnp(pPid, argv[0], &actions, &spawn.attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (nSpawn == 0)
        RegisterChild(*pPid);
    return nSpawn;
}

// Blocks until the child ends, starting again when a signal interrupts the wait. A tool that exits
// with 3 gives 3; one killed by a signal gives -1.
int WaitFor(pid_t pid) {
    int nStatus = 0;
    while (::waitpid(pid, &nStatus, 0) < 0 && errno == EINTR) {
    }
    UnregisterChild(pid);
    return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
}

// The reset to -1 makes a second call do nothing; otherwise it could close an unrelated file that
// had since received the same number.
void CloseFd(int& nFd) {
    if (nFd >= 0)
        ::close(nFd);
    nFd = -1;
}

} // namespace

CapturedOutput RunAndCapture(const QString& strProgram, const QStringList& args,
                             const QString& strFolder) {
    CapturedOutput result;
    if (strProgram.isEmpty()) {
        result.strText = kStartError;
        return result;
    }

    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        result.strText = kPipeError;
        return result;
    }

    pid_t pid = 0;
    // Output and errors share one pipe, so the text keeps the order of the writes. This side's
    // write end is closed right afterwards, or the read loop would never see the end of the
    // output.
    const int nSpawn = Spawn(&pid, strProgram, args, -1, fds[1], fds[1], -1, strFolder);
    ::close(fds[1]);
    if (nSpawn != 0) {
        ::close(fds[0]);
        result.strText = kStartError;
        return result;
    }

    QByteArray output;
    char buffer[4096];
    for (;;) {
        ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        output.append(buffer, n);
    }
    ::close(fds[0]);

    result.bStarted = true;
    // Waited for only after the pipe is drained: a tool stuck on a full pipe would never exit.
    result.nExitCode = WaitFor(pid);
    result.strText = QString::fromLocal8Bit(output);
    return result;
}

// A child not yet waited for is ended and reaped here, which also takes it off the clean-up list.
// This blocks until the child is gone.
CToolProcess::~CToolProcess() {
    if (m_pid > 0) {
        Terminate();
        Wait();
    }
    CloseFd(m_nIn);
    CloseFd(m_nOut);
    CloseFd(m_nErr);
}

bool CToolProcess::Start(const QString& strProgram, const QStringList& args, bool bPipeIn,
                         bool bPipeOut, const QString& strFolder, int nPassFd) {
    if (strProgram.isEmpty())
        return false;
    // -1 marks an end that is not open, so closeAll can run after any partial failure. The members
    // are set only once the start has succeeded.
    int in[2] = {-1, -1};
    int out[2] = {-1, -1};
    int err[2] = {-1, -1};
    auto closeAll = [&] {
        for (int* pPair : {in, out, err}) {
            CloseFd(pPair[0]);
            CloseFd(pPair[1]);
        }
    };
    if ((bPipeIn && ::pipe2(in, O_CLOEXEC) != 0) || (bPipeOut && ::pipe2(out, O_CLOEXEC) != 0) ||
        ::pipe2(err, O_CLOEXEC) != 0) {
        closeAll();
        return false;
    }
    pid_t pid = 0;
    const int nSpawn = Spawn(&pid, strProgram, args, bPipeIn ? in[0] : -1,
                             bPipeOut ? out[1] : err[1], err[1], nPassFd, strFolder);
    // These ends now belong to the child. A write end left open here would hide the end of the
    // tool's output, and the read end would hide that the tool no longer reads.
    CloseFd(in[0]);
    CloseFd(out[1]);
    CloseFd(err[1]);
    if (nSpawn != 0) {
        closeAll();
        return false;
    }
    m_pid = pid;
    m_nIn = in[1];
    m_nOut = out[0];
    m_nErr = err[0];
    for (int nFd : {m_nIn, m_nOut, m_nErr}) {
        // Each end of a pipe has its own status flags, so the tool's ends stay blocking.
        if (nFd >= 0)
            ::fcntl(nFd, F_SETFL, ::fcntl(nFd, F_GETFL) | O_NONBLOCK);
    }
    return true;
}

void CToolProcess::CloseIn() {
    CloseFd(m_nIn);
}

void CToolProcess::CloseOut() {
    CloseFd(m_nOut);
}

bool CToolProcess::ReadErr() {
    if (m_nErr < 0)
        return false;
    constexpr qsizetype kKept = 64 * 1024;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_nErr, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        // Nothing is waiting at the moment, but the pipe is still open.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        if (n <= 0) {
            CloseFd(m_nErr);
            return false;
        }
        m_err.append(buffer, n);
        // Trimming starts above 128 KiB and cuts back to 64 KiB, so the bytes are not moved for
        // every block: at 135168 bytes the first 69632 go and 65536 stay.
        if (m_err.size() > 2 * kKept)
            m_err.remove(0, m_err.size() - kKept);
    }
}

void CToolProcess::Terminate() {
    // The check matters: kill with -1 would signal every process this program may signal.
    if (m_pid > 0)
        ::kill(m_pid, SIGTERM);
}

CapturedOutput CToolProcess::Wait() {
    CapturedOutput result;
    if (m_pid <= 0) {
        result.strText = kStartError;
        return result;
    }
    CloseFd(m_nIn);
    CloseFd(m_nOut);
    while (m_nErr >= 0) {
        struct pollfd poll {
            m_nErr, POLLIN, 0
        };
        ::poll(&poll, 1, -1);
        ReadErr();
    }
    result.bStarted = true;
    result.nExitCode = WaitFor(m_pid);
    m_pid = -1;
    result.strText = QString::fromLocal8Bit(m_err);
    return result;
}

PipedOutput RunPiped(const QString& strSource, const QStringList& sourceArgs,
                     const QString& strSink, const QStringList& sinkArgs, qint64 nSkip,
                     const std::function<bool(qint64)>& onBytes, const QString& strFolder,
                     int nSinkFd) {
    // A sink that ends early must not end this program: the write says so instead.
    static const bool bIgnored = [] {
        std::signal(SIGPIPE, SIG_IGN);
        return true;
    }();
    (void)bIgnored;
    PipedOutput result;
    CToolProcess source;
    CToolProcess sink;
    if (!source.Start(strSource, sourceArgs, false, true, strFolder)) {
        result.source.strText = kStartError;
        return result;
    }
    if (!sink.Start(strSink, sinkArgs, true, false, strFolder, nSinkFd)) {
        // The source is already running and has nowhere to write, so it is ended and reaped before
        // the return.
        source.Terminate();
        result.source = source.Wait();
        result.sink.strText = kStartError;
        return result;
    }
    std::vector<char> buffer(256 * 1024);
    // The bytes from nSent up to nFilled still have to go to the sink; when the two are equal the
    // buffer is free for the next read.
    std::size_t nFilled = 0;
    std::size_t nSent = 0;
    bool bStop = false;
    while (source.OutFd() >= 0 || source.ErrFd() >= 0 || sink.ErrFd() >= 0 || sink.InFd() >= 0) {
        // The source's output is read only once what was read before went on to the sink: what
        // waits here is one buffer at most.
        if (source.OutFd() < 0 && nSent == nFilled)
            sink.CloseIn();
        struct pollfd polls[4];
        int nPolls = 0;
        // The source's output is polled only when there is room for it. Otherwise waiting data
        // would make poll return at once, round after round, while the sink is busy.
        const bool bWantRead = source.OutFd() >= 0 && nSent == nFilled;
        if (bWantRead)
            polls[nPolls++] = {source.OutFd(), POLLIN, 0};
        if (sink.InFd() >= 0 && nSent < nFilled)
            polls[nPolls++] = {sink.InFd(), POLLOUT, 0};
        if (source.ErrFd() >= 0)
            polls[nPolls++] = {source.ErrFd(), POLLIN, 0};
        if (sink.ErrFd() >= 0)
            polls[nPolls++] = {sink.ErrFd(), POLLIN, 0};
        if (nPolls == 0)
            break;
        // An interrupted poll carries on: the descriptors do not block, so reads with nothing
        // waiting simply return.
        if (::poll(polls, static_cast<nfds_t>(nPolls), -1) < 0 && errno != EINTR)
            break;
        // Both error pipes are emptied in each round, because a tool blocked on a full one would
        // stall the whole chain.
        source.ReadErr();
        sink.ReadErr();
        if (bWantRead) {
            const ssize_t n = ::read(source.OutFd(), buffer.data(), buffer.size());
            if (n > 0) {
                nFilled = static_cast<std::size_t>(n);
                nSent = 0;
                // The bytes to drop may span several blocks. With nSkip 100 and a first block of
                // 60, all 60 go and 40 remain; a second block of 4096 then starts at 40 and adds
                // 4056 to nBytes.
                const qint64 nDrop = std::min<qint64>(nSkip, n);
                nSkip -= nDrop;
                nSent = static_cast<std::size_t>(nDrop);
                result.nBytes += n - nDrop;
                // Asked before the block is written, so a stop discards this block although nBytes
                // already counts it.
                if (onBytes && !onBytes(result.nBytes)) {
                    bStop = true;
                    break;
                }
            } else if (n == 0 || (errno != EAGAIN && errno != EINTR && errno != EWOULDBLOCK)) {
                // End of output or a real read error. The sink's input is closed at the top of the
                // next round, which gives the sink its end of file.
                source.CloseOut();
            }
        }
        if (sink.InFd() >= 0 && nSent < nFilled) {
            // The pipe may take only part of the block; the rest waits for a later round.
            const ssize_t n = ::write(sink.InFd(), buffer.data() + nSent, nFilled - nSent);
            if (n > 0) {
                nSent += static_cast<std::size_t>(n);
            } else if (n < 0 && errno != EAGAIN && errno != EINTR && errno != EWOULDBLOCK) {
                // The sink is gone: nothing more can reach it.
                sink.CloseIn();
                source.Terminate();
                source.CloseOut();
                nSent = nFilled;
            }
        } else if (sink.InFd() < 0) {
            nSent = nFilled;
        }
    }
    if (bStop) {
        // Both are signalled before the first wait, so that they end side by side.
        source.Terminate();
        sink.Terminate();
        result.bStopped = true;
    }
    result.source = source.Wait();
    result.sink = sink.Wait();
    return result;
}

QString FindTool(const QString& strName) {
    // The folder and the name are joined as they stand, so the folder text must bring its own
    // closing slash. The bare name returned otherwise has none, which makes Spawn search PATH.
    const QString strLocal = Corvex::GetAppFilePath() + strName;
    QFileInfo info(strLocal);
    if (info.isFile() && info.isExecutable())
        return strLocal;
    return strName;
}
