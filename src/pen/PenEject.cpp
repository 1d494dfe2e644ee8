#include "pen/PenEject.h"

#include "pen/MountTable.h"
#include "platform/CallWhileEventsRun.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QVariantMap>

#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/mount.h>

namespace {

const QString kUDisks = QStringLiteral("org.freedesktop.UDisks2");
const QString kUDisksPath = QStringLiteral("/org/freedesktop/UDisks2");
const QString kFilesystem = QStringLiteral("org.freedesktop.UDisks2.Filesystem");
const QString kBlock = QStringLiteral("org.freedesktop.UDisks2.Block");
const QString kDrive = QStringLiteral("org.freedesktop.UDisks2.Drive");

// Every call to the bus has a limit, so that a stuck service cannot freeze the program. Looking
// things up is quick; unmounting first writes out what is still cached for the pen, which on a
// slow pen after a large copy takes longer than a look-up.
constexpr int kQueryTimeoutMs = 5000;
constexpr int kUnmountTimeoutMs = 30000;
constexpr int kPowerOffTimeoutMs = 10000;

using InterfaceProperties = QMap<QString, QVariantMap>;
using ManagedObjects = QMap<QDBusObjectPath, InterfaceProperties>;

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

QString BusyText() {
    return QCoreApplication::translate("PenEject",
                                       "the pen is busy: close the files that are open on it");
}

QString CannotEject(const QString& strRoot, const QString& strReason) {
    return QCoreApplication::translate("PenEject", "Cannot eject %1: %2").arg(strRoot, strReason);
}

// The reason a call to the bus failed, in words a user can act on.
QString CallError(const QDBusMessage& reply, int nTimeoutMs) {
    const QString strName = reply.errorName();
    if (strName == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
        strName == QLatin1String("org.freedesktop.DBus.Error.Timeout"))
        return QCoreApplication::translate("PenEject", "UDisks2 gave no answer within %1 seconds")
            .arg(nTimeoutMs / 1000);
    if (strName == QLatin1String("org.freedesktop.UDisks2.Error.DeviceBusy"))
        return BusyText() + QStringLiteral(" (") + reply.errorMessage() + u')';
    QString strMessage = reply.errorMessage();
    if (strMessage.isEmpty())
        strMessage = strName;
    return QCoreApplication::translate("PenEject", "UDisks2 reported: %1").arg(strMessage);
}

QDBusMessage Call(const QDBusConnection& bus, const QString& strPath, const QString& strInterface,
                  const QString& strMethod, const QVariantList& args, int nTimeoutMs) {
    QDBusMessage message =
        QDBusMessage::createMethodCall(kUDisks, strPath, strInterface, strMethod);
    message.setArguments(args);
    return bus.call(message, QDBus::Block, nTimeoutMs);
}

bool IsReply(const QDBusMessage& reply) {
    return reply.type() == QDBusMessage::ReplyMessage;
}

// The mount points of a Filesystem interface: byte arrays, each ending with a NUL.
QStringList FilesystemMountPoints(const QVariant& value) {
    QList<QByteArray> raw;
    if (value.metaType() == QMetaType::fromType<QDBusArgument>()) {
        const QDBusArgument argument = value.value<QDBusArgument>();
        argument >> raw;
    } else if (value.metaType() == QMetaType::fromType<QList<QByteArray>>()) {
        raw = value.value<QList<QByteArray>>();
    } else {
        for (const QVariant& item : value.toList())
            raw.append(item.toByteArray());
    }
    QStringList points;
    for (QByteArray bytes : std::as_const(raw)) {
        const qsizetype nEnd = bytes.indexOf('\0');
        if (nEnd >= 0)
            bytes.truncate(nEnd);
        if (!bytes.isEmpty())
            points.append(QDir::cleanPath(QFile::decodeName(bytes)));
    }
    return points;
}

// Ejects through UDisks2, which unmounts on behalf of an ordinary user and can also switch the
// pen off. Nothing when UDisks2 is not there or does not know the mount point: then the caller
// unmounts directly.
std::optional<Result> EjectThroughUDisks(const QString& strRoot, const QString& strMountPoint) {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return std::nullopt;

    // Only a running service: asking an absent one to start could take long on a machine that
    // does not have it at all.
    QDBusMessage hasOwner = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    hasOwner << kUDisks;
    const QDBusMessage owned = bus.call(hasOwner, QDBus::Block, kQueryTimeoutMs);
    if (!IsReply(owned) || owned.arguments().isEmpty() || !owned.arguments().constFirst().toBool())
        return std::nullopt;

    const QDBusMessage managed =
        Call(bus, kUDisksPath, QStringLiteral("org.freedesktop.DBus.ObjectManager"),
             QStringLiteral("GetManagedObjects"), {}, kQueryTimeoutMs);
    if (!IsReply(managed) || managed.arguments().isEmpty())
        return std::nullopt;
    const ManagedObjects objects = qdbus_cast<ManagedObjects>(managed.arguments().constFirst());

    for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
        const InterfaceProperties& interfaces = it.value();
        const auto filesystem = interfaces.constFind(kFilesystem);
        if (filesystem == interfaces.cend() ||
            !FilesystemMountPoints(filesystem->value(QStringLiteral("MountPoints")))
                 .contains(strMountPoint))
            continue;

        const QDBusMessage unmounted =
            Call(bus, it.key().path(), kFilesystem, QStringLiteral("Unmount"), {QVariantMap()},
                 kUnmountTimeoutMs);
        if (!IsReply(unmounted))
            return Result::Fail(CannotEject(strRoot, CallError(unmounted, kUnmountTimeoutMs)));

        // The files are safe once the pen is unmounted; switching it off only spares the user
        // pulling a pen that still shows as connected. A failure there does not undo the eject.
        const QString strDrive =
            interfaces.value(kBlock).value(QStringLiteral("Drive")).value<QDBusObjectPath>().path();
        if (!strDrive.isEmpty() && strDrive != QLatin1String("/")) {
            const QVariantMap drive = objects.value(QDBusObjectPath(strDrive)).value(kDrive);
            if (drive.value(QStringLiteral("CanPowerOff")).toBool())
                Call(bus, strDrive, kDrive, QStringLiteral("PowerOff"), {QVariantMap()},
                     kPowerOffTimeoutMs);
        }
        return Result::Ok();
    }
    return std::nullopt;
}

Result UnmountDirectly(const QString& strRoot, const QString& strMountPoint) {
    // No MNT_DETACH: a lazily detached pen would vanish from view while its files are still
    // being written, and pulling it out then loses them.
    if (::umount2(QFile::encodeName(strMountPoint).constData(), 0) == 0)
        return Result::Ok();
    const int nError = errno;
    switch (nError) {
    case EBUSY:
        return Result::Fail(CannotEject(strRoot, BusyText()));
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
    if (std::optional<Result> result = EjectThroughUDisks(strRoot, strMountPoint))
        return *result;
    return UnmountDirectly(strRoot, strMountPoint);
}

Result EjectPenWhileEventsRun(const QString& strRoot, QEventLoop::ProcessEventsFlags flags) {
    return CallWhileEventsRun([strRoot] { return EjectPen(strRoot); }, flags);
}

int RemoveDriverByLetter(const QString& strRoot) {
    return EjectPen(strRoot) ? 0 : 1;
}
