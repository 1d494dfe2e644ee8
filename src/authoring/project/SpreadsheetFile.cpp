/*
 * Turns the bytes of an xlsx or ods spreadsheet into rows of cell texts, taking one sheet of it.
 * Read lists the zip's entries, picks the format from the names it finds and hands over to
 * ReadXlsx or ReadOds. Both stream the XML parts they need: ReadEntry unpacks an entry in pieces,
 * CXmlPieces turns the pieces into tokens, and a lambda for the part keeps its state in captured
 * variables and passes finished cells to CSheetRows. One byte budget runs through the parts of a
 * file, and CSheetRows bounds rows, columns and text. A failure at any layer stops the reading and
 * comes back as a Result, after which Read leaves no rows behind.
 */
#include "authoring/project/SpreadsheetFile.h"

#include <QCoreApplication>
#include <QHash>
#include <QXmlStreamReader>

#include <archive.h>
#include <archive_entry.h>

#include <functional>
#include <memory>

namespace {

using ArchivePtr = std::unique_ptr<archive, decltype(&archive_read_free)>;

// For contents that break the format. Limits this reader sets itself (unpacked size, columns,
// amount of text) are reported without this wrapper, since such a file need not be damaged.
QString Damaged(const QString& strWhy) {
    return QCoreApplication::translate("SpreadsheetFile", "the spreadsheet is damaged (%1)")
        .arg(strWhy);
}

// Returns null when the reader cannot be made or the bytes cannot be opened, so callers test the
// pointer first. libarchive reads from the caller's memory, so bytes must outlive the returned
// archive.
ArchivePtr OpenZip(const QByteArray& bytes) {
    ArchivePtr zip(archive_read_new(), &archive_read_free);
    if (!zip)
        return zip;
    // The seekable reader trusts the central directory, as spreadsheets' own readers do.
    archive_read_support_format_zip_seekable(zip.get());
    if (archive_read_open_memory(zip.get(), bytes.constData(), static_cast<size_t>(bytes.size())) !=
        ARCHIVE_OK)
        zip.reset();
    return zip;
}

// The names of the archive's entries, or an error.
Result ListEntries(const QByteArray& bytes, QStringList& names) {
    const ArchivePtr zip = OpenZip(bytes);
    if (!zip)
        return Result::Fail(
            Damaged(QCoreApplication::translate("SpreadsheetFile", "not a zip archive")));
    archive_entry* pEntry = nullptr;
    int nStatus = ARCHIVE_OK;
    while ((nStatus = archive_read_next_header(zip.get(), &pEntry)) == ARCHIVE_OK) {
        names.append(QString::fromUtf8(archive_entry_pathname(pEntry)));
        archive_read_data_skip(zip.get());
    }
    // The loop also stops on a warning or an error. Reaching the end of the archive is the one
    // good way out, so a half-read list is not taken for a whole one.
    if (nStatus != ARCHIVE_EOF)
        return Result::Fail(Damaged(QString::fromUtf8(archive_error_string(zip.get()))));
    return Result::Ok();
}

// Hands the unpacked bytes of one entry to onPiece, a piece at a time, and counts them against
// nBudget: what a zip's header says about sizes is not trusted, only what comes out.
Result ReadEntry(const QByteArray& bytes, const QString& strName, qint64& nBudget,
                 const std::function<Result(const QByteArray&)>& onPiece) {
    // The archive is opened afresh for each entry, because reading runs forward: callers can then
    // ask for entries in any order, whatever their order in the zip. With two entries of one name,
    // the first is read.
    const ArchivePtr zip = OpenZip(bytes);
    if (!zip)
        return Result::Fail(
            Damaged(QCoreApplication::translate("SpreadsheetFile", "not a zip archive")));
    archive_entry* pEntry = nullptr;
    while (archive_read_next_header(zip.get(), &pEntry) == ARCHIVE_OK) {
        if (QString::fromUtf8(archive_entry_pathname(pEntry)) != strName) {
            archive_read_data_skip(zip.get());
            continue;
        }
        // At most 64 KiB are unpacked at a time, so memory use does not follow the entry's size.
        QByteArray piece(64 * 1024, Qt::Uninitialized);
        for (;;) {
            const la_ssize_t nRead = archive_read_data(zip.get(), piece.data(), piece.size());
            // A negative count is an error, zero the end of the entry. An empty entry thus
            // succeeds here without a call of onPiece.
            if (nRead < 0)
                return Result::Fail(Damaged(QString::fromUtf8(archive_error_string(zip.get()))));
            if (nRead == 0)
                return Result::Ok();
            // The budget is the caller's variable and keeps its new value after the return, so
            // several entries read with one variable share one limit. It is checked before the
            // piece is handed on.
            nBudget -= nRead;
            if (nBudget < 0)
                return Result::Fail(
                    QCoreApplication::translate(
                        "SpreadsheetFile",
                        "the spreadsheet unpacks to more than %1 MiB (save the sheet as CSV UTF-8)")
                        .arg(CSpreadsheetFile::kLargestUnpacked / (1024 * 1024)));
            // fromRawData wraps the buffer without copying it, and the next read overwrites the
            // buffer: onPiece must use or copy the bytes before it returns. A failure it returns
            // ends the unpacking at once.
            if (const Result used = onPiece(QByteArray::fromRawData(piece.constData(), nRead));
                !used)
                return used;
        }
    }
    return Result::Fail(
        Damaged(QCoreApplication::translate("SpreadsheetFile", "%1 is missing").arg(strName)));
}

// Feeds XML to a handler of tokens as its pieces arrive, so that no entry is held whole.
class CXmlPieces {
public:
    explicit CXmlPieces(std::function<Result(const QXmlStreamReader&)> onToken)
        : m_onToken(std::move(onToken)) {}

    // Parses as far as the bytes so far allow. The handler may get one text as several character
    // tokens, so handlers append text rather than assign it.
    Result Add(const QByteArray& piece) {
        m_reader.addData(piece);
        while (!m_bEnded) {
            const QXmlStreamReader::TokenType token = m_reader.readNext();
            // Running out of input counts as an error for the reader too, so this test has to come
            // before hasError: otherwise an entry longer than one piece would be reported as
            // damaged. After more addData the reader goes on where it stopped.
            if (m_reader.error() == QXmlStreamReader::PrematureEndOfDocumentError)
                return Result::Ok(); // the rest comes with the next piece
            if (m_reader.hasError())
                return Result::Fail(Damaged(m_reader.errorString()));
            // Once the document has ended the loop does not run again, so bytes that follow in
            // later pieces are not parsed.
            if (token == QXmlStreamReader::EndDocument)
                m_bEnded = true;
            else if (const Result handled = m_onToken(m_reader); !handled)
                return handled;
        }
        return Result::Ok();
    }
    // To be asked after the last piece. Add cannot tell a pause between pieces from a cut-off
    // document; here a document whose end was not seen is an error, also when no piece came at
    // all.
    Result Finish() const {
        return m_bEnded ? Result::Ok()
                        : Result::Fail(Damaged(QCoreApplication::translate(
                              "SpreadsheetFile", "an XML part ends early")));
    }

private:
    QXmlStreamReader m_reader;
    std::function<Result(const QXmlStreamReader&)> m_onToken;
    bool m_bEnded = false;
};

// Joins the two halves: errors of the archive, the XML and the handler all come back through
// ReadEntry, and Finish is asked only when the entry was read to its end.
Result ReadXmlEntry(const QByteArray& bytes, const QString& strName, qint64& nBudget,
                    std::function<Result(const QXmlStreamReader&)> onToken) {
    CXmlPieces xml(std::move(onToken));
    if (const Result read = ReadEntry(bytes, strName, nBudget,
                                      [&](const QByteArray& piece) { return xml.Add(piece); });
        !read)
        return read;
    return xml.Finish();
}

// Namespaces are compared by these names and not by prefix, as a document may bind them to any
// prefix it likes.
const QLatin1String
    kRelationships("http://schemas.openxmlformats.org/officeDocument/2006/relationships");
const QLatin1String kOdsTable("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QLatin1String kOdsText("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QLatin1String kOdsOffice("urn:oasis:names:tc:opendocument:xmlns:office:1.0");

// Collects rows of cells with the bounds of CSpreadsheetFile.
class CSheetRows {
public:
    // Appends to the caller's list, whose size serves as the number of the current row. The list
    // must therefore be empty at the start, and outlive this object.
    explicit CSheetRows(QList<QStringList>& rows) : m_rows(rows) {}

    // Starts the sheet's row nRow (from 1); rows left out before it are blank.
    Result StartRow(qint64 nRow) {
        // Rows must come in rising order: a repeated or lower number fails, as do zero and
        // negative ones, since the size is at least 0. The upper bound keeps a huge row number
        // from filling memory with blank rows below.
        if (nRow <= m_rows.size() || nRow > kLastRow)
            return Result::Fail(
                Damaged(QCoreApplication::translate("SpreadsheetFile", "row %1 is out of order")
                            .arg(nRow)));
        // With 2 rows held and nRow 5, two blank rows are added (3 and 4), then row 5 itself.
        while (m_rows.size() < nRow - 1)
            m_rows.append(QStringList());
        m_rows.append(QStringList());
        return Result::Ok();
    }
    // Puts a cell's text into the current row's column nColumn (from 0).
    Result SetCell(qint64 nColumn, const QString& strText) {
        // Empty cells leave no trace: they neither lengthen the row nor fail for lying beyond the
        // last column, so formatted but empty cells far to the right do no harm.
        if (strText.isEmpty())
            return Result::Ok();
        if (nColumn >= CSpreadsheetFile::kLastColumn)
            return Result::Fail(QCoreApplication::translate(
                                    "SpreadsheetFile",
                                    "row %1 has a cell beyond column %2 (a table of sounds has "
                                    "five columns)")
                                    .arg(m_rows.size())
                                    .arg(CSpreadsheetFile::kLastColumn));
        // Counted in UTF-16 units. A shared text counts once when it is read (CountText) and again
        // for each cell that shows it, so a long text named by many cells reaches the limit too.
        m_nText += strText.size();
        if (m_nText > CSpreadsheetFile::kLargestText)
            return Result::Fail(QCoreApplication::translate(
                                    "SpreadsheetFile", "the sheet holds more than %1 MiB of text")
                                    .arg(CSpreadsheetFile::kLargestText / (1024 * 1024)));
        // Needs a row begun by StartRow; on an empty list there is no last row to take.
        QStringList& row = m_rows.last();
        // Fills the gap before the cell: with 1 cell held and nColumn 3, two empty texts are added
        // and the new one becomes the fourth. A column given twice keeps the later text.
        while (row.size() < nColumn)
            row.append(QString());
        if (row.size() == nColumn)
            row.append(strText);
        else
            row[nColumn] = strText;
        return Result::Ok();
    }
    qint64 RowCount() const { return m_rows.size(); }
    Result CountText(qint64 nCharacters) {
        m_nText += nCharacters;
        if (m_nText > CSpreadsheetFile::kLargestText)
            return Result::Fail(QCoreApplication::translate(
                                    "SpreadsheetFile", "the sheet holds more than %1 MiB of text")
                                    .arg(CSpreadsheetFile::kLargestText / (1024 * 1024)));
        return Result::Ok();
    }

private:
    static constexpr qint64 kLastRow = 1048576; // the most rows either format allows
    QList<QStringList>& m_rows;
    qint64 m_nText = 0;
};

// "C12" -> column 2 (from 0), or -1.
qint64 ColumnOfReference(QStringView reference) {
    // Base 26 with digits 1 to 26 and no zero: "AB7" gives 1, then 1 * 26 + 2 = 28, less one is
    // 27. Stopping after four letters keeps the value small whatever the length of the reference.
    // A reference that does not begin with a capital letter gives -1.
    qint64 nColumn = 0;
    qsizetype i = 0;
    while (i < reference.size() && reference[i] >= u'A' && reference[i] <= u'Z' && i < 4) {
        nColumn = nColumn * 26 + (reference[i].unicode() - u'A' + 1);
        ++i;
    }
    return i == 0 ? -1 : nColumn - 1;
}

// A number as the spreadsheet's general format shows it: at most 15 significant digits.
QString ShownNumber(const QString& strValue) {
    bool bNumber = false;
    const double dValue = strValue.toDouble(&bNumber);
    // The stored text may carry the noise of binary fractions: "0.30000000000000004" becomes
    // "0.3". What does not read as a number, an empty value included, comes back unchanged.
    return bNumber ? QString::number(dValue, 'g', 15) : strValue;
}

// The parts are read in the order they depend on each other: the workbook names a sheet's id, the
// relationships turn the id into a part, and the shared strings must be complete before the sheet,
// whose cells look them up as they close.
Result ReadXlsx(const QByteArray& bytes, const QStringList& names, QList<QStringList>& rows) {
    qint64 nBudget = CSpreadsheetFile::kLargestUnpacked;
    CSheetRows sheet(rows);

    // The first sheet of the workbook, through its relationship to a part.
    QString strSheetId;
    if (const Result read = ReadXmlEntry(
            bytes, QStringLiteral("xl/workbook.xml"), nBudget,
            [&](const QXmlStreamReader& xml) {
                // The first sheet element with an id wins; later ones are passed over because
                // strSheetId is no longer empty.
                if (strSheetId.isEmpty() && xml.isStartElement() && xml.name() == u"sheet")
                    strSheetId =
                        xml.attributes().value(kRelationships, QLatin1String("id")).toString();
                return Result::Ok();
            });
        !read)
        return read;
    QString strSheet;
    if (!strSheetId.isEmpty() && names.contains(QStringLiteral("xl/_rels/workbook.xml.rels"))) {
        if (const Result read =
                ReadXmlEntry(bytes, QStringLiteral("xl/_rels/workbook.xml.rels"), nBudget,
                             [&](const QXmlStreamReader& xml) {
                                 if (xml.isStartElement() && xml.name() == u"Relationship" &&
                                     xml.attributes().value(QLatin1String("Id")) == strSheetId)
                                     strSheet =
                                         xml.attributes().value(QLatin1String("Target")).toString();
                                 return Result::Ok();
                             });
            !read)
            return read;
    }
    // A target with a leading slash counts from the archive's root, another from the folder "xl":
    // "/xl/worksheets/a.xml" and "worksheets/a.xml" both become "xl/worksheets/a.xml", the form in
    // which names holds the entries.
    if (strSheet.startsWith(u'/'))
        strSheet.remove(0, 1);
    else if (!strSheet.isEmpty())
        strSheet.prepend(QStringLiteral("xl/"));
    // Covers a missing id, missing relationships and a target that is not in the archive. If the
    // usual name is absent too, ReadEntry reports it as missing.
    if (!names.contains(strSheet))
        strSheet = QStringLiteral("xl/worksheets/sheet1.xml");

    // Texts are kept once in the shared strings and named by their index in the cells.
    QStringList shared;
    // The part is optional: without it the list stays empty, and a cell that refers to a shared
    // text is refused further down.
    if (names.contains(QStringLiteral("xl/sharedStrings.xml"))) {
        QString strText;
        bool bInText = false;
        int nPhonetic = 0; // inside a reading aid that the cell does not show
        if (const Result read = ReadXmlEntry(
                bytes, QStringLiteral("xl/sharedStrings.xml"), nBudget,
                [&](const QXmlStreamReader& xml) {
                    if (xml.isStartElement()) {
                        // The text is cleared per item, not per run, so the runs of a formatted
                        // text join: "Hel" and "lo" give "Hello".
                        if (xml.name() == u"si")
                            strText.clear();
                        else if (xml.name() == u"rPh")
                            ++nPhonetic;
                        else if (xml.name() == u"t")
                            bInText = true;
                    } else if (xml.isEndElement()) {
                        if (xml.name() == u"si") {
                            if (const Result counted = sheet.CountText(strText.size()); !counted)
                                return counted;
                            // Empty texts are appended as well, because cells refer to a text by
                            // its position in this list.
                            shared.append(strText);
                        } else if (xml.name() == u"rPh") {
                            --nPhonetic;
                        } else if (xml.name() == u"t") {
                            bInText = false;
                        }
                    } else if (xml.isCharacters() && bInText && nPhonetic == 0) {
                        strText += xml.text();
                    }
                    return Result::Ok();
                });
            !read)
            return read;
    }

    qint64 nColumn = 0; // the next cell's column when it names none
    qint64 nCellColumn = 0;
    QString strType;
    QString strValue;
    bool bInValue = false;
    int nPhonetic = 0;
    return ReadXmlEntry(bytes, strSheet, nBudget, [&](const QXmlStreamReader& xml) -> Result {
        if (xml.isStartElement()) {
            if (xml.name() == u"row") {
                bool bNumber = false;
                const qint64 nRow = xml.attributes().value(QLatin1String("r")).toLongLong(&bNumber);
                nColumn = 0;
                // A row without a readable number follows the one before it. The column count
                // restarts with the row.
                return sheet.StartRow(bNumber ? nRow : sheet.RowCount() + 1);
            }
            if (xml.name() == u"c") {
                // SetCell writes to the last row, so there must be one before a cell is accepted.
                if (sheet.RowCount() == 0)
                    return Result::Fail(Damaged(
                        QCoreApplication::translate("SpreadsheetFile", "a cell outside a row")));
                const qint64 nNamed = ColumnOfReference(xml.attributes().value(QLatin1String("r")));
                // A named cell also moves the count on: after "B2" (column 1), a cell without a
                // reference lands in column 2.
                nCellColumn = nNamed >= 0 ? nNamed : nColumn;
                nColumn = nCellColumn + 1;
                strType = xml.attributes().value(QLatin1String("t")).toString();
                strValue.clear();
            } else if (xml.name() == u"v" || xml.name() == u"t") {
                // Shared, numeric and other values stand in "v", texts written in the cell itself
                // in "t"; both are gathered in strValue. Text elsewhere in the cell, such as a
                // formula, is left out.
                bInValue = true;
            } else if (xml.name() == u"rPh") {
                ++nPhonetic;
            }
        } else if (xml.isEndElement()) {
            if (xml.name() == u"v" || xml.name() == u"t") {
                bInValue = false;
            } else if (xml.name() == u"rPh") {
                --nPhonetic;
            } else if (xml.name() == u"c") {
                // The value is interpreted when the cell closes, as its text may have come in
                // several tokens. Types not named below, such as texts written in the cell, are
                // shown as they stand.
                QString strShown = strValue;
                if (strType == u"s") {
                    bool bIndex = false;
                    const int nIndex = strValue.toInt(&bIndex);
                    // The index comes from the file, so it is checked against the list before use.
                    // An empty value is no number and fails here too.
                    if (!bIndex || nIndex < 0 || nIndex >= shared.size())
                        return Result::Fail(Damaged(QCoreApplication::translate(
                            "SpreadsheetFile", "a cell names a missing text")));
                    strShown = shared[nIndex];
                } else if (strType == u"b") {
                    strShown = strValue == u"1" ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
                } else if (strType.isEmpty() || strType == u"n") {
                    strShown = ShownNumber(strValue);
                }
                return sheet.SetCell(nCellColumn, strShown);
            }
        } else if (xml.isCharacters() && bInValue && nPhonetic == 0) {
            // SetCell counts text only when a cell closes; this bounds a single cell while it is
            // still growing.
            if (strValue.size() + xml.text().size() > CSpreadsheetFile::kLargestText)
                return Result::Fail(
                    QCoreApplication::translate("SpreadsheetFile",
                                                "the sheet holds more than %1 MiB of text")
                        .arg(CSpreadsheetFile::kLargestText / (1024 * 1024)));
            strValue += xml.text();
        }
        return Result::Ok();
    });
}

Result ReadOds(const QByteArray& bytes, QList<QStringList>& rows) {
    qint64 nBudget = CSpreadsheetFile::kLargestUnpacked;
    CSheetRows sheet(rows);
    int nTables = 0;        // tables begun so far; only the first is read
    bool bInTable = false;  // inside the first table
    int nSkipped = 0;       // depth inside a part of a cell that it does not show (a comment)
    qint64 nRowRepeat = 1;  // how often the current row stands
    qint64 nBlankRows = 0;  // blank rows not yet added: a sheet ends with a million of them
    qint64 nColumn = 0;     // the current cell's column
    qint64 nCellRepeat = 1; // how often the current cell stands
    bool bInCell = false;
    int nParagraphs = 0;
    QString strCell;
    QStringList cells; // the current row's cells as (column, text) pairs, flattened
    // Runs parallel to cells: columns[i] is the column of cells[i], and the two are filled and
    // cleared together.
    QList<qint64> columns;

    // How often an element stands according to its attribute; missing, unreadable, zero or
    // negative counts as once.
    auto repeat = [](const QXmlStreamReader& xml, QLatin1String name) {
        bool bNumber = false;
        const qint64 n = xml.attributes().value(kOdsTable, name).toLongLong(&bNumber);
        return bNumber && n > 0 ? n : 1;
    };
    return ReadXmlEntry(
        bytes, QStringLiteral("content.xml"), nBudget, [&](const QXmlStreamReader& xml) -> Result {
            const QStringView ns = xml.namespaceUri();
            if (xml.isStartElement()) {
                // Tested before anything else, so that paragraphs inside a comment do not reach
                // the cell. The comment's start sets the depth to 1, its paragraph raises it to 2,
                // and the two end tags bring it back to 0.
                if (nSkipped > 0) {
                    ++nSkipped;
                } else if (ns == kOdsTable && xml.name() == u"table") {
                    bInTable = ++nTables == 1;
                } else if (!bInTable) {
                    return Result::Ok();
                } else if (ns == kOdsTable && xml.name() == u"table-row") {
                    nRowRepeat = repeat(xml, QLatin1String("number-rows-repeated"));
                    nColumn = 0;
                    cells.clear();
                    columns.clear();
                } else if (ns == kOdsTable &&
                           (xml.name() == u"table-cell" || xml.name() == u"covered-table-cell")) {
                    // A covered cell lies under a merged one but still takes up its column, so it
                    // is handled like any other to keep later cells in place.
                    nCellRepeat = repeat(xml, QLatin1String("number-columns-repeated"));
                    bInCell = true;
                    nParagraphs = 0;
                    strCell.clear();
                } else if (ns == kOdsOffice && xml.name() == u"annotation") {
                    nSkipped = 1;
                } else if (bInCell && ns == kOdsText) {
                    // A line break goes between paragraphs, not before the first: "a" and "b"
                    // become "a", a line break, "b".
                    if (xml.name() == u"p" && nParagraphs++ > 0) {
                        strCell += u'\n';
                    } else if (xml.name() == u"s") {
                        bool bNumber = false;
                        const int nSpaces =
                            xml.attributes().value(kOdsText, QLatin1String("c")).toInt(&bNumber);
                        // A count of 3 gives three blanks, a missing or unusable one gives one.
                        // The cap keeps one short element from unfolding into a huge text.
                        strCell += QString(bNumber && nSpaces > 0 ? qMin(nSpaces, 1024) : 1, u' ');
                    } else if (xml.name() == u"tab") {
                        strCell += u'\t';
                    } else if (xml.name() == u"line-break") {
                        strCell += u'\n';
                    }
                }
            } else if (xml.isEndElement()) {
                if (nSkipped > 0) {
                    --nSkipped;
                } else if (!bInTable) {
                    return Result::Ok();
                } else if (ns == kOdsTable && xml.name() == u"table") {
                    bInTable = false;
                } else if (ns == kOdsTable &&
                           (xml.name() == u"table-cell" || xml.name() == u"covered-table-cell")) {
                    bInCell = false;
                    if (!strCell.isEmpty()) {
                        // The whole run of repeats must fit, and this is checked before the loop,
                        // so a large count fails instead of filling memory. Empty cells skip the
                        // check, which lets a row end in a long run of them.
                        if (nColumn + nCellRepeat > CSpreadsheetFile::kLastColumn)
                            return Result::Fail(
                                QCoreApplication::translate(
                                    "SpreadsheetFile",
                                    "row %1 has a cell beyond column %2 (a table of sounds has "
                                    "five columns)")
                                    .arg(sheet.RowCount() + nBlankRows + 1)
                                    .arg(CSpreadsheetFile::kLastColumn));
                        // At column 1 with a repeat of 3, the text goes to columns 1, 2 and 3, and
                        // the next cell starts at 4.
                        for (qint64 i = 0; i < nCellRepeat; ++i) {
                            cells.append(strCell);
                            columns.append(nColumn + i);
                        }
                    }
                    nColumn += nCellRepeat;
                } else if (ns == kOdsTable && xml.name() == u"table-row") {
                    if (cells.isEmpty()) {
                        // Blank rows are just counted until a filled row follows; those at the
                        // sheet's end are therefore not added.
                        nBlankRows += nRowRepeat;
                        return Result::Ok();
                    }
                    for (qint64 nTime = 0; nTime < nRowRepeat; ++nTime) {
                        // With 1 row held and 3 blank ones waiting, this asks for row 5, and
                        // StartRow adds rows 2 to 4 itself.
                        if (const Result started =
                                sheet.StartRow(sheet.RowCount() + nBlankRows + 1);
                            !started)
                            return started;
                        // The blank rows stand before the first copy only: a row repeated twice
                        // after them becomes rows 5 and 6.
                        nBlankRows = 0;
                        for (qsizetype i = 0; i < cells.size(); ++i) {
                            if (const Result set = sheet.SetCell(columns[i], cells[i]); !set)
                                return set;
                        }
                    }
                }
            } else if (xml.isCharacters() && bInCell && nSkipped == 0) {
                // Takes the text as displayed, also from elements nested in a paragraph, and not
                // the cell's value attributes, so numbers and dates keep the look they have in the
                // sheet. The size is checked here because SetCell counts it only at the row's end.
                if (strCell.size() + xml.text().size() > CSpreadsheetFile::kLargestText)
                    return Result::Fail(
                        QCoreApplication::translate("SpreadsheetFile",
                                                    "the sheet holds more than %1 MiB of text")
                            .arg(CSpreadsheetFile::kLargestText / (1024 * 1024)));
                strCell += xml.text();
            }
            return Result::Ok();
        });
}

} // namespace

// Looks at the signature of a first zip entry and nothing more: other zip-based documents pass as
// well, and Read tells them apart.
bool CSpreadsheetFile::IsZipArchive(const QByteArray& bytes) {
    return bytes.startsWith("PK\x03\x04");
}

Result CSpreadsheetFile::Read(const QByteArray& bytes) {
    // Results of an earlier call go first, so a failure on any of the early returns below leaves
    // both members empty.
    m_rows.clear();
    m_strKind.clear();
    QStringList names;
    if (const Result listed = ListEntries(bytes, names); !listed)
        return listed;
    Result read;
    if (names.contains(QStringLiteral("xl/workbook.xml"))) {
        m_strKind = QStringLiteral("xlsx");
        read = ReadXlsx(bytes, names, m_rows);
    } else if (names.contains(QStringLiteral("content.xml")) &&
               names.contains(QStringLiteral("mimetype"))) {
        // A text document or a presentation has content.xml too, but no table of its own first.
        qint64 nBudget = 256;
        QByteArray type;
        // The budget of 256 bytes is ample for the expected type, which takes 46. A longer or
        // unreadable entry fails, and the message below replaces ReadEntry's own.
        if (const Result typed = ReadEntry(bytes, QStringLiteral("mimetype"), nBudget,
                                           [&](const QByteArray& piece) {
                                               type += piece;
                                               return Result::Ok();
                                           });
            !typed)
            return Result::Fail(QCoreApplication::translate(
                "SpreadsheetFile", "the file is a zip archive but no spreadsheet (save the table "
                                   "as .xlsx, .ods or CSV UTF-8)"));
        // Blanks and line ends around the type are ignored, but the rest must match exactly. The
        // message shows at most 80 characters of what was found instead.
        if (type.trimmed() != "application/vnd.oasis.opendocument.spreadsheet")
            return Result::Fail(QCoreApplication::translate(
                                    "SpreadsheetFile",
                                    "the file is an OpenDocument file of type %1, not a "
                                    "spreadsheet (save the table as .ods, .xlsx or CSV UTF-8)")
                                    .arg(QString::fromLatin1(type.trimmed().left(80))));
        m_strKind = QStringLiteral("ods");
        read = ReadOds(bytes, m_rows);
    } else if (names.contains(QStringLiteral("word/document.xml"))) {
        return Result::Fail(QCoreApplication::translate(
            "SpreadsheetFile", "the file is a Word document, not a spreadsheet (save the table "
                               "as .xlsx, .ods or CSV UTF-8)"));
    } else {
        return Result::Fail(QCoreApplication::translate(
            "SpreadsheetFile", "the file is a zip archive but no spreadsheet (save the table as "
                               ".xlsx, .ods or CSV UTF-8)"));
    }
    // The readers fill m_rows as they go, so a failure midway leaves rows of the part already
    // read. They are dropped here, so that a failed Read does not pass for a shorter sheet.
    if (!read) {
        m_rows.clear();
        m_strKind.clear();
    }
    return read;
}
