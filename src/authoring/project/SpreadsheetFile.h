#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

// The first sheet of an Office Open XML workbook (.xlsx) or an OpenDocument spreadsheet (.ods),
// as rows of cell texts the way the spreadsheet shows them. Row i of Rows() is the sheet's row
// i + 1, so that row numbers match what the user sees; empty cells at a row's end are left out.
// The archive is read with libarchive and its XML with QXmlStreamReader, both in bounded pieces.
class CSpreadsheetFile {
public:
    // At most this many bytes of XML are unpacked from one file: a zip bomb is refused before it
    // fills the memory, while a sheet of 16 MiB of cell text still fits with its markup.
    static constexpr qint64 kLargestUnpacked = 64LL * 1024 * 1024;
    // At most this many characters of cell text, the same bound as a table saved as text.
    static constexpr qint64 kLargestText = 16 * 1024 * 1024;
    // Cells beyond this column are refused rather than padded: a table has five columns.
    static constexpr int kLastColumn = 256;

    // Whether the bytes start as a zip archive does (a spreadsheet or another packed document).
    static bool IsZipArchive(const QByteArray& bytes);
    // Reads the first sheet; fails with the user's words when the archive is no spreadsheet, is
    // damaged, or unpacks to more than the bounds allow.
    Result Read(const QByteArray& bytes);
    const QList<QStringList>& Rows() const { return m_rows; }
    // "xlsx" or "ods" after a successful Read.
    const QString& Kind() const { return m_strKind; }

private:
    QList<QStringList> m_rows;
    QString m_strKind;
};
