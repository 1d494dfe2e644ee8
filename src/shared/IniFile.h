#pragma once

#include "platform/LegacyEncoding.h"
#include "platform/Result.h"
#include "shared/IniSection.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

// A settings file in the private-profile form ("[Section]" lines and "Key=Value" lines), read and
// written by the rules older tools rely on: section and key names match without regard to letter
// case, the first match counts, values are trimmed of blanks, a read is cut to the caller's
// buffer, and a write changes one line and keeps every other line and the file's encoding.
// A file is parsed once per use: a caller that needs several values loads it once and asks the
// document.
class CIniFile {
public:
    // Real settings files stay far below this; a larger file (on a pen or in a project folder
    // from anyone) is refused instead of being read into memory.
    static constexpr qint64 kMaxFileBytes = 1024 * 1024;

    // Decodes a file's bytes; damaged input (odd UTF-16 length, garbage) never fails.
    static CIniFile FromBytes(const QByteArray& bytes);
    // A missing file gives an empty document with bExists false and no strError. A file that
    // cannot be read, is no regular file or is larger than kMaxFileBytes gives an empty document
    // with bExists false and the reason, for the user, in strError.
    static CIniFile Load(const QString& strPath);

    std::optional<QString> Value(const QString& strSection, const QString& strKey) const;
    // The private-profile read of one value of this document (see ReadProfileString).
    QString ReadString(const QString& strSection, const QString& strKey, const QString& strDefault,
                       int nBufferChars = 255) const;
    // The first section of that name, parsed for many lookups (empty when missing).
    CIniSection Section(const QString& strSection) const;
    // Sets the key (creating the section or key when missing); std::nullopt removes the key.
    void SetValue(const QString& strSection, const QString& strKey,
                  const std::optional<QString>& strValue);
    QStringList Keys(const QString& strSection) const;
    bool HasSection(const QString& strSection) const;

    QByteArray ToBytes() const;
    // Writes the whole file in one replace. Failure: why, with the system's reason.
    Result Save(const QString& strPath) const;

    bool bExists = false;
    TextEncoding encoding = TextEncoding::Legacy;
    QString strLineEnd = QStringLiteral("\r\n");
    QStringList lines;
    bool bFinalLineEnd = true;
    QString strError; // why Load refused the file; empty when it was read or is missing

private:
    // Index range [first, end) of the section's body, or -1 when it is missing.
    int FindSection(const QString& strSection, int* pEnd) const;
    int FindKey(int nFirst, int nEnd, const QString& strKey) const;
};

// The private-profile read: the value, or strDefault when the file, section or key is missing
// (or the file is refused by CIniFile::Load); blanks at both ends dropped, and at most
// nBufferChars - 1 characters returned. Reads the file once for the one value.
QString ReadProfileString(const QString& strSection, const QString& strKey,
                          const QString& strDefault, const QString& strFile,
                          int nBufferChars = 255);

// The private-profile write: creates the file (in newEncoding, CR LF lines), the section or the
// key when missing; std::nullopt removes the key. False when the file cannot be written.
bool WriteProfileString(const QString& strSection, const QString& strKey,
                        const std::optional<QString>& strValue, const QString& strFile,
                        TextEncoding newEncoding = TextEncoding::Legacy);

// Integer conversion of a setting: leading blanks, an optional sign and decimal digits, stopping
// at the first other character; text without leading digits gives 0.
int ParseLeadingInt(const QString& strText);
