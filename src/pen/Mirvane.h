#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

// What a prepared copy on a pen was prepared for.
struct PreparedFor {
    QString strCheckNum; // the pen's book check value
    int nTitleNumber = 0;
};

// The book information library: reads the header of a coordinate book (".dcb") and prepares a
// book file copied onto a pen (a ".dcs" coordinate book or a ".das" package) for that pen.
// Static operations on files named by full path; a file that is missing, not a book, truncated or
// read-only gives the failure result ("", 0), never a crash. File formats: docs/book-format.md.
class CMirvane {
public:
    static QString GetCustomBookGuid(const QString& strBook); // 32 characters, or ""
    static QString GetCustomBookTitle(const QString& strBook, int nLanguage); // begins with "DCB"
    static QString GetCustomBookDate(const QString& strBook);
    static int GetRuvareBookPages(const QString& strBook); // 0 or less: none
    static int GetRuvareBookDPI(const QString& strBook);   // 0: damaged
    // Binds a copied ".dcs" or ".das" file to the pen (check value) and its title number; 0 on
    // failure, non-zero on success. The file is changed in place.
    static int SetSmartBookInfo(const QString& strFile, const QString& strCheckNum,
                                int nTitleNumber);
    // Stores the page table (150 entries, entry i for paper i + 1) in a copied ".dcs"; 0 on
    // failure.
    static int SetRuvareBookPageInfo(const QString& strFile, const QList<std::int32_t>& table);

    // Our own additions, for checking a copy: what it was prepared for (nullopt when it was not,
    // or is no book or package), and the page table stored in a ".dcs".
    static std::optional<PreparedFor> GetPreparedFor(const QString& strFile);
    static QList<std::int32_t> GetRuvareBookPageInfo(const QString& strFile);

    // Writes a coordinate book (header and nContentBytes of page-code data); false when it cannot.
    // Titles are given per language index (0 Simplified Chinese, 1 Traditional Chinese, 2 English).
    static bool WriteCoordinateBook(const QString& strFile, const QString& strGuid,
                                    const QList<QString>& titles, const QString& strDate,
                                    int nPages, int nSpan, qsizetype nContentBytes = 4096);
};
