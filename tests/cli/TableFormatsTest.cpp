// Tables of sounds as spreadsheets save them, imported with lexmora-cli import-table: text in the
// legacy Chinese encodings and in UTF-16 made by iconv, semicolons, and .xlsx and .ods workbooks
// written by python3's zipfile.
#include "support/CliProjectTest.h"
#include "support/CliRun.h"
#include "support/TestFiles.h"
#include "support/ToneMp3.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// The UTF-8 text in the encoding iconv calls pTo.
QByteArray Iconv(const QString& strText, const char* pTo) {
    QProcess iconv;
    iconv.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("UTF-8"),
                                          QStringLiteral("-t"), QLatin1String(pTo)});
    iconv.write(strText.toUtf8());
    iconv.closeWriteChannel();
    EXPECT_TRUE(iconv.waitForFinished(10000));
    EXPECT_EQ(iconv.exitCode(), 0) << iconv.readAllStandardError().toStdString();
    return iconv.readAllStandardOutput();
}

// Writes a workbook of one sheet of rows (cells separated by "|"; cells of digits are numbers)
// and a second sheet that must not be read. "xlsx" names its sheets' parts in the opposite
// order of the workbook's, so that only the workbook's relationships find the first; "ods" ends
// its sheet with the million blank rows and thousand blank columns a spreadsheet writes;
// "bomb" is an .xlsx whose sheet unpacks to 100 MiB.
const char kWorkbookScript[] = R"(
import sys, zipfile
from xml.sax.saxutils import escape
out, kind = sys.argv[1], sys.argv[2]
rows = [r.split('|') for r in sys.argv[3:]]
z = zipfile.ZipFile(out, 'w', zipfile.ZIP_DEFLATED)
main = 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'
rel = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'
if kind in ('xlsx', 'bomb'):
    strings = []
    sheet = '<?xml version="1.0"?><worksheet xmlns="%s"><sheetData>' % main
    for r, row in enumerate(rows, 1):
        sheet += '<row r="%d">' % r
        for c, v in enumerate(row):
            ref = '%s%d' % (chr(65 + c), r)
            if v == '':
                continue
            if v.isdigit():
                sheet += '<c r="%s"><v>%s</v></c>' % (ref, v)
            else:
                strings.append(v)
                sheet += '<c r="%s" t="s"><v>%d</v></c>' % (ref, len(strings) - 1)
        sheet += '</row>'
    z.writestr('[Content_Types].xml', '<?xml version="1.0"?><Types/>')
    z.writestr('xl/workbook.xml', '<?xml version="1.0"?><workbook xmlns="%s" xmlns:r="%s">'
               '<sheets><sheet name="Sounds" sheetId="1" r:id="rId7"/>'
               '<sheet name="Notes" sheetId="2" r:id="rId8"/></sheets></workbook>' % (main, rel))
    z.writestr('xl/_rels/workbook.xml.rels', '<?xml version="1.0"?><Relationships xmlns='
               '"http://schemas.openxmlformats.org/package/2006/relationships">'
               '<Relationship Id="rId8" Target="worksheets/sheet1.xml"/>'
               '<Relationship Id="rId7" Target="worksheets/sheet2.xml"/></Relationships>')
    z.writestr('xl/worksheets/sheet1.xml', '<?xml version="1.0"?><worksheet xmlns="%s">'
               '<sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>notes</t></is></c></row>'
               '</sheetData></worksheet>' % main)
    z.writestr('xl/sharedStrings.xml', '<?xml version="1.0"?><sst xmlns="%s">%s</sst>'
               % (main, ''.join('<si><t>%s</t></si>' % escape(s) for s in strings)))
    with z.open('xl/worksheets/sheet2.xml', 'w') as part:
        part.write(sheet.encode())
        if kind == 'bomb':
            for i in range(100 * 1024):
                part.write(b'<!--' + b'x' * 1017 + b'-->')
        part.write(b'</sheetData></worksheet>')
else:
    z.writestr('mimetype', 'application/vnd.oasis.opendocument.spreadsheet',
               compress_type=zipfile.ZIP_STORED)
    ns = ('xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
          'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
          'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"')
    body = ''
    for row in rows:
        body += '<table:table-row>'
        for v in row:
            if v == '':
                body += '<table:table-cell/>'
            elif v.isdigit():
                body += ('<table:table-cell office:value-type="float" office:value="%s">'
                         '<text:p>%s</text:p></table:table-cell>' % (v, v))
            else:
                body += ('<table:table-cell office:value-type="string"><text:p>%s</text:p>'
                         '</table:table-cell>' % escape(v))
        body += '<table:table-cell table:number-columns-repeated="1020"/></table:table-row>'
    body += ('<table:table-row table:number-rows-repeated="1048000">'
             '<table:table-cell table:number-columns-repeated="1024"/></table:table-row>')
    z.writestr('content.xml', '<?xml version="1.0"?><office:document-content %s><office:body>'
               '<office:spreadsheet><table:table table:name="Sounds">%s</table:table>'
               '<table:table table:name="Notes"><table:table-row><table:table-cell>'
               '<text:p>notes</text:p></table:table-cell></table:table-row></table:table>'
               '</office:spreadsheet></office:body></office:document-content>' % (ns, body))
z.close()
)";

void WriteWorkbook(const QString& strPath, const char* pKind, const QStringList& rows) {
    QDir().mkpath(QFileInfo(strPath).absolutePath());
    QProcess python;
    python.start(QStringLiteral("python3"),
                 QStringList{QStringLiteral("-c"), QLatin1String(kWorkbookScript), strPath,
                             QLatin1String(pKind)} +
                     rows);
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
}

class TableFormatsTest : public CliProjectTest {};

} // namespace

TEST_F(TableFormatsTest, ReadsTheTablesSpreadsheetsSave) {
    // Sounds whose names only the right decoding finds (characters of GBK and of Big5 alike).
    const QByteArray first = ReadTestFile(MakeToneMp3(Path(QStringLiteral("table/第一課.mp3"))));
    const QByteArray second =
        ReadTestFile(MakeToneMp3(Path(QStringLiteral("table/第二課.mp3")), 4000));
    ASSERT_NE(first, second);

    // Each table puts the first sound under OID n in group A and the second under n + 1 in B.
    auto rows = [](int nOid, QChar separator) {
        return QStringList{QStringLiteral("oid,group,file"),
                           QStringLiteral("%1,A,第一課.mp3").arg(nOid),
                           QStringLiteral("%1,B,第二課.mp3").arg(nOid + 1)}
            .join(u'\n')
            .replace(u',', separator);
    };
    struct Case {
        const char* pName;
        QByteArray bytes; // empty: a workbook made below
        QStringList extra;
    };
    const Case kCases[] = {
        // Excel's CSV on a Simplified Chinese system: GB18030 (GBK) without a byte-order mark,
        // read by the language's legacy encoding and by the option.
        {"gbk.csv", Iconv(rows(10, u','), "GBK"), {}},
        {"gb18030.csv",
         Iconv(rows(20, u','), "GB18030"),
         {QStringLiteral("--encoding"), QStringLiteral("GB18030")}},
        // On a Traditional Chinese one: Big5, named in any letter case.
        {"big5.csv",
         Iconv(rows(30, u','), "BIG5"),
         {QStringLiteral("--encoding"), QStringLiteral("Big5")}},
        // "Unicode Text": UTF-16 little-endian with its byte-order mark and tabs; and big-endian.
        {"unicode.txt", "\xFF\xFE" + Iconv(rows(40, u'\t'), "UTF-16LE"), {}},
        {"unicode-be.txt", "\xFE\xFF" + Iconv(rows(50, u'\t'), "UTF-16BE"), {}},
        // A CSV of a system whose decimal mark is a comma: semicolons.
        {"semicolons.csv", rows(60, u';').toUtf8(), {}},
        {"semicolons-bom.csv",
         "\xEF\xBB\xBF" + rows(70, u';').toUtf8(),
         {QStringLiteral("--encoding"), QStringLiteral("utf-8")}},
        {"book.xlsx", {}, {}},
        {"book.ods", {}, {}},
    };
    int nOid = 0;
    for (const Case& test : kCases) {
        nOid += 10;
        SCOPED_TRACE(test.pName);
        const QString strTable = Path(QStringLiteral("table/") + QLatin1String(test.pName));
        if (!test.bytes.isEmpty())
            ASSERT_TRUE(WriteTestFile(strTable, test.bytes));
        else
            WriteWorkbook(strTable, strTable.endsWith(QStringLiteral(".ods")) ? "ods" : "xlsx",
                          rows(nOid, u'|').split(u'\n'));
        const CliRun run =
            Run(QStringList{QStringLiteral("import-table"), Project(), strTable} + test.extra);
        EXPECT_EQ(run.nExit, 0) << run.strErr.toStdString();
        const QString strA = Folder() + QStringLiteral("%1.mp3").arg(nOid, 5, 10, QChar(u'0'));
        const QString strB =
            Folder() + QStringLiteral("B/%1.mp3").arg(nOid + 1, 5, 10, QChar(u'0'));
        EXPECT_EQ(ReadTestFile(strA), first);
        EXPECT_EQ(ReadTestFile(strB), second);
    }
}

TEST_F(TableFormatsTest, SaysWhatAFileThatIsNoTableIs) {
    const QString strTable = Path(QStringLiteral("table/t"));
    WriteWorkbook(Path(QStringLiteral("bomb.xlsx")), "bomb",
                  {QStringLiteral("oid|text"), QStringLiteral("1|Hello")});
    QProcess::execute(QStringLiteral("python3"),
                      {QStringLiteral("-c"),
                       QStringLiteral("import zipfile,sys; z=zipfile.ZipFile(sys.argv[1],'w'); "
                                      "z.writestr('word/document.xml','<w/>'); z.close()"),
                       Path(QStringLiteral("letter.docx"))});
    const struct {
        const char* pName;
        QByteArray bytes; // empty: the file made above
        QStringList extra;
        const char* pSays;
    } kCases[] = {
        {"old.xls",
         QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + PatternBytes(600, 2),
         {},
         "the file is an Excel 97-2003 workbook (.xls), which is not read: save it as .xlsx or "
         "CSV UTF-8"},
        {"letter.docx", {}, {}, "the file is a Word document, not a spreadsheet"},
        {"bomb.xlsx", {}, {}, "the spreadsheet unpacks to more than 64 MiB"},
        {"binary.csv", QByteArray("1,,a\0b\n", 7), {}, "the file holds binary data, not a table"},
        // Bytes that are no text of the encoding named.
        {"latin.csv",
         "1,,caf\xE9 au lait\n",
         {QStringLiteral("--encoding"), QStringLiteral("UTF-8")},
         "the table is not UTF-8 text"},
        {"odd.txt",
         QByteArray("\xFF\xFE"
                    "1\0,\0"
                    "1",
                    7),
         {QStringLiteral("--encoding"), QStringLiteral("utf-16")},
         "the table is not UTF-16 text"},
    };
    for (const auto& test : kCases) {
        SCOPED_TRACE(test.pName);
        const QString strFile = Path(QLatin1String(test.pName));
        if (!test.bytes.isEmpty())
            ASSERT_TRUE(WriteTestFile(strFile, test.bytes));
        const CliRun run =
            Run(QStringList{QStringLiteral("import-table"), Project(), strFile} + test.extra);
        EXPECT_EQ(run.nExit, 1);
        EXPECT_TRUE(run.strErr.contains(QString::fromUtf8(test.pSays))) << run.strErr.toStdString();
    }
    EXPECT_EQ(Run({QStringLiteral("import-table"), Project(), strTable,
                   QStringLiteral("--encoding"), QStringLiteral("latin-1")})
                  .nExit,
              2);
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files), QStringList{QStringLiteral("Book.lmp")});
}
