// Ejecting through UDisks2 on the system bus, in a library of its own that the pen library loads
// when a pen is first ejected: the D-Bus libraries are then loaded by the programs that eject, not
// at every start of lexmora-cli.
#include "pen/udisks/UDisksEject.h"

#include "pen/EjectTexts.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QVariantMap>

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

// The reason a call to the bus failed, in words a user can act on.
QString CallError(const QDBusMessage& reply, int nTimeoutMs) {
    const QString strName = reply.errorName();
    if (strName == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
        strName == QLatin1String("org.freedesktop.DBus.Error.Timeout"))
        return QCoreApplication::translate("PenEject", "UDisks2 gave no answer within %1 seconds")
            .arg(nTimeoutMs / 1000);
    if (strName == QLatin1String("org.freedesktop.UDisks2.Error.DeviceBusy"))
        return PenBusyText() + QStringLiteral(" (") + reply.errorMessage() + u')';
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

UDisksEjectOutcome EjectThroughUDisks(const QString& strMountPoint, QString* pReason) {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return UDisksEjectOutcome::NotThere;

    // Only a running service: asking an absent one to start could take long on a machine that
    // does not have it at all.
    QDBusMessage hasOwner = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
    hasOwner << kUDisks;
    const QDBusMessage owned = bus.call(hasOwner, QDBus::Block, kQueryTimeoutMs);
    if (!IsReply(owned) || owned.arguments().isEmpty() || !owned.arguments().constFirst().toBool())
        return UDisksEjectOutcome::NotThere;

    const QDBusMessage managed =
        Call(bus, kUDisksPath, QStringLiteral("org.freedesktop.DBus.ObjectManager"),
             QStringLiteral("GetManagedObjects"), {}, kQueryTimeoutMs);
    if (!IsReply(managed) || managed.arguments().isEmpty())
        return UDisksEjectOutcome::NotThere;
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
        if (!IsReply(unmounted)) {
            *pReason = CallError(unmounted, kUnmountTimeoutMs);
            return UDisksEjectOutcome::Failed;
        }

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
        return UDisksEjectOutcome::Ejected;
    }
    return UDisksEjectOutcome::NotThere;
}

} // namespace

extern "C" Q_DECL_EXPORT UDisksEjectOutcome LexmoraEjectThroughUDisks(const QString& strMountPoint,
                                                                      QString* pReason) {
    return EjectThroughUDisks(strMountPoint, pReason);
}
