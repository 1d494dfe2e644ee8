/*
 * Turns a page count into rows that start with page p on paper p, moves those rows to other
 * papers, and finally writes them out as a fixed-size array indexed by paper. Load replaces the
 * rows, so running it again drops earlier adjustments. Both adjustments check before they write,
 * so a failed one leaves the rows as they were.
 */
#include "installer/PageTable.h"

#include "installer/BrevletText.h"
#include "shared/IniFile.h"
#include "shared/TextFormat.h"

#include <algorithm>

void CPageTable::Load(int nPages) {
    m_rows.clear();
    for (int nPage = 1; nPage <= nPages; ++nPage)
        m_rows.append({nPage, nPage});
}

Result CPageTable::ApplyLocal(int nRow, const QString& strNewPaper) {
    const int nPaper = ParseLeadingInt(strNewPaper);
    // The box takes digits only, so below 1 means nothing was typed but zeros.
    if (nPaper < 1 || nPaper > kLastPaper || nRow < 0 || nRow >= m_rows.size())
        return Result::Ok();
    const bool bUsed = std::any_of(m_rows.cbegin(), m_rows.cend(),
                                   [nPaper](const PageRow& row) { return row.nPaper == nPaper; });
    if (bUsed)
        return Result::Fail(BrevletText(
            "Text[21]", "Coordinate paper has been used, please write the number of idle!"));
    m_rows[nRow].nPaper = nPaper;
    return Result::Ok();
}

Result CPageTable::ApplyOverall(bool bBackward, const QString& strInterval) {
    const int nInterval = ParseLeadingInt(strInterval);
    if (bBackward) {
        int nLargest = 0;
        for (const PageRow& row : m_rows)
            nLargest = std::max(nLargest, row.nPaper);
        // The rows all move by the same amount, so the largest paper alone decides: from 40, an
        // interval of 60 reaches 100 and passes, 61 fails. The sum is taken in 64 bits because a
        // huge typed interval could overflow an int.
        if (static_cast<long long>(nLargest) + nInterval > kLastPaper)
            return Result::Fail(
                BrevletText("Text[22]", "Beyond the limit of the number of coordinate paper!"));
    } else {
        int nSmallest = kLastPaper;
        for (const PageRow& row : m_rows)
            nSmallest = std::min(nSmallest, row.nPaper);
        if (static_cast<long long>(nSmallest) - nInterval < 1)
            return Result::Fail(
                BrevletText("Text[22]", "Beyond the limit of the number of coordinate paper!"));
    }
    for (PageRow& row : m_rows)
        row.nPaper += bBackward ? nInterval : -nInterval;
    return Result::Ok();
}

QList<std::int32_t> CPageTable::InstallTable(int nSpan) const {
    QList<std::int32_t> table(kTableEntries, 0);
    for (qsizetype r = 0; r < m_rows.size(); ++r) {
        // The row gives the value and the paper gives the slot: with a span of 10, rows 0, 1 and 2
        // yield 650, 663 and 676, and row 2 on paper 7 puts 676 in entry 6.
        const int nPaper = m_rows[r].nPaper;
        if (nPaper >= 1 && nPaper <= kTableEntries)
            table[nPaper - 1] =
                static_cast<std::int32_t>(650 + static_cast<long long>(r) * (nSpan + 3));
    }
    return table;
}

QString CPageTable::PageLabel(int nPage) {
    return FormatText(BrevletText("Text[17]", "Page - %d"), {nPage});
}

QString CPageTable::PaperLabel(int nPaper) {
    return FormatText(BrevletText("Text[18]", "Paper - %d"), {nPaper});
}
