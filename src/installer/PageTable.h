#pragma once

#include "platform/Result.h"

#include <QList>
#include <QString>
#include <cstdint>

// One page of a coordinate book and the numbered sheet of coordinate paper it is printed on.
struct PageRow {
    int nPage = 0;
    int nPaper = 0;
};

// The page-to-paper table of a book about to be installed: one row per page in page order
// (row r is page r + 1), each page on its own paper number until it is adjusted. Adjustments keep
// paper numbers from 1 to 100; a book of more pages starts above 100 until it is adjusted.
class CPageTable {
public:
    static constexpr int kLastPaper = 100;    // what an adjustment may reach
    static constexpr int kTableEntries = 150; // entries of the table stored in the installed copy

    // Every page p of nPages on paper p.
    void Load(int nPages);
    const QList<PageRow>& Rows() const { return m_rows; }

    // Local adjustment: puts the page of row nRow on the paper number typed (read as the catalogue
    // reads numbers: "007" is 7, an empty box 0). Nothing happens, without a message, for 0, a
    // number above 100 or a row that does not exist; a number another page already has gives
    // "Coordinate paper has been used, ...". Doing nothing is no failure.
    Result ApplyLocal(int nRow, const QString& strNewPaper);
    // Overall adjustment: every page moves by the interval typed (empty: 0), to higher numbers
    // (bBackward) or lower ones. A result above 100 or below 1 changes nothing and gives "Beyond
    // the limit of the number of coordinate paper!".
    Result ApplyOverall(bool bBackward, const QString& strInterval);

    // The table the installed copy stores: entry p - 1 of a row r on paper p is
    // 650 + r * (span + 3); papers outside 1 to 150 store nothing, all other entries are 0.
    QList<std::int32_t> InstallTable(int nSpan) const;

    // "Page - %d" and "Paper - %d" of the current catalogue.
    static QString PageLabel(int nPage);
    static QString PaperLabel(int nPaper);

private:
    QList<PageRow> m_rows;
};
