#pragma once

#include "authoring/project/SoundTools.h"
#include "platform/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// One row of a table of sounds, as read and checked.
struct SoundTableRow {
    int nRow = 0;    // the row's number as a spreadsheet shows it (a header is row 1)
    int nOid = 0;    // 0 when the row has no valid OID
    int nGroup = 0;  // 0 A, 1 B
    QString strFile; // the source's absolute path, or empty for a text
    QString strText; // the text to speak, or empty for a file
    QString strVoice;
    QStringList problems; // why the row cannot be imported, in the user's words
};

// A book's sounds as a spreadsheet exports them: UTF-8, tab- or comma-separated (the first line
// decides), fields quoted as CSV quotes them. Columns OID, group (A or B, empty is A), and a file
// (relative to the table's folder) or a text to speak, then an optional voice. A header row names
// its columns ("oid", "group", "file", "text", "voice", in any order and letter case); without
// one, the columns come in that order and the third is a file when it ends with an audio file's
// extension, otherwise a text. Every row is checked before anything is imported.
class CSoundTable {
public:
    // Tables larger than this are refused: a book's table is a few hundred kilobytes.
    static constexpr qint64 kLargestTable = 16 * 1024 * 1024;

    // Reads a plain file of at most kLargestTable bytes; rows without a voice get strDefaultVoice.
    // Fails when the file cannot be read or is no table at all (not UTF-8, no rows, a header with
    // an unknown column); problems of single rows are kept with their rows instead.
    Result Load(const QString& strPath, const QString& strDefaultVoice);
    // The same from the bytes of a table in strFolder.
    Result Parse(const QByteArray& bytes, const QString& strFolder, const QString& strDefaultVoice);
    // Adds a problem to each row whose sound exists already in its group's folder (ends with "/"),
    // unless bReplace.
    void CheckTargets(const QString& strGroupA, const QString& strGroupB, bool bReplace);

    const QList<SoundTableRow>& Rows() const { return m_rows; }
    // "row 3: ..." for each problem, in the rows' order; empty when every row can be imported.
    QStringList Problems() const;
    // What to import, a row each in the table's order, into the groups' folders.
    QList<ImportItem> Items(const QString& strGroupA, const QString& strGroupB) const;

private:
    QList<SoundTableRow> m_rows;
};
