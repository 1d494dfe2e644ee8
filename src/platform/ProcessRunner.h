#pragma once

#include <QString>
#include <QStringList>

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
