#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

// Blanks (spaces and tabs) dropped at both ends, as settings files trim names and values.
QString TrimIniBlanks(QStringView text);

// One section of a settings file, parsed once so that many keys are looked up without scanning
// the file again: keys match without regard to letter case, the first of equal keys counts and
// values are trimmed of blanks, as in CIniFile.
class CIniSection {
public:
    CIniSection() = default;
    // The body lines of the section ("Key=Value" lines; other lines are skipped).
    explicit CIniSection(const QStringList& bodyLines);

    std::optional<QString> Value(const QString& strKey) const;
    QString Value(const QString& strKey, const QString& strDefault) const;

private:
    static QString FoldedKey(QStringView strKey);

    QHash<QString, QString> m_mapValues; // case-folded key -> trimmed value
};
