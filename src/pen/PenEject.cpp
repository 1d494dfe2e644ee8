#include "pen/PenEject.h"

#include "pen/EjectTexts.h"
#include "pen/MountTable.h"
#include "pen/udisks/UDisksEject.h"
#include "platform/CallWhileEventsRun.h"
#include "platform/Corvex.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>

#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/mount.h>

namespace {

// Every mount point now, of whatever file system.
QStringList MountPoints() {
    QStringList points;
    for (const MountEntry& mount : ReadMountTable())
        points.append(mount.strPoint);
    return points;
}

// The mount point that the root names, as written in the mount table; "" when it is none. The
// root may end with "/" or not, and may reach the mount point through a symbolic link.
QString MountPointOf(const QString& strRoot) {
    if (strRoot.isEmpty())
        return {};
    const QStringList points = MountPoints();
    QStringList candidates = {QDir::cleanPath(strRoot)};
    const QString strCanonical = QFileInfo(strRoot).canonicalFilePath();
    if (!strCanonical.isEmpty())
        candidates.append(QDir::cleanPath(strCanonical));
    for (const QString& strCandidate : candidates) {
        if (points.contains(strCandidate))
            return strCandidate;
    }
    return {};
}

QString ErrnoText(int nError) {
    return QString::fromLocal8Bit(std::strerror(nError));
}

QString CannotEject(const QString& strRoot, const QString& strReason) {
    return QCoreApplication::translate("PenEject", "Cannot eject %1: %2").arg(strRoot, strReason);
}

// Ejects through UDisks2 (unmounting on behalf of an ordinary user, switching the pen off), from
// the library beside the program; NotThere without it, as without UDisks2: the caller then
// unmounts directly.
UDisksEjectOutcome EjectThroughUDisks(const QString& strMountPoint, QString* pReason) {
    static const auto pEject = reinterpret_cast<UDisksEjectFunction>(QLibrary::resolve(
        Corvex::GetAppFilePath() + QLatin1String(kUDisksEjectLibrary), kUDisksEjectSymbol));
    return pEject ? pEject(strMountPoint, pReason) : UDisksEjectOutcome::NotThere;
}

Result UnmountDirectly(const QString& strRoot, const QString& strMountPoint) {
    // No MNT_DETACH: a lazily detached pen would vanish from view while its files are still
    // being written, and pulling it out then loses them.
    if (::umount2(QFile::encodeName(strMountPoint).constData(), 0) == 0)
        return Result::Ok();
    const int nError = errno;
    switch (nError) {
    case EBUSY:
        return Result::Fail(CannotEject(strRoot, PenBusyText()));
    case EPERM:
        return Result::Fail(CannotEject(
            strRoot, QCoreApplication::translate(
                         "PenEject", "%1 (without UDisks2 only the administrator may unmount it)")
                         .arg(ErrnoText(nError))));
    default:
        return Result::Fail(CannotEject(strRoot, ErrnoText(nError)));
    }
}

} // namespace

Result EjectPen(const QString& strRoot) {
    const QString strMountPoint = MountPointOf(strRoot);
    if (strMountPoint.isEmpty())
        return Result::Fail(QCoreApplication::translate(
                                "PenEject", "%1 is not a mounted volume and cannot be ejected")
                                .arg(strRoot));
    QString strReason;
    switch (EjectThroughUDisks(strMountPoint, &strReason)) {
    case UDisksEjectOutcome::Ejected:
        return Result::Ok();
    case UDisksEjectOutcome::Failed:
        return Result::Fail(CannotEject(strRoot, strReason));
    case UDisksEjectOutcome::NotThere:
        break;
    }
    return UnmountDirectly(strRoot, strMountPoint);
}

Result EjectPenWhileEventsRun(const QString& strRoot, QEventLoop::ProcessEventsFlags flags) {
    return CallWhileEventsRun([strRoot] { return EjectPen(strRoot); }, flags);
}

int RemoveDriverByLetter(const QString& strRoot) {
    return EjectPen(strRoot) ? 0 : 1;
}
