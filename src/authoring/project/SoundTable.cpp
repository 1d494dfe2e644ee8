#include "authoring/project/SoundTable.h"

#include "authoring/project/AudioFileNames.h"
#include "authoring/project/ProjectFolder.h"
#include "authoring/project/SpeechVoices.h"
#include "authoring/project/SpreadsheetFile.h"
#include "platform/SafeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <iterator>
#include <optional>

namespace {

// Whether the text has nothing but blanks, without making a trimmed copy of it.
bool IsBlank(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

// Whether files exist, known from their folders' listings: a table of a million names that do
// not exist is answered from one listing of their folder instead of a million calls to the file
// system. A folder is listed once; a folder that is not in its parent's listing is none.
class CFileLookup {
public:
    // strPath is absolute and clean.
    bool Exists(const QString& strPath) {
        const qsizetype nSlash = strPath.lastIndexOf(u'/');
        if (nSlash <= 0)
            return QFileInfo::exists(strPath);
        const QString strParent = strPath.left(nSlash);
        const Listing& listing = Names(strParent);
        if (listing.bUnlisted)
            return QFileInfo::exists(strPath);
        return listing.names.contains(QStringView(strPath).mid(nSlash + 1).toString());
    }

private:
    struct Listing {
        bool bUnlisted = false; // could not be listed: ask the file system for each name
        QSet<QString> names;    // empty for a folder that does not exist
    };
    const Listing& Names(const QString& strFolder) {
        if (const auto known = m_folders.constFind(strFolder); known != m_folders.constEnd())
            return *known;
        Listing listing;
        if (m_folders.size() >= kMostFolders) {
            listing.bUnlisted = true;
        } else if (Exists(strFolder)) {
            const QDir folder(strFolder);
            if (!folder.isReadable())
                listing.bUnlisted = true;
            for (const QString& strName : folder.entryList(QDir::AllEntries | QDir::Hidden |
                                                           QDir::System | QDir::NoDotAndDotDot))
                listing.names.insert(strName);
        }
        return *m_folders.insert(strFolder, listing);
    }

    static constexpr int kMostFolders = 4096;
    QHash<QString, Listing> m_folders;
};

// The text without blanks at its ends; most fields have none, and are then not copied.
QString Trimmed(const QString& strText) {
    if (strText.isEmpty() || (!strText.front().isSpace() && !strText.back().isSpace()))
        return strText;
    return strText.trimmed();
}

// The fields a record keeps: a table has five columns, and a row of a million separators must
// not become a million strings.
constexpr int kMostFields = 256;

// Reads a table's records one at a time, so that a table is checked as it is read and never held
// split whole. A quoted field may hold the separator, line breaks and doubled quotes; text after
// its closing quote is kept, as spreadsheets keep it; a quote inside an unquoted field is taken as
// it is. A quote that never closes stops the reading at its record.
class CRecordReader {
public:
    CRecordReader(const QString& strTable, QChar separator)
        : m_strTable(strTable), m_separator(separator) {}

    // The next record's fields (at most kMostFields); false at the end of the table or at a quote
    // that is never closed (Unclosed()).
    bool Next(QStringList& fields) {
        fields.clear();
        m_bWide = false;
        const qsizetype nSize = m_strTable.size();
        if (m_nAt >= nSize || m_bUnclosed)
            return false;
        ++m_nRecord;
        QString strField;
        bool bQuoted = false;  // the field began with a quote
        bool bContent = false; // the field has had a character that is no blank
        auto endField = [&] {
            if (fields.size() < kMostFields)
                fields.append(bQuoted ? EndOfQuoted(strField) : Trimmed(strField));
            else
                m_bWide = m_bWide || !IsBlank(strField);
            strField.clear();
            bQuoted = false;
            bContent = false;
        };
        while (m_nAt < nSize) {
            const QChar c = m_strTable[m_nAt++];
            if (c == u'"' && !bQuoted && !bContent) {
                // Up to the closing quote, a run of text at a time; "" is one quote.
                strField.clear();
                bQuoted = true;
                for (;;) {
                    const qsizetype nQuote = m_strTable.indexOf(u'"', m_nAt);
                    if (nQuote < 0) {
                        m_bUnclosed = true;
                        fields.clear();
                        return false;
                    }
                    strField += QStringView(m_strTable).mid(m_nAt, nQuote - m_nAt);
                    m_nAt = nQuote + 1;
                    if (m_nAt < nSize && m_strTable[m_nAt] == u'"') {
                        strField += u'"';
                        ++m_nAt;
                        continue;
                    }
                    break;
                }
                m_nQuoted = strField.size();
            } else if (c == m_separator) {
                endField();
            } else if (c == u'\n' || c == u'\r') {
                if (c == u'\r' && m_nAt < nSize && m_strTable[m_nAt] == u'\n')
                    ++m_nAt;
                break;
            } else {
                strField += c;
                bContent = bContent || !c.isSpace();
            }
        }
        endField();
        return true;
    }
    // The record just read, from 1, as a spreadsheet numbers its rows.
    int Record() const { return m_nRecord; }
    // The record just read had more fields with text than kMostFields.
    bool Wide() const { return m_bWide; }
    // Next stopped at a quote that is never closed, in Record().
    bool Unclosed() const { return m_bUnclosed; }

private:
    // A quoted field ends with what follows its closing quote, blanks at its end left out.
    QString EndOfQuoted(QString& strField) const {
        qsizetype nEnd = strField.size();
        while (nEnd > m_nQuoted && strField[nEnd - 1].isSpace())
            --nEnd;
        strField.truncate(nEnd);
        return strField;
    }

    const QString& m_strTable;
    const QChar m_separator;
    qsizetype m_nAt = 0;
    qsizetype m_nQuoted = 0; // the length of the current field's quoted part
    int m_nRecord = 0;
    bool m_bWide = false;
    bool m_bUnclosed = false;
};

// The separator of the first row that holds anything: the most frequent of tab, comma and
// semicolon outside quotes (in that order when as frequent), a comma when there is none.
QChar FindSeparator(const QString& strTable) {
    const QChar candidates[] = {u'\t', u',', u';'};
    int counts[3] = {0, 0, 0};
    bool bQuoted = false;
    bool bContent = false;
    for (const QChar c : strTable) {
        if (c == u'"') {
            bQuoted = !bQuoted;
        } else if (!bQuoted && (c == u'\n' || c == u'\r')) {
            if (bContent)
                break;
        } else if (!bQuoted) {
            for (int i = 0; i < 3; ++i)
                counts[i] += c == candidates[i] ? 1 : 0;
        }
        bContent = bContent || !c.isSpace();
    }
    int nBest = 1;
    for (const int i : {0, 1, 2}) {
        if (counts[i] > counts[nBest])
            nBest = i;
    }
    return candidates[nBest];
}

QString EncodingName(TableEncoding encoding) {
    switch (encoding) {
    case TableEncoding::Utf16:
        return QStringLiteral("UTF-16");
    case TableEncoding::Gb18030:
        return QStringLiteral("GB18030");
    case TableEncoding::Big5:
        return QStringLiteral("Big5");
    default:
        return QStringLiteral("UTF-8");
    }
}

// Decodes a table's text as encoding says, or fails with what to save it as.
Result DecodeTable(const QByteArray& bytes, TableEncoding encoding, TableEncoding legacy,
                   QString& strTable, QString& strReadAs) {
    const bool bLittle = bytes.startsWith("\xFF\xFE");
    const bool bBig = bytes.startsWith("\xFE\xFF");
    if (encoding == TableEncoding::Detect) {
        if (bLittle || bBig) {
            encoding = TableEncoding::Utf16;
        } else {
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            const QString strDecoded = utf8.decode(bytes);
            encoding = utf8.hasError() ? legacy : TableEncoding::Utf8;
        }
    }
    // Each decoder is made where it is used: one moved from another loses its state.
    auto decode = [&](QStringDecoder&& decoder, bool& bError) {
        if (!decoder.isValid()) {
            bError = true;
            return QString();
        }
        QString strText = decoder.decode(bytes);
        bError = decoder.hasError();
        return strText;
    };
    bool bError = false;
    switch (encoding) {
    case TableEncoding::Utf16:
        strTable = decode(QStringDecoder(bBig ? QStringDecoder::Utf16BE : QStringDecoder::Utf16LE,
                                         QStringDecoder::Flag::Stateless),
                          bError);
        bError = bError || bytes.size() % 2 != 0;
        break;
    case TableEncoding::Gb18030:
        strTable = decode(QStringDecoder("GB18030", QStringDecoder::Flag::Stateless), bError);
        break;
    case TableEncoding::Big5:
        strTable = decode(QStringDecoder("Big5", QStringDecoder::Flag::Stateless), bError);
        break;
    default:
        strTable =
            decode(QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless), bError);
        break;
    }
    strReadAs = EncodingName(encoding);
    if (bError)
        return Result::Fail(QCoreApplication::translate(
                                "SoundTable",
                                "the table is not %1 text (save it as CSV UTF-8, or choose the "
                                "encoding it was saved in)")
                                .arg(strReadAs));
    if (strTable.startsWith(QChar(0xFEFF)))
        strTable.remove(0, 1);
    if (strTable.contains(QChar(0)))
        return Result::Fail(QCoreApplication::translate(
            "SoundTable", "the file holds binary data, not a table (save the table as CSV UTF-8, "
                          ".xlsx or .ods)"));
    return Result::Ok();
}

// What a file that is no table is, by its first bytes; empty when it may be one.
QString NoTableKind(const QByteArray& bytes) {
    if (bytes.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return QCoreApplication::translate(
            "SoundTable",
            "the file is an Excel 97-2003 workbook (.xls), which is not read: save it as .xlsx or "
            "CSV UTF-8");
    if (bytes.startsWith("%PDF"))
        return QCoreApplication::translate(
            "SoundTable", "the file is a PDF document, not a table: save the table as CSV UTF-8, "
                          ".xlsx or .ods");
    return QString();
}

bool IsBlankRecord(const QStringList& fields) {
    for (const QString& strField : fields) {
        if (!IsBlank(strField))
            return false;
    }
    return true;
}

// A decimal OID written with digits only (a spreadsheet may pad it: "00007").
std::optional<int> ParseOidField(const QString& strText) {
    const QString strDigits = Trimmed(strText);
    if (strDigits.isEmpty() || strDigits.size() > 9)
        return std::nullopt;
    for (const QChar c : strDigits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    const int nOid = strDigits.toInt();
    if (!ProjectFolder::IsSoundOid(nOid))
        return std::nullopt;
    return nOid;
}

enum Column { kOid, kGroup, kFile, kText, kVoice, kColumns };

const char* const kColumnNames[kColumns] = {"oid", "group", "file", "text", "voice"};

} // namespace

Result CSoundTable::Load(const QString& strPath, const QString& strDefaultVoice,
                         TableEncoding encoding, TableEncoding legacy) {
    m_rows.clear();
    m_strReadAs.clear();
    QFile file;
    if (const Result opened = OpenPlainFile(file, strPath, QIODevice::ReadOnly); !opened)
        return opened;
    const QByteArray bytes = file.read(kLargestTable + 1);
    if (file.error() != QFileDevice::NoError)
        return Result::Fail(QCoreApplication::translate("SoundTable", "cannot read %1: %2")
                                .arg(strPath, file.errorString()));
    if (bytes.size() > kLargestTable)
        return Result::Fail(QCoreApplication::translate("SoundTable", "%1 is larger than %2 MiB")
                                .arg(strPath)
                                .arg(kLargestTable / (1024 * 1024)));
    return Parse(bytes, QFileInfo(strPath).absolutePath(), strDefaultVoice, encoding, legacy);
}

std::optional<TableEncoding> CSoundTable::EncodingNamed(const QString& strName) {
    const QString strLower = strName.trimmed().toLower();
    if (strLower == u"utf-8")
        return TableEncoding::Utf8;
    if (strLower == u"utf-16")
        return TableEncoding::Utf16;
    if (strLower == u"gb18030")
        return TableEncoding::Gb18030;
    if (strLower == u"big5")
        return TableEncoding::Big5;
    return std::nullopt;
}

TableEncoding CSoundTable::LegacyEncodingFor(int nLanguage) {
    return nLanguage == 1 ? TableEncoding::Big5 : TableEncoding::Gb18030;
}

Result CSoundTable::Parse(const QByteArray& bytes, const QString& strFolder,
                          const QString& strDefaultVoice, TableEncoding encoding,
                          TableEncoding legacy) {
    m_rows.clear();
    m_strReadAs.clear();
    m_nRowCount = m_nBadRows = m_nProblems = 0;
    if (const QString strKind = NoTableKind(bytes); !strKind.isEmpty())
        return Result::Fail(strKind);
    if (CSpreadsheetFile::IsZipArchive(bytes)) {
        CSpreadsheetFile sheet;
        if (const Result read = sheet.Read(bytes); !read)
            return read;
        m_strReadAs = sheet.Kind();
        const QList<QStringList>& sheetRows = sheet.Rows();
        qsizetype nNext = 0;
        return ParseRecords(
            [&](QStringList& fields, int& nRecord, bool& bWide) {
                if (nNext >= sheetRows.size())
                    return false;
                fields = sheetRows[nNext++];
                nRecord = static_cast<int>(nNext);
                bWide = false;
                return true;
            },
            strFolder, strDefaultVoice);
    }
    QString strTable;
    if (const Result decoded = DecodeTable(bytes, encoding, legacy, strTable, m_strReadAs);
        !decoded)
        return decoded;
    CRecordReader reader(strTable, FindSeparator(strTable));
    const Result read = ParseRecords(
        [&](QStringList& fields, int& nRecord, bool& bWide) {
            const bool bRecord = reader.Next(fields);
            nRecord = reader.Record();
            bWide = reader.Wide();
            return bRecord;
        },
        strFolder, strDefaultVoice);
    // A quote that never closes would take the rest of the table into one field.
    if (reader.Unclosed()) {
        m_rows.clear();
        m_nRowCount = m_nBadRows = m_nProblems = 0;
        return Result::Fail(QCoreApplication::translate(
                                "SoundTable", "row %1: a quote opens a field that is never closed")
                                .arg(reader.Record()));
    }
    return read;
}

Result CSoundTable::ParseRecords(const RecordSource& nextRecord, const QString& strFolder,
                                 const QString& strDefaultVoice) {
    m_rows.clear();
    m_nProblems = 0;
    m_nRowCount = 0;
    m_nBadRows = 0;
    // The first row is a header when its first field is not an OID.
    QStringList fields;
    int nRecord = 0;
    bool bWide = false;
    bool bAny = false;
    while ((bAny = nextRecord(fields, nRecord, bWide)) && IsBlankRecord(fields)) {
    }
    if (!bAny)
        return Result::Fail(QCoreApplication::translate("SoundTable", "the table has no rows"));
    int columns[kColumns] = {0, 1, -1, -1, 3};
    bool bHeader = false;
    if (!ParseOidField(fields.value(0))) {
        const QString strFirst = fields.value(0).trimmed();
        bool bNumber = !strFirst.isEmpty();
        for (const QChar c : strFirst)
            bNumber = bNumber && (c.isDigit() || c == u'-' || c == u'+');
        bHeader = !bNumber;
    }
    if (bHeader) {
        if (bWide)
            return Result::Fail(
                QCoreApplication::translate("SoundTable", "the header has more than %1 columns")
                    .arg(kMostFields));
        std::fill(std::begin(columns), std::end(columns), -1);
        const QStringList& header = fields;
        for (int nColumn = 0; nColumn < header.size(); ++nColumn) {
            const QString strName = header[nColumn].trimmed().toLower();
            if (strName.isEmpty())
                continue;
            int nKnown = -1;
            for (int k = 0; k < kColumns; ++k) {
                if (strName == QLatin1String(kColumnNames[k]))
                    nKnown = k;
            }
            if (nKnown < 0)
                return Result::Fail(
                    QCoreApplication::translate(
                        "SoundTable",
                        "unknown column \"%1\" in the header (oid, group, file, text, voice)")
                        .arg(header[nColumn].trimmed()));
            if (columns[nKnown] >= 0)
                return Result::Fail(
                    QCoreApplication::translate("SoundTable", "the column \"%1\" is named twice")
                        .arg(strName));
            columns[nKnown] = nColumn;
        }
        if (columns[kOid] < 0 || (columns[kFile] < 0 && columns[kText] < 0))
            return Result::Fail(QCoreApplication::translate(
                "SoundTable",
                "the header needs an \"oid\" column and a \"file\" or \"text\" column"));
        if (!nextRecord(fields, nRecord, bWide))
            fields.clear();
    }

    const QDir folder(strFolder);
    QHash<int, int> rowOfSound; // OID and group -> the first row that has it
    // Whether the files that exist are plain files: a table of one name a row must not look at
    // it a million times.
    QHash<QString, int> fileStates;
    enum { kFileOk, kNoFile, kNoPlainFile };
    CFileLookup files;
    for (bool bRecord = !fields.isEmpty(); bRecord; bRecord = nextRecord(fields, nRecord, bWide)) {
        if (IsBlankRecord(fields))
            continue;
        auto field = [&](int nColumn) {
            return columns[nColumn] < 0 ? QString() : fields.value(columns[nColumn]);
        };
        SoundTableRow row;
        row.nRow = nRecord;
        row.strOidText = Trimmed(field(kOid));
        row.strGroupText = Trimmed(field(kGroup));
        // Past the problems listed, the rest are only counted: their words would cost more than
        // the whole reading of a table of a million wrong rows.
        const bool bListing = m_nProblems < kListedProblems;
        int nRowProblems = 0;
        auto problem = [&](auto words) {
            ++nRowProblems;
            if (bListing)
                row.problems.append(words());
        };
        const std::optional<int> oid = ParseOidField(row.strOidText);
        if (oid)
            row.nOid = *oid;
        else
            problem([&] {
                return QCoreApplication::translate("SoundTable",
                                                   "the OID \"%1\" is not a number from 1 to %2")
                    .arg(row.strOidText)
                    .arg(ProjectFolder::kLastOid);
            });
        const QString strGroup = row.strGroupText.toUpper();
        if (strGroup == GroupLetter(SoundGroup::B))
            row.group = SoundGroup::B;
        else if (!strGroup.isEmpty() && strGroup != GroupLetter(SoundGroup::A))
            problem([&] {
                return QCoreApplication::translate("SoundTable",
                                                   "the group \"%1\" is neither A nor B")
                    .arg(row.strGroupText);
            });

        QString strFile = Trimmed(field(kFile));
        QString strText = field(kText);
        if (!bHeader) {
            // Without a header the third column is a file or a text, by its extension.
            const QString strThird = fields.value(2);
            const QString strTrimmed = Trimmed(strThird);
            if (IsAudioFileName(strTrimmed))
                strFile = strTrimmed;
            else
                strText = strThird;
        }
        const QString strVoice = Trimmed(field(kVoice)).toLower();
        // A voice as users name it ("cmn") becomes the one espeak-ng speaks it with; an unknown
        // one stays as written, for its problem.
        const QString strNamed = strVoice.isEmpty() ? strDefaultVoice : strVoice;
        row.strVoice = SpeechVoiceNamed(strNamed);
        if (row.strVoice.isEmpty())
            row.strVoice = strNamed;
        if (!strFile.isEmpty() && !IsBlank(strText)) {
            problem([] {
                return QCoreApplication::translate("SoundTable",
                                                   "the row has both a file and a text");
            });
        } else if (!strFile.isEmpty()) {
            // A file is copied or decoded as it is: the voice is a text's only.
            row.strFile = QDir::cleanPath(folder.absoluteFilePath(strFile));
            if (!IsAudioFileName(strFile)) {
                problem([&] {
                    return QCoreApplication::translate("SoundTable", "%1 is not an audio file (%2)")
                        .arg(strFile, AudioFileExtensions().join(u' '));
                });
            } else {
                int nState = kNoFile;
                if (files.Exists(row.strFile)) {
                    const auto known = fileStates.constFind(row.strFile);
                    if (known != fileStates.constEnd()) {
                        nState = *known;
                    } else {
                        nState = PlainFileSize(row.strFile) ? kFileOk : kNoPlainFile;
                        if (fileStates.size() < 65536)
                            fileStates.insert(row.strFile, nState);
                    }
                }
                if (nState == kNoFile)
                    problem([&] {
                        return QCoreApplication::translate("SoundTable", "%1: no such file")
                            .arg(strFile);
                    });
                else if (nState == kNoPlainFile)
                    problem([&] {
                        return QCoreApplication::translate("SoundTable", "%1 is not a plain file")
                            .arg(strFile);
                    });
            }
        } else if (!IsBlank(strText)) {
            row.strText = strText;
            if (const QString strProblem = SpeechProblem(strText, row.strVoice, kDefaultSpeech);
                !strProblem.isEmpty())
                problem([&] { return strProblem; });
        } else {
            problem([] {
                return QCoreApplication::translate("SoundTable",
                                                   "the row has neither a file nor a text");
            });
        }
        if (row.nOid > 0) {
            const int nKey = row.nOid * 2 + GroupIndex(row.group);
            const auto found = rowOfSound.constFind(nKey);
            if (found != rowOfSound.constEnd())
                problem([&] {
                    return QCoreApplication::translate("SoundTable",
                                                       "OID %1 of group %2 is also in row %3")
                        .arg(row.nOid)
                        .arg(GroupLetter(row.group))
                        .arg(*found);
                });
            else
                rowOfSound.insert(nKey, row.nRow);
        }
        ++m_nRowCount;
        m_nProblems += nRowProblems;
        m_nBadRows += nRowProblems > 0 ? 1 : 0;
        // Rows past the listed problems are counted, not kept: such a table is not imported.
        if (nRowProblems == 0 || bListing)
            m_rows.append(row);
    }
    if (m_nRowCount == 0)
        return Result::Fail(QCoreApplication::translate("SoundTable", "the table has no rows"));
    return Result::Ok();
}

void CSoundTable::CheckTargets(const QString& strGroupA, const QString& strGroupB, bool bReplace) {
    if (bReplace)
        return;
    for (SoundTableRow& row : m_rows) {
        if (row.nOid <= 0)
            continue;
        const QString strTarget =
            ProjectFolder::SoundFile(row.group == SoundGroup::A ? strGroupA : strGroupB, row.nOid);
        if (!QFileInfo::exists(strTarget))
            continue;
        m_nBadRows += row.problems.isEmpty() ? 1 : 0;
        ++m_nProblems;
        row.problems.append(
            QCoreApplication::translate("SoundTable", "group %1 has a sound for OID %2 already")
                .arg(GroupLetter(row.group))
                .arg(row.nOid));
    }
}

QStringList CSoundTable::Problems() const {
    QStringList problems;
    for (const SoundTableRow& row : m_rows) {
        for (const QString& strProblem : row.problems) {
            if (problems.size() == kListedProblems)
                break;
            problems.append(QCoreApplication::translate("SoundTable", "row %1: %2")
                                .arg(row.nRow)
                                .arg(strProblem));
        }
    }
    if (m_nProblems > problems.size())
        problems.append(QCoreApplication::translate("SoundTable", "and %1 more problems")
                            .arg(m_nProblems - problems.size()));
    return problems;
}

QList<ImportItem> CSoundTable::Items(const QString& strGroupA, const QString& strGroupB) const {
    QList<ImportItem> items;
    for (const SoundTableRow& row : m_rows) {
        ImportItem item;
        item.strSource = row.strFile;
        item.strTarget =
            ProjectFolder::SoundFile(row.group == SoundGroup::A ? strGroupA : strGroupB, row.nOid);
        item.strText = row.strText;
        item.strVoice = row.strVoice;
        items.append(item);
    }
    return items;
}
