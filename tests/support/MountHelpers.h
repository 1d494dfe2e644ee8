#pragma once

// What the pen tests need to mount small file systems of their own as root.

#include "support/TestFiles.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/mount.h>

// The identity file that makes a folder a pen.
inline const QByteArray kTestPenIdentity = "[Pen]\nName=Test\n";

// Unmounts what a test mounted, however the test ends. Detaching is right here: a test that
// failed half-way may still hold a file open, and nothing may stay mounted after the tests.
class CMountGuard {
public:
    explicit CMountGuard(const QString& strPath) : m_path(QFile::encodeName(strPath)) {}
    ~CMountGuard() { ::umount2(m_path.constData(), MNT_DETACH); }

private:
    QByteArray m_path;
};

// Mounting needs root (or a namespace that allows it); without it the test is skipped, except on
// the build machine (CI=true), which allows it, so a failure there is a real one.
inline bool MountWorks(int nResult, const QString& strWhat) {
    if (nResult == 0)
        return true;
    const QString strText = QStringLiteral("cannot mount %1: %2")
                                .arg(strWhat, QString::fromLocal8Bit(std::strerror(errno)));
    if (qEnvironmentVariable("CI") == QLatin1String("true"))
        ADD_FAILURE() << strText.toStdString();
    return false;
}

// A tmpfs of strSize ("1m", "64k") on strPath; false (the test to be skipped) when mounting fails.
inline bool MountTmpfs(const QString& strPath, const char* pSize = "1m") {
    const QByteArray options = QByteArray("size=") + pSize;
    return MountWorks(
        ::mount("tmpfs", QFile::encodeName(strPath).constData(), "tmpfs", 0, options.constData()),
        QStringLiteral("a tmpfs of %1 on %2").arg(QLatin1String(pSize), strPath));
}

// Read straight from the kernel's table, independently of the code under test.
inline bool IsMounted(const QString& strPath) {
    // The mount table writes a blank as "\040".
    QByteArray point = QFile::encodeName(QDir::cleanPath(strPath));
    point.replace(" ", "\\040");
    const QByteArray table = ReadTestFile(QStringLiteral("/proc/self/mountinfo"));
    for (const QByteArray& line : table.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() > 4 && fields[4] == point)
            return true;
    }
    return false;
}
