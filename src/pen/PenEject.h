#pragma once

#include "platform/Result.h"

#include <QEventLoop>
#include <QString>

// Ejects the pen mounted at strRoot: through UDisks2 on the system bus when it is there
// (unmount, then power off the drive), otherwise by unmounting it directly. A folder that is not
// a mount point cannot be ejected; the error says so.
Result EjectPen(const QString& strRoot);

// EjectPen on a thread of its own while this thread keeps handling its events (those flags let
// through): a window stays painted during an eject, which can take seconds.
Result EjectPenWhileEventsRun(const QString& strRoot,
                              QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);

// The maker's form: 1 when the eject failed, 0 when it succeeded. On Linux there is no drive
// letter: it ejects the pen mounted at strRoot, as EjectPen does.
int RemoveDriverByLetter(const QString& strRoot);
