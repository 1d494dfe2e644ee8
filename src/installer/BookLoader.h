#pragma once

#include "platform/Result.h"

#include <QString>
#include <cstdint>

// What the window shows of a coordinate book before it is installed.
struct LoadedBook {
    QString strError;    // the status-line text when the book cannot be shown; empty otherwise
    QString strInfoLine; // "title [date][size]", the title without its "DCB" beginning
    int nPages = 0;      // 0 or less: none
    std::uint64_t nSize = 0;
};

// Reads a book's header for the window in the catalogue's language: "Book files does not exist,
// check!" when it cannot be opened as a plain file, "Supplementary content file type does not
// match, ..." when its title does not begin with "DCB".
LoadedBook ReadBookForInstall(const QString& strBookPath, int nLanguage);

// The check of a book before it is shown at all (Brevlet's start, install-book's first step):
// success for a coordinate book whose identifier and page count are sound; otherwise the message,
// "Book files does not exist, check!" when there is no plain file to read, "DCB file is
// corrupted, please re-download file!" when it is no coordinate book or its page count is damaged.
Result CheckBookAtStart(const QString& strBookPath);
