#include "pen/PenEject.h"
#include "support/MountHelpers.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMutex>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <thread>

namespace {

// Only the presence of this variable is checked; the value "1" given to the copy has no meaning.
const char* const kChildMarker = "LEXMORA_PEN_FAKE_UDISKS2";

// A temporary folder with a small pen file system mounted on a subfolder whose name has a blank.
class PenEjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // Linux mount tables write a blank as \040, so a lookup that compared the raw table text
        // with this path would miss the mount.
        m_strMount = m_dir.filePath(QStringLiteral("Tali Pen"));
        ASSERT_TRUE(QDir().mkpath(m_strMount));
    }

    // False when the test is to be skipped.
    bool MountPen() {
        // Returns a bool because GTEST_SKIP only leaves the function it stands in; the test body
        // itself has to skip.
        if (!MountTmpfs(m_strMount))
            return false;
        // Taken before the file is written, so the mount is already guarded if the write fails.
        m_guard = std::make_unique<CMountGuard>(m_strMount);
        // EXPECT rather than ASSERT: a fatal assertion needs a function that returns void.
        EXPECT_TRUE(WriteTestFile(m_strMount + QStringLiteral("/TALIPEN.INI"), kTestPenIdentity));
        return true;
    }

    // Releases the guard while m_dir still exists. m_guard is also declared after m_dir, so plain
    // destruction would keep the same order.
    void TearDown() override { m_guard.reset(); }

    QTemporaryDir m_dir;
    QString m_strMount;
    std::unique_ptr<CMountGuard> m_guard;
};

} // namespace

// An existing folder that is not a mount point and a folder that does not exist get the same
// message, which begins with the root exactly as it was passed, trailing "/" included.
TEST_F(PenEjectTest, PlainFolderIsNoMountedVolume) {
    const QString strRoot = m_dir.path() + u'/';
    const Result result = EjectPen(strRoot);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.strError,
              strRoot + QStringLiteral(" is not a mounted volume and cannot be ejected"));
    // The older style of call reports through a number: 1 for a failed eject, 0 for a successful
    // one.
    EXPECT_EQ(RemoveDriverByLetter(strRoot), 1);

    const QString strMissing = m_dir.filePath(QStringLiteral("missing/"));
    EXPECT_EQ(EjectPen(strMissing).strError,
              strMissing + QStringLiteral(" is not a mounted volume and cannot be ejected"));
    EXPECT_EQ(RemoveDriverByLetter(QString()), 1);
}

TEST_F(PenEjectTest, EjectWhileEventsRunGivesTheSameReason) {
    const QString strRoot = m_dir.path() + u'/';
    const Result result = EjectPenWhileEventsRun(strRoot, QEventLoop::ExcludeUserInputEvents);
    EXPECT_FALSE(result);
    // Compared with the direct call instead of a fixed text, so the two entry points cannot drift
    // apart in what they report.
    EXPECT_EQ(result.strError, EjectPen(strRoot).strError);
    EXPECT_FALSE(EjectPenWhileEventsRun(QString()));
}

TEST_F(PenEjectTest, BusyPenIsReportedAndStaysMounted) {
    if (!MountPen())
        GTEST_SKIP() << "mounting is not allowed here";
    // The open handle alone makes the mount busy; nothing has to be written to the file.
    QFile open(m_strMount + QStringLiteral("/USER.DAT"));
    ASSERT_TRUE(open.open(QIODevice::WriteOnly));

    const Result busy = EjectPen(m_strMount + u'/');
    EXPECT_FALSE(busy);
    EXPECT_TRUE(busy.strError.contains(
        QStringLiteral("the pen is busy: close the files that are open on it")))
        << busy.strError.toStdString();
    // Searched without the trailing "/", so it matches whether or not the message keeps that
    // slash.
    EXPECT_TRUE(busy.strError.contains(m_strMount)) << busy.strError.toStdString();
    // A lazy unmount would detach the folder despite the open file; this check rules that out.
    EXPECT_TRUE(IsMounted(m_strMount));
    EXPECT_EQ(RemoveDriverByLetter(m_strMount + u'/'), 1);

    // Has to come before the next eject, which would otherwise meet the same busy mount.
    open.close();
    // Without the trailing "/" the root names the same mount point.
    EXPECT_EQ(RemoveDriverByLetter(m_strMount), 0);
    EXPECT_FALSE(IsMounted(m_strMount));
}

TEST_F(PenEjectTest, EjectedPenIsNoLongerMounted) {
    if (!MountPen())
        GTEST_SKIP() << "mounting is not allowed here";
    ASSERT_TRUE(IsMounted(m_strMount));
    const Result result = EjectPen(m_strMount + u'/');
    ASSERT_TRUE(result) << result.strError.toStdString();
    EXPECT_FALSE(IsMounted(m_strMount));
    // Gone now, so a second eject has nothing to eject.
    EXPECT_TRUE(
        EjectPen(m_strMount + u'/').strError.contains(QStringLiteral("is not a mounted volume")));
}

// The UDisks2 way of ejecting, against a stand-in for the UDisks2 service on a private bus. The
// program looks UDisks2 up on the system bus and keeps the first connection it makes, so these
// tests run in a fresh copy of the test program whose system bus is the private one.
namespace {

using InterfaceProperties = QMap<QString, QVariantMap>;
using ManagedObjects = QMap<QDBusObjectPath, InterfaceProperties>;

const QString kBlockPath = QStringLiteral("/org/freedesktop/UDisks2/block_devices/sdb1");
const QString kOtherBlockPath = QStringLiteral("/org/freedesktop/UDisks2/block_devices/sda1");
// This path is a prefix of kBlockPath (".../sdb" and ".../sdb1"), so the two must be told apart by
// whole-string comparison.
const QString kWholeDiskPath = QStringLiteral("/org/freedesktop/UDisks2/block_devices/sdb");
const QString kDrivePath = QStringLiteral("/org/freedesktop/UDisks2/drives/Tali_Pen");

// Answers as UDisks2 does for one pen (a drive, its disk and a partition holding the file
// system) and one other file system, and records the calls it gets.
class CFakeUDisks : public QDBusVirtualObject {
public:
    QString m_strPenMountPoint; // listed for the pen's partition; "" lists none
    // Only sets the property reported in Objects(). The PowerOff branch does not look at it, so a
    // wrongly sent PowerOff would still be answered and would show up in Calls().
    bool m_bCanPowerOff = true;
    bool m_bPowerOffFails = false;
    bool m_bSilent = false; // never answers

    // Hands out a copy made under the lock, so a reader never sees the list while handleMessage()
    // appends to it.
    QStringList Calls() const {
        QMutexLocker lock(&m_lock);
        return m_calls;
    }

    // Returning true tells QtDBus the message is dealt with; returning false makes it send an
    // error reply to the caller.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        // Entries have the form "Unmount /org/freedesktop/UDisks2/block_devices/sdb1", which the
        // tests compare literally.
        const QString strCall = message.member() + u' ' + message.path();
        {
            // Logged before any decision, so calls that are left unanswered or refused are
            // recorded too.
            QMutexLocker lock(&m_lock);
            m_calls.append(strCall);
        }
        // Claiming the message without replying leaves the caller waiting; false would give it an
        // immediate error instead.
        if (m_bSilent)
            return true;
        if (message.interface() == QLatin1String("org.freedesktop.DBus.ObjectManager") &&
            message.member() == QLatin1String("GetManagedObjects")) {
            connection.send(message.createReply(QVariant::fromValue(Objects())));
            return true;
        }
        // Unmount and PowerOff each take one options dictionary. A call with other arguments, for
        // example none and so an empty signature, falls through to the final false and fails.
        const bool bOptions = message.signature() == QLatin1String("a{sv}");
        if (bOptions && message.path() == kBlockPath &&
            message.member() == QLatin1String("Unmount") &&
            message.interface() == QLatin1String("org.freedesktop.UDisks2.Filesystem")) {
            // Really unmounts, so IsMounted() shows the effect of the service call. Flags of 0
            // make the kernel refuse with EBUSY while a file is open, which becomes the DeviceBusy
            // error.
            if (::umount2(QFile::encodeName(m_strPenMountPoint).constData(), 0) == 0)
                connection.send(message.createReply());
            else if (errno == EBUSY)
                connection.send(message.createErrorReply(
                    QStringLiteral("org.freedesktop.UDisks2.Error.DeviceBusy"),
                    QStringLiteral("Error unmounting /dev/sdb1: target is busy")));
            else
                connection.send(
                    message.createErrorReply(QStringLiteral("org.freedesktop.UDisks2.Error.Failed"),
                                             QString::fromLocal8Bit(std::strerror(errno))));
            return true;
        }
        if (bOptions && message.path() == kDrivePath &&
            message.member() == QLatin1String("PowerOff") &&
            message.interface() == QLatin1String("org.freedesktop.UDisks2.Drive")) {
            if (m_bPowerOffFails)
                connection.send(message.createErrorReply(
                    QStringLiteral("org.freedesktop.UDisks2.Error.Failed"),
                    QStringLiteral("Error powering off drive: no such device")));
            else
                connection.send(message.createReply());
            return true;
        }
        return false;
    }

    QString introspect(const QString&) const override { return {}; }

private:
    // UDisks2 sends mount points as byte arrays ending in a zero byte, so "/boot" becomes 6 bytes,
    // not 5. The ending must be added by hand because the array is sent with its explicit length.
    static QVariant MountPoints(const QStringList& points) {
        QList<QByteArray> raw;
        for (const QString& strPoint : points)
            raw.append(QFile::encodeName(strPoint) + '\0');
        return QVariant::fromValue(raw);
    }

    // Built anew for each request from the current fields, so a test can change them up to the
    // moment it ejects.
    ManagedObjects Objects() const {
        ManagedObjects objects;
        const QVariant drive = QVariant::fromValue(QDBusObjectPath(kDrivePath));
        objects[QDBusObjectPath(kDrivePath)][QStringLiteral("org.freedesktop.UDisks2.Drive")] = {
            {QStringLiteral("CanPowerOff"), m_bCanPowerOff}, {QStringLiteral("Removable"), true}};
        // The whole disk shares the pen's drive but has no Filesystem interface, so finding the
        // drive alone does not identify what to unmount.
        objects[QDBusObjectPath(kWholeDiskPath)][QStringLiteral("org.freedesktop.UDisks2.Block")] =
            {{QStringLiteral("Drive"), drive}};
        // "/" is how UDisks2 says that a block device belongs to no drive. This entry is a decoy
        // with two mount points, neither of them the pen's.
        objects[QDBusObjectPath(kOtherBlockPath)][QStringLiteral("org.freedesktop.UDisks2.Block")] =
            {{QStringLiteral("Drive"), QVariant::fromValue(QDBusObjectPath(QStringLiteral("/")))}};
        objects[QDBusObjectPath(kOtherBlockPath)]
               [QStringLiteral("org.freedesktop.UDisks2.Filesystem")] = {
                   {QStringLiteral("MountPoints"),
                    MountPoints({QStringLiteral("/"), QStringLiteral("/boot")})}};
        InterfaceProperties& pen = objects[QDBusObjectPath(kBlockPath)];
        pen[QStringLiteral("org.freedesktop.UDisks2.Block")] = {{QStringLiteral("Drive"), drive}};
        // An unset mount point gives an empty list, not a list with one entry holding just the
        // zero byte.
        pen[QStringLiteral("org.freedesktop.UDisks2.Filesystem")] = {
            {QStringLiteral("MountPoints"),
             MountPoints(m_strPenMountPoint.isEmpty() ? QStringList()
                                                      : QStringList{m_strPenMountPoint})}};
        return objects;
    }

    mutable QMutex m_lock;
    QStringList m_calls;
};

// Inside the fresh copy: a pen mounted, the stand-in service on the bus.
class PenEjectUDisks2Child : public PenEjectTest {
protected:
    void SetUp() override {
        // TearDown() still runs after this skip; it copes because m_bServing is false and m_guard
        // is empty.
        if (!qEnvironmentVariableIsSet(kChildMarker))
            GTEST_SKIP() << "runs only inside PenEjectUDisks2Test, on its private bus";
        PenEjectTest::SetUp();
        // QtDBus can only marshal these nested types once they are registered, so this must
        // precede the first GetManagedObjects reply.
        qDBusRegisterMetaType<QList<QByteArray>>();
        qDBusRegisterMetaType<InterfaceProperties>();
        qDBusRegisterMetaType<ManagedObjects>();
        m_fake.m_strPenMountPoint = m_strMount;
    }

    void TearDown() override {
        // Stays false in tests that never call Serve(), which have no connection to take down.
        if (m_bServing) {
            m_bus.unregisterService(QStringLiteral("org.freedesktop.UDisks2"));
            m_bus.unregisterObject(QStringLiteral("/org/freedesktop/UDisks2"),
                                   QDBusConnection::UnregisterTree);
            QDBusConnection::disconnectFromBus(QStringLiteral("fake-udisks2"));
        }
        PenEjectTest::TearDown();
    }

    void Serve() {
        m_bus = QDBusConnection::connectToBus(QDBusConnection::SystemBus,
                                              QStringLiteral("fake-udisks2"));
        ASSERT_TRUE(m_bus.isConnected()) << m_bus.lastError().message().toStdString();
        // SubPath routes calls for everything below this path to the one object, so the block and
        // drive paths need no registration of their own.
        ASSERT_TRUE(m_bus.registerVirtualObject(QStringLiteral("/org/freedesktop/UDisks2"), &m_fake,
                                                QDBusConnection::SubPath));
        // The name is claimed last, so a client that can see the service also finds its objects in
        // place.
        ASSERT_TRUE(m_bus.registerService(QStringLiteral("org.freedesktop.UDisks2")));
        m_bServing = true;
    }

    // Ejects on another thread while this one keeps the event loop (and so the stand-in) going.
    Result Eject(const QString& strRoot) {
        Result result;
        // Atomic because two threads use it. The result itself needs no lock: it is read only
        // after join().
        std::atomic<bool> bDone = false;
        std::thread worker([&] {
            result = EjectPen(strRoot);
            bDone = true;
        });
        const bool bFinished = QTest::qWaitFor([&] { return bDone.load(); }, 60000);
        // Must be reached on a timeout as well, because destroying a joinable std::thread ends the
        // program. That is why the timeout is checked afterwards with EXPECT.
        worker.join();
        EXPECT_TRUE(bFinished);
        return result;
    }

    CFakeUDisks m_fake;
    // QDBusConnection has no default constructor, so this is a placeholder until Serve() assigns
    // the real connection.
    QDBusConnection m_bus{QString()};
    bool m_bServing = false;
};

} // namespace

TEST_F(PenEjectUDisks2Child, UnmountsThenPowersOffTheDrive) {
    if (!MountPen())
        GTEST_SKIP() << "mounting is not allowed here";
    Serve();
    const Result result = Eject(m_strMount + u'/');
    ASSERT_TRUE(result) << result.strError.toStdString();
    EXPECT_FALSE(IsMounted(m_strMount));
    // Comparing the whole list fixes the order and also fails on extra calls, such as a second
    // Unmount or a PowerOff sent too early.
    EXPECT_EQ(m_fake.Calls(),
              QStringList({QStringLiteral("GetManagedObjects /org/freedesktop/UDisks2"),
                           QStringLiteral("Unmount ") + kBlockPath,
                           QStringLiteral("PowerOff ") + kDrivePath}));
}

TEST_F(PenEjectUDisks2Child, DriveThatCannotPowerOffIsOnlyUnmounted) {
    if (!MountPen())
        GTEST_SKIP() << "mounting is not allowed here";
    m_fake.m_bCanPowerOff = false;
    Serve();
    // Passed without the trailing "/", so this also covers matching such a root to the mount point
    // the service lists.
    const Result result = Eject(m_strMount);
    ASSERT_TRUE(result) << result.strError.toStdString();
    EXPECT_FALSE(IsMounted(m_strMount));
    EXPECT_EQ(m_fake.Calls(),
              QStringList({QStringLiteral("GetManagedObjects /org/freedesktop/UDisks2"),
                           QStringLiteral("Unmount ") + kBlockPath}));
}

// Once the unmount has succeeded, an error from PowerOff does not turn the result into a failure.
TEST_F(PenEjectUDisks2Child, FailedPowerOffStillCountsAsEjected) {
    if (!MountPen())
        GTEST_SKIP() << "mounting is not allowed here";
    m_fake.m_bPowerOffFails = true;
    Serve();
    const Result result = Eject(m_strMount + u'/');
    EXPECT_TRUE(result) << result.strError.toStdString();
    EXPECT_FALSE(IsMounted(m_strMount));
    EXPECT_TRUE(m_fake.Calls().contains(QStringLiteral("PowerOff ") + kDrivePath));
}

TEST_F(PenEjectUDisks2Child, BusyPenIsReportedWithTheServiceMessage) {
    if (!MountPen())
        GTEST_SKIP() << "mounting is not allowed here";
    Serve();
    // Held by this same process, which is enough for EBUSY. The destructor closes it when the body
    // ends, before TearDown() releases the mount.
    QFile open(m_strMount + QStringLiteral("/USER.DAT"));
    ASSERT_TRUE(open.open(QIODevice::WriteOnly));
    const Result result = Eject(m_strMount + u'/');
    EXPECT_FALSE(result);
    EXPECT_TRUE(result.strError.contains(
        QStringLiteral("the pen is busy: close the files that are open on it")))
        << result.strError.toStdString();
    EXPECT_TRUE(result.strError.contains(QStringLiteral("target is busy")))
        << result.strError.toStdString();
    EXPECT_TRUE(IsMounted(m_strMount));
    EXPECT_FALSE(m_fake.Calls().contains(QStringLiteral("PowerOff ") + kDrivePath));
}

TEST_F(PenEjectUDisks2Child, MountUnknownToTheServiceIsUnmountedDirectly) {
    if (!MountPen())
        GTEST_SKIP() << "mounting is not allowed here";
    // Undoes the value set in SetUp(): the pen's partition is still listed, but without a mount
    // point to match.
    m_fake.m_strPenMountPoint.clear();
    Serve();
    const Result result = Eject(m_strMount + u'/');
    ASSERT_TRUE(result) << result.strError.toStdString();
    EXPECT_FALSE(IsMounted(m_strMount));
    EXPECT_EQ(m_fake.Calls(),
              QStringList({QStringLiteral("GetManagedObjects /org/freedesktop/UDisks2")}));
}

// Serve() is left out on purpose: the private bus runs, but nobody owns the UDisks2 name on it.
TEST_F(PenEjectUDisks2Child, NoServiceOnTheBusMeansUnmountingDirectly) {
    if (!MountPen())
        GTEST_SKIP() << "mounting is not allowed here";
    const Result result = Eject(m_strMount + u'/');
    ASSERT_TRUE(result) << result.strError.toStdString();
    EXPECT_FALSE(IsMounted(m_strMount));
    EXPECT_TRUE(m_fake.Calls().isEmpty());
}

TEST_F(PenEjectUDisks2Child, ServiceThatNeverAnswersDoesNotHang) {
    if (!MountPen())
        GTEST_SKIP() << "mounting is not allowed here";
    m_fake.m_bSilent = true;
    Serve();
    QElapsedTimer timer;
    timer.start();
    const Result result = Eject(m_strMount + u'/');
    // 20 seconds is below the 25 second default timeout of QtDBus, so relying on that default
    // would fail here.
    EXPECT_LT(timer.elapsed(), 20000);
    // No answer is no knowledge of the mount: it is unmounted directly.
    ASSERT_TRUE(result) << result.strError.toStdString();
    EXPECT_FALSE(IsMounted(m_strMount));
}

// Starts a private bus and runs the tests above in a fresh copy of this program on it.
TEST(PenEjectUDisks2Test, EjectsThroughTheService) {
    // Keeps the copy from starting further copies if it is ever run without the filter.
    if (qEnvironmentVariableIsSet(kChildMarker))
        GTEST_SKIP() << "already inside the fresh copy";
    const QString strDaemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (strDaemon.isEmpty())
        GTEST_SKIP() << "dbus-daemon is not installed";
    {
        // Tried here first because a skip inside the copy counts as a failure below; without mount
        // rights this test must skip before starting it.
        QTemporaryDir probe;
        ASSERT_TRUE(probe.isValid());
        if (!MountTmpfs(probe.path()))
            GTEST_SKIP() << "mounting is not allowed here";
        ::umount2(QFile::encodeName(probe.path()).constData(), MNT_DETACH);
    }

    QTemporaryDir busDir;
    ASSERT_TRUE(busDir.isValid());
    const QString strConfig = busDir.filePath(QStringLiteral("bus.conf"));
    // The open policy lets an ordinary user own the UDisks2 name, which a normal system bus
    // refuses. The socket lies in busDir, which is declared before the daemon and so outlives it.
    ASSERT_TRUE(WriteTestFile(
        strConfig,
        "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
        " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
        "<busconfig>\n"
        "  <listen>unix:path=" +
            QFile::encodeName(busDir.filePath(QStringLiteral("bus"))) +
            "</listen>\n"
            "  <auth>EXTERNAL</auth>\n"
            "  <policy context=\"default\">\n"
            "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
            "    <allow eavesdrop=\"true\"/>\n"
            "    <allow own=\"*\"/>\n"
            "  </policy>\n"
            "</busconfig>\n"));
    QProcess daemon;
    // Without forking, the daemon stays the process QProcess controls, so terminate() reaches it.
    // The address goes to descriptor 1, standard output, where it is read below.
    daemon.start(strDaemon,
                 {QStringLiteral("--config-file=") + strConfig, QStringLiteral("--nofork"),
                  QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
    ASSERT_TRUE(daemon.waitForStarted(5000));
    // Runs on every way out, including a failed ASSERT, and before the QProcess is destroyed. A
    // daemon that ignores terminate() for 5 seconds is killed, and the last wait collects it.
    const auto stopDaemon = qScopeGuard([&] {
        daemon.terminate();
        if (!daemon.waitForFinished(5000))
            daemon.kill();
        daemon.waitForFinished(5000);
    });
    // Also serves as the ready signal: the copy must not start before there is an address to give
    // it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return daemon.canReadLine(); }, 5000))
        << daemon.readAllStandardError().toStdString();
    const QByteArray address = daemon.readLine().trimmed();
    ASSERT_FALSE(address.isEmpty());

    QProcess child;
    // Starts from the current environment, so the copy keeps settings such as the library path and
    // differs in just these two variables.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), QString::fromLocal8Bit(address));
    env.insert(QString::fromLatin1(kChildMarker), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    // Merged so that the text checks and failure messages below see both output streams.
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=PenEjectUDisks2Child.*")});
    ASSERT_TRUE(child.waitForStarted(5000));
    ASSERT_TRUE(child.waitForFinished(180000));
    const QString strOutput = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << strOutput.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << strOutput.toStdString();
    // The exit code is not enough: it is also 0 when the filter matches nothing or tests are
    // skipped. The number must equal the count of PenEjectUDisks2Child tests, so adding or
    // removing one means changing it here.
    EXPECT_TRUE(strOutput.contains(QStringLiteral("[  PASSED  ] 7 tests")))
        << strOutput.toStdString();
    EXPECT_FALSE(strOutput.contains(QStringLiteral("[  SKIPPED ]"))) << strOutput.toStdString();
}
