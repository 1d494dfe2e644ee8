/*
 * Turns a settings file into a list of text lines, answers lookups by scanning them and writes
 * edited lines back. Load gets the bytes from ReadLimited and hands them to FromBytes, which also
 * records the encoding and line end that ToBytes needs to rebuild the file. Lookups and SetValue
 * first call FindSection and then stay inside the index range it gives. No index is kept beside
 * the lines, so an edit is seen by the next lookup, but a range found before an insert or removal
 * no longer holds.
 */
#include "shared/IniFile.h"

#include "platform/LegacyEncoding.h"
#include "platform/SafeFile.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

QString TrimBlanks(QStringView text) {
    return TrimIniBlanks(text);
}

// The two-argument form of arg fills both places in one pass, so a path that itself contains "%2"
// comes out unchanged.
QString CannotRead(const QString& strPath, int nErrno) {
    return QCoreApplication::translate("CIniFile", "Cannot read %1: %2")
        .arg(strPath, QString::fromLocal8Bit(std::strerror(nErrno)));
}

QString TooLarge(const QString& strPath) {
    return QCoreApplication::translate(
               "CIniFile",
               "Cannot read %1: it is larger than %2 KiB, more than any settings file holds")
        .arg(strPath)
        .arg(CIniFile::kMaxFileBytes / 1024);
}

QString NotAFile(const QString& strPath) {
    return QCoreApplication::translate("CIniFile", "Cannot read %1: it is not a regular file")
        .arg(strPath);
}

// Closes the descriptor on every return from ReadLimited; -1 marks a failed open with nothing to
// close.
struct Fd {
    int n = -1;
    ~Fd() {
        if (n >= 0)
            ::close(n);
    }
};

// The whole file, or the reason it is refused. A file that grows while it is read stops at one
// byte past the limit, so no file makes the read allocate more than that.
std::optional<QByteArray> ReadLimited(const QString& strPath, QString* pError) {
    Fd fd;
    // Non-blocking, so that a FIFO put in place of a settings file cannot hang the open.
    fd.n = ::open(QFile::encodeName(strPath).constData(),
                  O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd.n < 0) {
        // A missing file, or a path that runs through something that is no folder, is no error:
        // pError stays untouched, and Load returns an empty document without a reason.
        if (errno != ENOENT && errno != ENOTDIR)
            *pError = CannotRead(strPath, errno);
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd.n, &st) != 0) {
        *pError = CannotRead(strPath, errno);
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        *pError = NotAFile(strPath);
        return std::nullopt;
    }
    if (st.st_size > CIniFile::kMaxFileBytes) {
        *pError = TooLarge(strPath);
        return std::nullopt;
    }
    // One byte more than the measured size leaves room for the read that meets the end: a 10-byte
    // file gets an 11-byte buffer, and once 10 bytes are in, the next read returns 0.
    QByteArray bytes(std::min<qint64>(st.st_size, CIniFile::kMaxFileBytes) + 1, Qt::Uninitialized);
    qsizetype nHave = 0;
    for (;;) {
        // A full buffer means the file has outgrown its measured size. It must be enlarged before
        // reading on, since a read of zero bytes returns 0 and would pass for the end of the file.
        if (nHave == bytes.size()) {
            if (nHave > CIniFile::kMaxFileBytes)
                break;
            bytes.resize(CIniFile::kMaxFileBytes + 1);
        }
        const ssize_t nRead =
            ::read(fd.n, bytes.data() + nHave, static_cast<size_t>(bytes.size() - nHave));
        if (nRead < 0 && errno == EINTR)
            continue;
        if (nRead < 0) {
            *pError = CannotRead(strPath, errno);
            return std::nullopt;
        }
        if (nRead == 0)
            break;
        nHave += nRead;
    }
    if (nHave > CIniFile::kMaxFileBytes) {
        *pError = TooLarge(strPath);
        return std::nullopt;
    }
    bytes.truncate(nHave);
    return bytes;
}

// The section name of a "[Name]" line, or nullopt for any other line.
std::optional<QString> SectionName(const QString& strLine) {
    const QString strTrimmed = TrimBlanks(strLine);
    if (!strTrimmed.startsWith(u'['))
        return std::nullopt;
    // Without a closing bracket the rest of the line is the name: "[Main" sets nClose to 5 and
    // gives "Main". Text after a closing bracket is ignored, so "[Main] x" gives "Main" too.
    qsizetype nClose = strTrimmed.indexOf(u']');
    if (nClose < 0)
        nClose = strTrimmed.size();
    return TrimBlanks(QStringView(strTrimmed).mid(1, nClose - 1));
}

bool SameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Cuts to at most nBufferChars - 1 UTF-16 units without leaving half a surrogate pair.
QString CutToBuffer(QString strText, int nBufferChars) {
    // One unit is set aside for the terminator that a caller's buffer would hold, so 255 allows
    // 254 units and 0 or less gives an empty string. With a buffer of 3, "a" followed by a
    // surrogate pair is cut to 2 units and then to "a".
    const qsizetype nMax = nBufferChars > 0 ? nBufferChars - 1 : 0;
    if (strText.size() > nMax) {
        strText.truncate(nMax);
        if (!strText.isEmpty() && strText.back().isHighSurrogate())
            strText.chop(1);
    }
    return strText;
}

} // namespace

CIniFile CIniFile::FromBytes(const QByteArray& bytes) {
    CIniFile file;
    file.bExists = true;
    file.encoding = DetectTextEncoding(bytes);
    const QString strText = DecodeText(bytes, file.encoding);
    if (strText.isEmpty())
        return file;
    // A single CR LF anywhere, or no line end at all, selects CR LF for the whole document, so a
    // file with mixed line ends is written back with one kind.
    file.strLineEnd = strText.contains(u"\r\n") || !strText.contains(u'\n') ? QStringLiteral("\r\n")
                                                                            : QStringLiteral("\n");
    file.bFinalLineEnd = strText.endsWith(u'\n');
    file.lines = strText.split(u'\n');
    // A final line end makes the split yield one extra empty piece, which is no line;
    // bFinalLineEnd remembers it for ToBytes.
    if (file.bFinalLineEnd)
        file.lines.removeLast();
    // Every return before a line's end belongs to the line end: kept in the line, a stray one
    // would end up before the line end a write puts there and change what the line means.
    for (QString& strLine : file.lines) {
        while (strLine.endsWith(u'\r'))
            strLine.chop(1);
    }
    return file;
}

CIniFile CIniFile::Load(const QString& strPath) {
    QString strError;
    const std::optional<QByteArray> bytes = ReadLimited(strPath, &strError);
    if (!bytes) {
        CIniFile file;
        file.strError = strError;
        return file;
    }
    return FromBytes(*bytes);
}

// For the lines "[A]", "x=1", "", "[B]", looking up "A" returns 1 and sets *pEnd to 3. A header on
// the last line returns lines.size() with an equal end: an empty body, not a missing section.
// Later sections of the same name are not reached.
int CIniFile::FindSection(const QString& strSection, int* pEnd) const {
    for (int i = 0; i < lines.size(); ++i) {
        auto name = SectionName(lines[i]);
        if (!name || !SameName(*name, strSection))
            continue;
        int nEnd = i + 1;
        while (nEnd < lines.size() && !SectionName(lines[nEnd]))
            ++nEnd;
        if (pEnd)
            *pEnd = nEnd;
        return i + 1;
    }
    return -1;
}

int CIniFile::FindKey(int nFirst, int nEnd, const QString& strKey) const {
    for (int i = nFirst; i < nEnd; ++i) {
        // Only the first "=" separates, so "a=b=c" has the key "a" and Value returns "b=c".
        const qsizetype nEquals = lines[i].indexOf(u'=');
        if (nEquals < 0)
            continue;
        if (SameName(TrimBlanks(QStringView(lines[i]).left(nEquals)), strKey))
            return i;
    }
    return -1;
}

std::optional<QString> CIniFile::Value(const QString& strSection, const QString& strKey) const {
    int nEnd = 0;
    const int nFirst = FindSection(strSection, &nEnd);
    if (nFirst < 0)
        return std::nullopt;
    const int nLine = FindKey(nFirst, nEnd, strKey);
    if (nLine < 0)
        return std::nullopt;
    const QString& strLine = lines[nLine];
    return TrimBlanks(QStringView(strLine).mid(strLine.indexOf(u'=') + 1));
}

QString CIniFile::ReadString(const QString& strSection, const QString& strKey,
                             const QString& strDefault, int nBufferChars) const {
    std::optional<QString> value = Value(strSection, strKey);
    if (!value) {
        // A default loses only its trailing blanks and keeps leading ones, unlike a stored value,
        // which Value trims at both ends. A key that is present but empty gives an empty string,
        // not the default.
        QString strTrimmed = strDefault;
        while (!strTrimmed.isEmpty() && IsBlank(strTrimmed.back()))
            strTrimmed.chop(1);
        value = strTrimmed;
    }
    return CutToBuffer(*value, nBufferChars);
}

CIniSection CIniFile::Section(const QString& strSection) const {
    int nEnd = 0;
    const int nFirst = FindSection(strSection, &nEnd);
    if (nFirst < 0)
        return {};
    return CIniSection(lines.mid(nFirst, nEnd - nFirst));
}

QStringList CIniFile::Keys(const QString& strSection) const {
    QStringList keys;
    int nEnd = 0;
    const int nFirst = FindSection(strSection, &nEnd);
    // The test of nFirst keeps a missing section, where it is -1, from indexing before the first
    // line.
    for (int i = nFirst; nFirst >= 0 && i < nEnd; ++i) {
        const qsizetype nEquals = lines[i].indexOf(u'=');
        if (nEquals >= 0)
            keys.append(TrimBlanks(QStringView(lines[i]).left(nEquals)));
    }
    return keys;
}

bool CIniFile::HasSection(const QString& strSection) const {
    return FindSection(strSection, nullptr) >= 0;
}

void CIniFile::SetValue(const QString& strSection, const QString& strKey,
                        const std::optional<QString>& strValue) {
    int nEnd = 0;
    const int nFirst = FindSection(strSection, &nEnd);
    if (nFirst < 0) {
        if (!strValue)
            return;
        lines.append(QLatin1Char('[') + strSection + QLatin1Char(']'));
        lines.append(strKey + QLatin1Char('=') + *strValue);
        return;
    }
    const int nLine = FindKey(nFirst, nEnd, strKey);
    if (nLine >= 0) {
        // The whole line is rebuilt, so the key takes the caller's spelling and blanks around the
        // old "=" are lost.
        if (strValue)
            lines[nLine] = strKey + QLatin1Char('=') + *strValue;
        else
            lines.removeAt(nLine);
        return;
    }
    if (!strValue)
        return;
    // After the section's last non-blank line, so blank lines between sections stay where they are.
    int nInsert = nEnd;
    // With "x=1" and two empty lines at indexes 1 to 3, nEnd is 4 and the new line goes in at 2. A
    // section of blank lines alone gets it directly under the header.
    while (nInsert > nFirst && TrimBlanks(lines[nInsert - 1]).isEmpty())
        --nInsert;
    lines.insert(nInsert, strKey + QLatin1Char('=') + *strValue);
}

QByteArray CIniFile::ToBytes() const {
    QString strText = lines.join(strLineEnd);
    if (bFinalLineEnd && !lines.isEmpty())
        strText += strLineEnd;
    // Text the legacy encoding cannot hold turns the file into UTF-8, which readers recognise.
    return EncodeText(strText, encoding);
}

Result CIniFile::Save(const QString& strPath) const {
    // A folder that takes no new file (a project folder shared read-only) still lets a file the
    // user may write be saved in place.
    return WriteFileSafely(strPath, ToBytes(), true);
}

QString ReadProfileString(const QString& strSection, const QString& strKey,
                          const QString& strDefault, const QString& strFile, int nBufferChars) {
    const CIniFile file = strFile.isEmpty() ? CIniFile() : CIniFile::Load(strFile);
    return file.ReadString(strSection, strKey, strDefault, nBufferChars);
}

bool WriteProfileString(const QString& strSection, const QString& strKey,
                        const std::optional<QString>& strValue, const QString& strFile,
                        TextEncoding newEncoding) {
    if (strFile.isEmpty() || strSection.isEmpty() || strKey.isEmpty())
        return false;
    CIniFile file = CIniFile::Load(strFile);
    if (!file.bExists) {
        if (QFile::exists(strFile))
            return false; // there but unreadable: never replace what cannot be read
        file.encoding = newEncoding;
    }
    file.SetValue(strSection, strKey, strValue);
    return file.Save(strFile).bOk;
}

int ParseLeadingInt(const QString& strText) {
    qsizetype i = 0;
    while (i < strText.size() && (strText[i].isSpace()))
        ++i;
    bool bNegative = false;
    if (i < strText.size() && (strText[i] == u'+' || strText[i] == u'-')) {
        bNegative = strText[i] == u'-';
        ++i;
    }
    long long nValue = 0;
    for (; i < strText.size() && strText[i] >= u'0' && strText[i] <= u'9'; ++i) {
        nValue = nValue * 10 + (strText[i].unicode() - u'0');
        // Holding the value at 2147483648 after each digit keeps the next multiplication within
        // long long, however many digits follow. That is one above INT_MAX so that a negative
        // number can still reach INT_MIN; a positive one is lowered to INT_MAX below.
        if (nValue > static_cast<long long>(INT_MAX) + 1)
            nValue = static_cast<long long>(INT_MAX) + 1;
    }
    if (bNegative)
        nValue = -nValue;
    if (nValue > INT_MAX)
        nValue = INT_MAX;
    return static_cast<int>(nValue);
}
