#include "authoring/project/SoundTable.h"

#include "authoring/project/ProjectFolder.h"
#include "authoring/project/SpreadsheetFile.h"
#include "platform/SafeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>

#include <algorithm>
#include <iterator>
#include <optional>

namespace {

// Splits a table into records of fields. A quoted field may hold the separator, line breaks and
// doubled quotes; a quote inside an unquoted field is taken as it is, as spreadsheets do.
QList<QStringList> SplitRecords(const QString& strTable, QChar separator) {
    QList<QStringList> records;
    QStringList fields;
    QString strField;
    bool bQuoted = false;    // inside a quoted field
    bool bWasQuoted = false; // the field began with a quote
    const qsizetype nSize = strTable.size();
    auto endField = [&] {
        fields.append(bWasQuoted ? strField : strField.trimmed());
        strField.clear();
        bWasQuoted = false;
    };
    for (qsizetype i = 0; i < nSize; ++i) {
        const QChar c = strTable[i];
        if (bQuoted) {
            if (c == u'"' && i + 1 < nSize && strTable[i + 1] == u'"') {
                strField += u'"';
                ++i;
            } else if (c == u'"') {
                bQuoted = false;
            } else {
                strField += c;
            }
        } else if (c == u'"' && strField.trimmed().isEmpty() && !bWasQuoted) {
            strField.clear();
            bQuoted = true;
            bWasQuoted = true;
        } else if (c == separator) {
            endField();
        } else if (c == u'\n' || c == u'\r') {
            if (c == u'\r' && i + 1 < nSize && strTable[i + 1] == u'\n')
                ++i;
            endField();
            records.append(fields);
            fields.clear();
        } else if (!bWasQuoted) {
            strField += c;
        }
    }
    if (!strField.isEmpty() || bWasQuoted || !fields.isEmpty()) {
        endField();
        records.append(fields);
    }
    return records;
}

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
        if (!strField.trimmed().isEmpty())
            return false;
    }
    return true;
}

// A decimal OID written with digits only (a spreadsheet may pad it: "00007").
std::optional<int> ParseOidField(const QString& strText) {
    const QString strDigits = strText.trimmed();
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

QString GroupLetter(int nGroup) {
    return nGroup == 0 ? QStringLiteral("A") : QStringLiteral("B");
}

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
    if (const QString strKind = NoTableKind(bytes); !strKind.isEmpty())
        return Result::Fail(strKind);
    if (CSpreadsheetFile::IsZipArchive(bytes)) {
        CSpreadsheetFile sheet;
        if (const Result read = sheet.Read(bytes); !read)
            return read;
        m_strReadAs = sheet.Kind();
        return ParseRecords(sheet.Rows(), strFolder, strDefaultVoice);
    }
    QString strTable;
    if (const Result decoded = DecodeTable(bytes, encoding, legacy, strTable, m_strReadAs);
        !decoded)
        return decoded;
    return ParseRecords(SplitRecords(strTable, FindSeparator(strTable)), strFolder,
                        strDefaultVoice);
}

Result CSoundTable::ParseRecords(const QList<QStringList>& records, const QString& strFolder,
                                 const QString& strDefaultVoice) {
    m_rows.clear();
    // The first row is a header when its first field is not an OID.
    int nFirst = 0;
    while (nFirst < records.size() && IsBlankRecord(records[nFirst]))
        ++nFirst;
    if (nFirst == records.size())
        return Result::Fail(QCoreApplication::translate("SoundTable", "the table has no rows"));
    int columns[kColumns] = {0, 1, -1, -1, 3};
    bool bHeader = false;
    if (!ParseOidField(records[nFirst].value(0))) {
        const QString strFirst = records[nFirst].value(0).trimmed();
        bool bNumber = !strFirst.isEmpty();
        for (const QChar c : strFirst)
            bNumber = bNumber && (c.isDigit() || c == u'-' || c == u'+');
        bHeader = !bNumber;
    }
    if (bHeader) {
        std::fill(std::begin(columns), std::end(columns), -1);
        const QStringList& header = records[nFirst];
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
    }

    const QDir folder(strFolder);
    QHash<int, int> rowOfSound; // OID and group -> the first row that has it
    for (int nRecord = nFirst + (bHeader ? 1 : 0); nRecord < records.size(); ++nRecord) {
        const QStringList& fields = records[nRecord];
        if (IsBlankRecord(fields))
            continue;
        auto field = [&](int nColumn) {
            return columns[nColumn] < 0 ? QString() : fields.value(columns[nColumn]);
        };
        SoundTableRow row;
        row.nRow = nRecord + 1;
        const std::optional<int> oid = ParseOidField(field(kOid));
        if (oid)
            row.nOid = *oid;
        else
            row.problems.append(QCoreApplication::translate(
                                    "SoundTable", "the OID \"%1\" is not a number from 1 to %2")
                                    .arg(field(kOid).trimmed())
                                    .arg(ProjectFolder::kLastOid));
        const QString strGroup = field(kGroup).trimmed().toUpper();
        if (strGroup == QLatin1String("B"))
            row.nGroup = 1;
        else if (!strGroup.isEmpty() && strGroup != QLatin1String("A"))
            row.problems.append(
                QCoreApplication::translate("SoundTable", "the group \"%1\" is neither A nor B")
                    .arg(field(kGroup)));

        QString strFile = field(kFile).trimmed();
        QString strText = field(kText);
        if (!bHeader) {
            // Without a header the third column is a file or a text, by its extension.
            const QString strThird = fields.value(2);
            if (IsAudioFileName(strThird.trimmed()))
                strFile = strThird.trimmed();
            else
                strText = strThird;
        }
        const QString strVoice = field(kVoice).trimmed().toLower();
        row.strVoice = strVoice.isEmpty() ? strDefaultVoice : strVoice;
        if (!strFile.isEmpty() && !strText.trimmed().isEmpty()) {
            row.problems.append(
                QCoreApplication::translate("SoundTable", "the row has both a file and a text"));
        } else if (!strFile.isEmpty()) {
            row.strFile = QDir::cleanPath(folder.absoluteFilePath(strFile));
            const QFileInfo info(row.strFile);
            if (!IsAudioFileName(strFile))
                row.problems.append(
                    QCoreApplication::translate("SoundTable", "%1 is not an audio file (%2)")
                        .arg(strFile, AudioFileExtensions().join(u' ')));
            else if (!info.exists())
                row.problems.append(
                    QCoreApplication::translate("SoundTable", "%1: no such file").arg(strFile));
            else if (!PlainFileSize(row.strFile))
                row.problems.append(
                    QCoreApplication::translate("SoundTable", "%1 is not a plain file")
                        .arg(strFile));
            if (!SpeechVoices().contains(row.strVoice))
                row.problems.append(
                    QCoreApplication::translate("SoundTable", "unknown voice \"%1\" (%2)")
                        .arg(row.strVoice, SpeechVoices().join(QStringLiteral(", "))));
        } else if (!strText.trimmed().isEmpty()) {
            row.strText = strText;
            if (const QString strProblem = SpeechProblem(strText, row.strVoice, kDefaultSpeech);
                !strProblem.isEmpty())
                row.problems.append(strProblem);
        } else {
            row.problems.append(
                QCoreApplication::translate("SoundTable", "the row has neither a file nor a text"));
        }
        if (row.nOid > 0) {
            const int nKey = row.nOid * 2 + row.nGroup;
            const auto found = rowOfSound.constFind(nKey);
            if (found != rowOfSound.constEnd())
                row.problems.append(QCoreApplication::translate(
                                        "SoundTable", "OID %1 of group %2 is also in row %3")
                                        .arg(row.nOid)
                                        .arg(GroupLetter(row.nGroup))
                                        .arg(*found));
            else
                rowOfSound.insert(nKey, row.nRow);
        }
        m_rows.append(row);
    }
    if (m_rows.isEmpty())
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
            ProjectFolder::SoundFile(row.nGroup == 0 ? strGroupA : strGroupB, row.nOid);
        if (QFileInfo::exists(strTarget))
            row.problems.append(
                QCoreApplication::translate("SoundTable", "group %1 has a sound for OID %2 already")
                    .arg(GroupLetter(row.nGroup))
                    .arg(row.nOid));
    }
}

QStringList CSoundTable::Problems() const {
    QStringList problems;
    for (const SoundTableRow& row : m_rows) {
        for (const QString& strProblem : row.problems)
            problems.append(QCoreApplication::translate("SoundTable", "row %1: %2")
                                .arg(row.nRow)
                                .arg(strProblem));
    }
    return problems;
}

QList<ImportItem> CSoundTable::Items(const QString& strGroupA, const QString& strGroupB) const {
    QList<ImportItem> items;
    for (const SoundTableRow& row : m_rows) {
        ImportItem item;
        item.strSource = row.strFile;
        item.strTarget =
            ProjectFolder::SoundFile(row.nGroup == 0 ? strGroupA : strGroupB, row.nOid);
        item.strText = row.strText;
        item.strVoice = row.strVoice;
        items.append(item);
    }
    return items;
}
