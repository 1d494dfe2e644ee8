#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <sys/types.h>

// What an outside program printed, on standard output and standard error together.
struct CapturedOutput {
    bool bStarted = false; // false: strText holds one of the two start-failure texts
    int nExitCode = -1;    // -1 when the program did not end normally
    QString strText;
};

// Runs strProgram with the argument list as it stands (never through a shell, so no argument is
// ever read as a command or split), in strFolder (empty: the current folder), and returns all it
// printed once every copy of its output has closed. A program without "/" is looked up on PATH.
// When it cannot run, the text is "Error On CreatePipe()" or "Error on CreateProcess()".
CapturedOutput RunAndCapture(const QString& strProgram, const QStringList& args,
                             const QString& strFolder = {});

// The program folder's copy of a tool when it is there, otherwise the bare name (found on PATH).
QString FindTool(const QString& strName);

// The descriptor a tool is handed a file of this program on (CToolProcess::Start's nPassFd), and
// the name it opens that file by: a file without a name (or one whose name is not to be trusted)
// is written by the tool all the same.
constexpr int kPassedFd = 3;
inline QString PassedFdPath() {
    return QStringLiteral("/proc/self/fd/3");
}

// One outside program started with pipes of its own, for tools whose sound passes through this
// program block by block instead of through a file. Registered for the interruption clean-up
// from its start until it was waited for; ended (SIGTERM, then waited for) when this goes first.
class CToolProcess {
public:
    CToolProcess() = default;
    CToolProcess(const CToolProcess&) = delete;
    CToolProcess& operator=(const CToolProcess&) = delete;
    ~CToolProcess();

    // Starts strProgram with the argument list as it stands (never through a shell). bPipeIn: its
    // standard input is a pipe (InFd), else /dev/null. bPipeOut: its standard output is a pipe
    // (OutFd), else it goes with its standard error to ErrFd. The descriptors of this side are
    // non-blocking. nPassFd (when given) is the program's descriptor kPassedFd, which it opens as
    // PassedFdPath. False when it cannot start.
    bool Start(const QString& strProgram, const QStringList& args, bool bPipeIn, bool bPipeOut,
               const QString& strFolder = {}, int nPassFd = -1);
    int InFd() const { return m_nIn; }
    int OutFd() const { return m_nOut; }
    int ErrFd() const { return m_nErr; }
    void CloseIn();
    void CloseOut();
    // Reads what is waiting on ErrFd (the last 64 KiB are kept); false once it is closed.
    bool ReadErr();
    // Asks the program to end (SIGTERM).
    void Terminate();
    // Reads the rest of ErrFd, waits for the end, and tells how it ended with what it printed.
    CapturedOutput Wait();

private:
    pid_t m_pid = -1;
    int m_nIn = -1;
    int m_nOut = -1;
    int m_nErr = -1;
    QByteArray m_err;
};

// What a chain of two tools did (RunPiped).
struct PipedOutput {
    CapturedOutput source; // what the first printed on standard error, and how it ended
    CapturedOutput sink;   // what the second printed, and how it ended
    qint64 nBytes = 0;     // what went from the first to the second
    bool bStopped = false; // the caller stopped the chain: both were ended
};

// Runs source and sink side by side: what source writes on its standard output passes through this
// program to sink's standard input, never through a file, so that nothing grows with the length of
// the sound but the sink's own output. The first nSkip bytes of it are dropped (a header the sink
// is not to read). After each block onBytes (when given) gets the count passed so far; when it
// returns false, both tools are ended and bStopped is set. nSinkFd (when given) is handed to the
// sink as kPassedFd.
PipedOutput RunPiped(const QString& strSource, const QStringList& sourceArgs,
                     const QString& strSink, const QStringList& sinkArgs, qint64 nSkip = 0,
                     const std::function<bool(qint64)>& onBytes = {}, const QString& strFolder = {},
                     int nSinkFd = -1);
