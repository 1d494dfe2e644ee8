#pragma once

#include <QObject>
#include <QStringList>

class QFileSystemWatcher;
class QSocketNotifier;

// Tells when pens come and go: watches the mount table (the kernel marks /proc/self/mountinfo
// on every mount and unmount) and the folders named in TALI_PEN_ROOTS (a pen folder appears
// when its identity file does). Each change compares the pens found with the last ones.
class CPenWatcher : public QObject {
    Q_OBJECT
public:
    explicit CPenWatcher(QObject* pParent = nullptr);
    ~CPenWatcher() override;

    QStringList Roots() const { return m_roots; }
    // Checks at once (also what every notification does).
    void Rescan();

Q_SIGNALS:
    void PenArrived(const QString& strRoot);
    void PenRemoved(const QString& strRoot);
    // After any arrival or removal; the window rebuilds its pen list.
    void PensChanged();

private:
    void WatchPenFolders();

    int m_nMountInfo = -1;
    QSocketNotifier* m_pMountNotifier = nullptr;
    QFileSystemWatcher* m_pFolderWatcher = nullptr;
    QStringList m_roots;
};
