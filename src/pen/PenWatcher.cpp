#include "pen/PenWatcher.h"

#include "pen/TaliInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Reads the mount table to its end. The kernel reports a mount change to poll() once per change;
// reading from the start as well keeps the file in the state a fresh open would have.
void DrainMountInfo(int nFd) {
    if (::lseek(nFd, 0, SEEK_SET) < 0)
        return;
    char buffer[4096];
    for (;;) {
        const ssize_t nRead = ::read(nFd, buffer, sizeof buffer);
        if (nRead > 0)
            continue;
        if (nRead < 0 && errno == EINTR)
            continue;
        break;
    }
}

// The pen folders named in TALI_PEN_ROOTS, as absolute paths without a trailing "/".
QStringList PenFolders() {
    QStringList folders;
    for (const QString& strFolder :
         qEnvironmentVariable("TALI_PEN_ROOTS").split(u':', Qt::SkipEmptyParts)) {
        const QString strPath = QDir::cleanPath(QDir(strFolder).absolutePath());
        if (!folders.contains(strPath))
            folders.append(strPath);
    }
    return folders;
}

// The folder watcher also keeps the list of pen folders it is there for, read once when the pen
// watcher is made: the list is fixed for the life of the program.
class CPenFolderWatcher : public QFileSystemWatcher {
public:
    using QFileSystemWatcher::QFileSystemWatcher;
    QStringList m_penFolders = PenFolders();
};

} // namespace

CPenWatcher::CPenWatcher(QObject* pParent) : QObject(pParent) {
    m_nMountInfo = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    if (m_nMountInfo >= 0) {
        // Read through once, as after every change; the roots taken below are the table as it
        // stands now, and the kernel reports only the changes made after the open.
        DrainMountInfo(m_nMountInfo);
        m_pMountNotifier = new QSocketNotifier(m_nMountInfo, QSocketNotifier::Exception, this);
        connect(m_pMountNotifier, &QSocketNotifier::activated, this, [this] {
            DrainMountInfo(m_nMountInfo);
            Rescan();
        });
    }

    m_pFolderWatcher = new CPenFolderWatcher(this);
    // A folder that disappears drops out of the watcher, and one that appears must be added;
    // so every notification first brings the watched paths up to date.
    connect(m_pFolderWatcher, &QFileSystemWatcher::directoryChanged, this, [this] {
        WatchPenFolders();
        Rescan();
    });
    WatchPenFolders();

    m_roots = CTaliInfo::ScanPenRoots();
}

CPenWatcher::~CPenWatcher() {
    // The notifier must let go of the descriptor before it is closed.
    delete m_pMountNotifier;
    m_pMountNotifier = nullptr;
    if (m_nMountInfo >= 0)
        ::close(m_nMountInfo);
}

void CPenWatcher::WatchPenFolders() {
    const QStringList& folders = static_cast<CPenFolderWatcher*>(m_pFolderWatcher)->m_penFolders;
    // A folder that is not there yet is seen appearing from the nearest folder above it that
    // exists; once it exists, its own changes show the identity file coming and going. A folder
    // made while the watch moves down would go unseen, so the watches are set until they stay.
    for (int nRound = 0; nRound < 8; ++nRound) {
        QStringList wanted;
        for (const QString& strFolder : folders) {
            QString strPath = strFolder;
            while (!QFileInfo(strPath).isDir()) {
                const QString strParent = QFileInfo(strPath).path();
                if (strParent == strPath)
                    break;
                strPath = strParent;
            }
            if (QFileInfo(strPath).isDir() && !wanted.contains(strPath))
                wanted.append(strPath);
        }
        const QStringList watched = m_pFolderWatcher->directories();
        QStringList stale;
        for (const QString& strPath : watched) {
            if (!wanted.contains(strPath))
                stale.append(strPath);
        }
        QStringList added;
        for (const QString& strPath : std::as_const(wanted)) {
            if (!watched.contains(strPath))
                added.append(strPath);
        }
        if (stale.isEmpty() && added.isEmpty())
            return;
        if (!stale.isEmpty())
            m_pFolderWatcher->removePaths(stale);
        if (!added.isEmpty())
            m_pFolderWatcher->addPaths(added);
    }
}

void CPenWatcher::Rescan() {
    const QStringList roots = CTaliInfo::ScanPenRoots();
    QStringList arrived;
    QStringList removed;
    for (const QString& strRoot : roots) {
        if (!m_roots.contains(strRoot))
            arrived.append(strRoot);
    }
    for (const QString& strRoot : std::as_const(m_roots)) {
        if (!roots.contains(strRoot))
            removed.append(strRoot);
    }
    // Remembered before any signal goes out, so that a receiver asking for Roots() (or
    // rescanning again) sees the state it is being told about.
    m_roots = roots;
    for (const QString& strRoot : std::as_const(arrived))
        Q_EMIT PenArrived(strRoot);
    for (const QString& strRoot : std::as_const(removed))
        Q_EMIT PenRemoved(strRoot);
    if (!arrived.isEmpty() || !removed.isEmpty())
        Q_EMIT PensChanged();
}
