#include "authoring/project/RecentProjects.h"

#include <QSettings>

namespace {

QString SlotKey(int nSlot) {
    return QStringLiteral("Recent File List/File%1").arg(nSlot);
}

} // namespace

void CRecentProjects::Load(const QSettings& settings) {
    for (int i = 0; i < kSlots; ++i)
        m_strPaths[i] = settings.value(SlotKey(i)).toString();
}

void CRecentProjects::Save(QSettings& settings) const {
    // A slot that already holds its text is left alone: with nothing changed the settings file is
    // not written again (a durable write of it costs more than the rest of the window's start).
    for (int i = 0; i < kSlots; ++i) {
        const QString strKey = SlotKey(i);
        const QVariant stored = settings.value(strKey);
        if (stored.typeId() != QMetaType::QString || stored.toString() != m_strPaths[i])
            settings.setValue(strKey, m_strPaths[i]);
    }
}

void CRecentProjects::Add(const QString& strPath) {
    int nFound = kSlots - 1;
    for (int i = 0; i < kSlots; ++i) {
        if (m_strPaths[i] == strPath)
            nFound = i;
    }
    for (int k = nFound; k >= 1; --k)
        m_strPaths[k] = m_strPaths[k - 1];
    m_strPaths[0] = strPath;
}

void CRecentProjects::Remove(const QString& strPath) {
    int nFound = -1;
    for (int i = 0; i < kSlots; ++i) {
        if (m_strPaths[i] == strPath)
            nFound = i;
    }
    if (nFound < 0)
        return;
    for (int k = nFound; k < kSlots - 1; ++k)
        m_strPaths[k] = m_strPaths[k + 1];
    m_strPaths[kSlots - 1].clear();
}

QString CRecentProjects::LinkName(const QString& strPath) {
    const QString strName = strPath.mid(strPath.lastIndexOf(u'/') + 1);
    const qsizetype nDot = strName.lastIndexOf(u'.');
    return nDot < 0 ? QString() : strName.left(nDot);
}
