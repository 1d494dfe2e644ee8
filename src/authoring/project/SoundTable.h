#pragma once

#include "authoring/project/SoundMaking.h"
#include "package/SoundFolders.h"
#include "platform/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// One row of a table of sounds, as read and checked.
struct SoundTableRow {
    int nRow = 0; // the row's number as a spreadsheet shows it (a header is row 1)
    int nOid = 0; // 0 when the row has no valid OID
    SoundGroup group = SoundGroup::A;
    QString strOidText; // the OID and group as the table gives them, for showing
    QString strGroupText;
    QString strFile; // the source's absolute path, or empty for a text
    QString strText; // the text to speak, or empty for a file
    QString strVoice;
    QStringList problems; // why the row cannot be imported, in the user's words
};

// How the text of a table saved as text is decoded. Detect takes UTF-16 by its byte-order mark,
// UTF-8 when the bytes are valid UTF-8, and the legacy encoding it is given otherwise.
enum class TableEncoding { Detect, Utf8, Utf16, Gb18030, Big5 };

// A book's sounds as a spreadsheet saves them: text (UTF-8, UTF-16 or a legacy Chinese encoding)
// separated by tabs, commas or semicolons (the first row decides), fields quoted as CSV quotes
// them, or the first sheet of an .xlsx or .ods workbook. Columns OID, group (A or B, empty is A),
// and a file (relative to the table's folder) or a text to speak, then an optional voice. A header
// row names its columns ("oid", "group", "file", "text", "voice", in any order and letter case);
// without one, the columns come in that order and the third is a file when it ends with an audio
// file's extension, otherwise a text. Every row is checked before anything is imported.
class CSoundTable {
public:
    // Tables larger than this are refused: a book's table is a few hundred kilobytes.
    static constexpr qint64 kLargestTable = 16 * 1024 * 1024;
    // Problems() words at most this many; the rest are counted.
    static constexpr int kListedProblems = 100;

    // "utf-8", "utf-16", "gb18030" or "big5" in any letter case; nothing for another name.
    static std::optional<TableEncoding> EncodingNamed(const QString& strName);
    // The legacy encoding a user of the catalogue language writes: Big5 for Traditional Chinese
    // (1), GB18030 otherwise.
    static TableEncoding LegacyEncodingFor(int nLanguage);

    // Reads a plain file of at most kLargestTable bytes; rows without a voice get strDefaultVoice.
    // Text is decoded as encoding says, with legacy for bytes that are not UTF-8 when it says
    // Detect. Fails when the file cannot be read or is no table at all (an undecodable text, an
    // archive that is no spreadsheet, no rows, a header with an unknown column); problems of
    // single rows are kept with their rows instead.
    Result Load(const QString& strPath, const QString& strDefaultVoice,
                TableEncoding encoding = TableEncoding::Detect,
                TableEncoding legacy = TableEncoding::Gb18030);
    // The same from the bytes of a table in strFolder.
    Result Parse(const QByteArray& bytes, const QString& strFolder, const QString& strDefaultVoice,
                 TableEncoding encoding = TableEncoding::Detect,
                 TableEncoding legacy = TableEncoding::Gb18030);
    // How the table was read, for the user: "UTF-8", "UTF-16", "GB18030", "Big5", "xlsx" or
    // "ods"; empty before a table was decoded.
    const QString& ReadAs() const { return m_strReadAs; }
    // Adds a problem to each row whose sound exists already in its group's folder (ends with "/"),
    // unless bReplace.
    void CheckTargets(const QString& strGroupA, const QString& strGroupB, bool bReplace);

    // The rows read, in the table's order. When a table has more than kListedProblems problems,
    // the rows with problems past them are left out (such a table is not imported).
    const QList<SoundTableRow>& Rows() const { return m_rows; }
    // How many rows the table has, and how many of them have problems.
    qint64 RowCount() const { return m_nRowCount; }
    qint64 BadRowCount() const { return m_nBadRows; }
    // "row 3: ..." for each of the first kListedProblems problems in the rows' order, then
    // "and N more problems" when there are more; empty when every row can be imported.
    QStringList Problems() const;
    // What to import, a row each in the table's order, into the groups' folders.
    QList<ImportItem> Items(const QString& strGroupA, const QString& strGroupB) const;

private:
    // Gives the table's next record, its row number and whether it had more fields than are
    // kept; false at the end.
    using RecordSource = std::function<bool(QStringList& fields, int& nRecord, bool& bWide)>;
    Result ParseRecords(const RecordSource& nextRecord, const QString& strFolder,
                        const QString& strDefaultVoice);

    QList<SoundTableRow> m_rows;
    QString m_strReadAs;
    qint64 m_nRowCount = 0;
    qint64 m_nBadRows = 0;
    qint64 m_nProblems = 0; // of every row, also of those left out
};
