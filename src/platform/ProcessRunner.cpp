#include "platform/ProcessRunner.h"

#include "platform/Corvex.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

const QString kPipeError = QStringLiteral("Error On CreatePipe()");
const QString kStartError = QStringLiteral("Error on CreateProcess()");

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

    std::vector<QByteArray> storage;
    storage.reserve(args.size() + 1);
    storage.push_back(QFile::encodeName(strProgram));
    for (const QString& strArg : args)
        storage.push_back(QFile::encodeName(strArg));
    std::vector<char*> argv;
    for (QByteArray& arg : storage)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    const QByteArray folder = QFile::encodeName(strFolder);
    if (!strFolder.isEmpty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.constData());

    pid_t pid = 0;
    const int nSpawn = strProgram.contains(u'/')
                           ? posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ)
                           : posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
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

    int nStatus = 0;
    while (::waitpid(pid, &nStatus, 0) < 0 && errno == EINTR) {
    }
    result.bStarted = true;
    result.nExitCode = WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
    result.strText = QString::fromLocal8Bit(output);
    return result;
}

QString FindTool(const QString& strName) {
    const QString strLocal = Corvex::GetAppFilePath() + strName;
    QFileInfo info(strLocal);
    if (info.isFile() && info.isExecutable())
        return strLocal;
    return strName;
}
