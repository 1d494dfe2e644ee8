#pragma once

#include "platform/Result.h"

#include <QString>
#include <cstdint>
#include <functional>

// Called after every chunk with the file's total size and the bytes written so far.
using CopyProgress = std::function<void(std::int64_t nTotal, std::int64_t nCopied)>;

// Copies strFrom over strTo in chunks of about 1 MiB, calling the progress routine after each
// chunk, and flushes the target to its device before reporting success. Any read, write or
// flush error fails the copy and removes the incomplete target. Only a plain file is read: a
// pipe or a device as strFrom fails at once.
Result CopyFileWithProgress(const QString& strFrom, const QString& strTo,
                            const CopyProgress& progress = {});
// The same into a new file the caller opened (strTo names it in error texts); the caller closes
// it and removes it on failure.
Result CopyFileWithProgress(const QString& strFrom, int nToFd, const QString& strTo,
                            const CopyProgress& progress = {});
