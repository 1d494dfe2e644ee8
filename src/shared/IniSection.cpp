/*
 * Parses the body of one section into a hash from folded key to trimmed value, so later lookups
 * cost one hash access. The constructor and Value both pass keys through FoldedKey, and must keep
 * doing so for a lookup to match.
 */
#include "shared/IniSection.h"

namespace {

bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

} // namespace

QString TrimIniBlanks(QStringView text) {
    qsizetype nFirst = 0;
    qsizetype nEnd = text.size();
    while (nFirst < nEnd && IsBlank(text[nFirst]))
        ++nFirst;
    while (nEnd > nFirst && IsBlank(text[nEnd - 1]))
        --nEnd;
    return text.mid(nFirst, nEnd - nFirst).toString();
}

CIniSection::CIniSection(const QStringList& bodyLines) {
    m_mapValues.reserve(bodyLines.size());
    for (const QString& strLine : bodyLines) {
        const qsizetype nEquals = strLine.indexOf(u'=');
        if (nEquals < 0)
            continue;
        const QString strKey = FoldedKey(TrimIniBlanks(QStringView(strLine).left(nEquals)));
        // Inserting an existing key would replace its value, so the check is what lets the first
        // of equal keys win.
        if (!m_mapValues.contains(strKey))
            m_mapValues.insert(strKey, TrimIniBlanks(QStringView(strLine).mid(nEquals + 1)));
    }
}

// The same folding QString::compare uses for Qt::CaseInsensitive (one code point to one), so a
// key found here is the key a line-by-line comparison finds.
QString CIniSection::FoldedKey(QStringView strKey) {
    // Whole code points are folded because the two halves of a surrogate pair have no case of
    // their own.
    QList<uint> codePoints = strKey.toUcs4();
    for (uint& c : codePoints)
        c = QChar::toCaseFolded(static_cast<char32_t>(c));
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(codePoints.constData()),
                             codePoints.size());
}

// The key is folded but not trimmed, so one passed with outer blanks is not found.
std::optional<QString> CIniSection::Value(const QString& strKey) const {
    const auto it = m_mapValues.constFind(FoldedKey(strKey));
    if (it == m_mapValues.constEnd())
        return std::nullopt;
    return *it;
}

QString CIniSection::Value(const QString& strKey, const QString& strDefault) const {
    return Value(strKey).value_or(strDefault);
}
