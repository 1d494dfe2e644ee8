#pragma once

#include <QString>

#include <sys/types.h>

// What an interrupted run (Ctrl-C, SIGTERM, SIGHUP) must not leave behind: the outside tools it
// started, which would otherwise run to their end, and the temporaries it made, which would fill
// the disk. Once InstallInterruptionCleanup ran, such a signal ends every registered tool, removes
// every registered temporary, and then ends the program as the signal would have.
// Registering is cheap and safe from any thread; the signal handler only calls kill and unlink.

// Installs the handler for SIGINT, SIGTERM and SIGHUP (once per program).
void InstallInterruptionCleanup();

// A started tool, from its start until it was waited for.
void RegisterChild(pid_t pid);
void UnregisterChild(pid_t pid);

// A temporary file, from its creation until it was removed or took its final name. The handle is
// what UnregisterTemporary takes; -1 when every place is taken (then the file is only left to the
// clean-up of the next run, as before).
int RegisterTemporary(const QString& strPath);
void UnregisterTemporary(int nHandle);
