#include "pen/PenWatcher.h"
#include "pen/PenEject.h"
#include "support/MountHelpers.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/mount.h>

namespace {

constexpr int kWaitMs = 5000;

// Sets an environment variable for one test and puts the old value back after it.
class CEnvironmentGuard {
public:
    CEnvironmentGuard(const char* pName, const QByteArray& value)
        : m_pName(pName), m_bHad(qEnvironmentVariableIsSet(pName)), m_old(qgetenv(pName)) {
        qputenv(pName, value);
    }
    ~CEnvironmentGuard() {
        if (m_bHad)
            qputenv(m_pName, m_old);
        else
            qunsetenv(m_pName);
    }

private:
    const char* m_pName;
    bool m_bHad;
    QByteArray m_old;
};

// The signals a watcher sends, for waiting on and counting.
struct CWatcherSpies {
    explicit CWatcherSpies(CPenWatcher& watcher)
        : arrived(&watcher, &CPenWatcher::PenArrived), removed(&watcher, &CPenWatcher::PenRemoved),
          changed(&watcher, &CPenWatcher::PensChanged) {}

    static bool Holds(const QSignalSpy& spy, const QString& strRoot) {
        for (const QList<QVariant>& args : spy) {
            if (args.value(0).toString() == strRoot)
                return true;
        }
        return false;
    }
    bool Arrived(const QString& strRoot) const { return Holds(arrived, strRoot); }
    bool Removed(const QString& strRoot) const { return Holds(removed, strRoot); }

    // Nothing was reported. Pens that other tests running at the same time mount elsewhere may
    // come and go, so only news of them is allowed: nothing about strFolder or what is in it,
    // and no change reported without an arrival or a removal behind it.
    void ExpectSilentAbout(const QString& strFolder) const {
        for (const QSignalSpy* pSpy : {&arrived, &removed}) {
            for (const QList<QVariant>& args : *pSpy) {
                EXPECT_FALSE(args.value(0).toString().startsWith(strFolder + u'/'))
                    << args.value(0).toString().toStdString();
            }
        }
        if (arrived.isEmpty() && removed.isEmpty()) {
            EXPECT_EQ(changed.count(), 0);
        }
    }

    QSignalSpy arrived;
    QSignalSpy removed;
    QSignalSpy changed;
};

} // namespace

TEST(PenWatcherTest, IdentityFileInPenFolderComesAndGoes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const CEnvironmentGuard env("TALI_PEN_ROOTS", QFile::encodeName(dir.path()));
    const QString strRoot = dir.path() + u'/';

    CPenWatcher watcher;
    CWatcherSpies spies(watcher);
    EXPECT_FALSE(watcher.Roots().contains(strRoot));

    ASSERT_TRUE(WriteTestFile(dir.filePath(QStringLiteral("TALIPEN.INI")), kTestPenIdentity));
    EXPECT_TRUE(QTest::qWaitFor([&] { return spies.Arrived(strRoot); }, kWaitMs));
    EXPECT_TRUE(watcher.Roots().contains(strRoot));
    EXPECT_GE(spies.changed.count(), 1);
    EXPECT_FALSE(spies.Removed(strRoot));

    const qsizetype nChanges = spies.changed.count();
    ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("TALIPEN.INI"))));
    EXPECT_TRUE(QTest::qWaitFor([&] { return spies.Removed(strRoot); }, kWaitMs));
    EXPECT_FALSE(watcher.Roots().contains(strRoot));
    EXPECT_GT(spies.changed.count(), nChanges);
}

TEST(PenWatcherTest, PenFolderThatAppearsLater) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString strFolder = dir.filePath(QStringLiteral("media/one/PEN"));
    const CEnvironmentGuard env("TALI_PEN_ROOTS",
                                "/nonexistent-pen-folder:" + QFile::encodeName(strFolder));
    const QString strRoot = strFolder + u'/';

    CPenWatcher watcher;
    CWatcherSpies spies(watcher);
    ASSERT_TRUE(QDir().mkpath(strFolder));
    // The folder alone is no pen yet.
    QTest::qWait(200);
    EXPECT_FALSE(spies.Arrived(strRoot));

    // The identity file under another letter case is still the identity file.
    ASSERT_TRUE(WriteTestFile(strFolder + QStringLiteral("/talipen.ini"), kTestPenIdentity));
    EXPECT_TRUE(QTest::qWaitFor([&] { return spies.Arrived(strRoot); }, kWaitMs));

    // The whole folder going away removes the pen too.
    ASSERT_TRUE(QDir(dir.filePath(QStringLiteral("media"))).removeRecursively());
    EXPECT_TRUE(QTest::qWaitFor([&] { return spies.Removed(strRoot); }, kWaitMs));

    // And it is seen again when it comes back.
    spies.arrived.clear();
    ASSERT_TRUE(WriteTestFile(strFolder + QStringLiteral("/TALIPEN.INI"), kTestPenIdentity));
    EXPECT_TRUE(QTest::qWaitFor([&] { return spies.Arrived(strRoot); }, kWaitMs));
}

TEST(PenWatcherTest, StartsWithThePensThereAndRescanWithoutChangeIsSilent) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(WriteTestFile(dir.filePath(QStringLiteral("TALIPEN.INI")), kTestPenIdentity));
    const CEnvironmentGuard env("TALI_PEN_ROOTS", QFile::encodeName(dir.path()));

    CPenWatcher watcher;
    CWatcherSpies spies(watcher);
    EXPECT_TRUE(watcher.Roots().contains(dir.path() + u'/'));
    watcher.Rescan();
    spies.ExpectSilentAbout(dir.path());
}

TEST(PenWatcherTest, MountedPenArrivesAndLeavesWhenEjected) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString strStage = dir.filePath(QStringLiteral("stage"));
    // A blank in the name: the mount table writes it as an escape.
    const QString strTarget = dir.filePath(QStringLiteral("Tali Pen"));
    ASSERT_TRUE(QDir().mkpath(strStage));
    ASSERT_TRUE(QDir().mkpath(strTarget));

    // The identity file must be on the mounted file system before the mount the watcher is to
    // see, so it is written into a staging mount that is then bound onto the target.
    if (!MountTmpfs(strStage))
        GTEST_SKIP() << "mounting is not allowed here";
    const CMountGuard stageGuard(strStage);
    ASSERT_TRUE(WriteTestFile(strStage + QStringLiteral("/TALIPEN.INI"), kTestPenIdentity));

    CPenWatcher watcher;
    CWatcherSpies spies(watcher);
    const QString strRoot = strTarget + u'/';
    EXPECT_FALSE(watcher.Roots().contains(strRoot));

    ASSERT_TRUE(
        MountWorks(::mount(QFile::encodeName(strStage).constData(),
                           QFile::encodeName(strTarget).constData(), nullptr, MS_BIND, nullptr),
                   QStringLiteral("a bind mount on ") + strTarget));
    const CMountGuard targetGuard(strTarget);
    EXPECT_TRUE(QTest::qWaitFor([&] { return spies.Arrived(strRoot); }, kWaitMs));
    EXPECT_TRUE(watcher.Roots().contains(strRoot));
    EXPECT_GE(spies.changed.count(), 1);

    const Result result = EjectPen(strRoot);
    ASSERT_TRUE(result) << result.strError.toStdString();
    EXPECT_FALSE(IsMounted(strTarget));
    EXPECT_TRUE(QTest::qWaitFor([&] { return spies.Removed(strRoot); }, kWaitMs));
    EXPECT_FALSE(watcher.Roots().contains(strRoot));
    // The staging mount is still a pen and was never reported as gone.
    EXPECT_FALSE(spies.Removed(strStage + u'/'));
}

TEST(PenWatcherTest, MountWithoutIdentityFileIsNoPen) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString strTarget = dir.filePath(QStringLiteral("plain"));
    ASSERT_TRUE(QDir().mkpath(strTarget));

    CPenWatcher watcher;
    CWatcherSpies spies(watcher);
    if (!MountTmpfs(strTarget))
        GTEST_SKIP() << "mounting is not allowed here";
    {
        const CMountGuard guard(strTarget);
        QTest::qWait(1000);
        spies.ExpectSilentAbout(dir.path());
        EXPECT_FALSE(watcher.Roots().contains(strTarget + u'/'));
    }
    QTest::qWait(300);
    spies.ExpectSilentAbout(dir.path());
}
