#pragma once

#include <QString>

class QSettings;

// The project files opened last, the latest first, as the program's settings keep them
// ("Recent File List/File0" to "File3"); an unused slot holds an empty text. Paths are compared
// exactly, so a difference in letter case makes another entry.
class CRecentProjects {
public:
    static constexpr int kSlots = 4;

    void Load(const QSettings& settings);
    // Writes every slot, the unused ones as empty texts.
    void Save(QSettings& settings) const;

    // Puts strPath at the top. An entry equal to it (the last one, were there two) leaves its
    // slot; without one, the oldest entry leaves the list.
    void Add(const QString& strPath);
    // Takes strPath (the last equal entry) out; the older entries move up. Nothing changes when
    // the list does not hold it.
    void Remove(const QString& strPath);

    const QString& Path(int nSlot) const { return m_strPaths[nSlot]; }
    const QString* Paths() const { return m_strPaths; }

    // What a link to the project shows: the file name without its extension; nothing for a name
    // without one.
    static QString LinkName(const QString& strPath);

private:
    QString m_strPaths[kSlots];
};
