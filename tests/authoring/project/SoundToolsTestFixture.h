#pragma once

// What the sound tools' tests share: a progress that records what it is shown, the fixture with a
// private temporary folder and generated MP3s, and stand-ins for the outside tools on the path.

#include "authoring/project/SoundProgress.h"
#include "platform/Corvex.h"
#include "support/TestFiles.h"
#include "support/ToneMp3.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Records what an operation shows, in order.
class CRecordedProgress : public ISoundProgress {
public:
    void SetHeading(const QString& strText) override {
        m_log << QStringLiteral("heading:") + strText;
    }
    void SetRange(int nMax) override { m_log << QStringLiteral("range:%1").arg(nMax); }
    void StepIt() override { m_log << QStringLiteral("step"); }
    void SetDetailText(const QString& strText) override {
        m_log << QStringLiteral("detail:") + strText;
    }
    void PumpMessages() override { ++m_nPumps; }
    QStringList m_log;
    int m_nPumps = 0;
};

class SoundToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_tempRoot.isValid());
        // covert.tmp has one fixed name: each test process gets its own temporary folder, so
        // tests that run side by side do not share it.
        m_oldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(m_tempRoot.path()));
    }
    void TearDown() override { qputenv("TMPDIR", m_oldTmp); }

    QString Path(const QString& strName) const { return m_dir.path() + u'/' + strName; }

    // A short MP3 made by lame from generated samples: 64 kbps, 44.1 kHz, mono.
    QString MakeMp3(const QString& strName, double dAmplitude = 8000) {
        return MakeToneMp3(Path(strName), dAmplitude);
    }

    QString CovertTmp() const { return Corvex::GetAppTempPath() + QStringLiteral("covert.tmp"); }

    QTemporaryDir m_dir;
    QTemporaryDir m_tempRoot;
    QByteArray m_oldTmp;
};

// A stand-in for an outside tool, first on the path: a shell script with the given body, which
// finds its file argument (the last one) in "$f".
inline void WriteFakeTool(const QString& strFolder, const QString& strName,
                          const QByteArray& body) {
    const QString strTool = strFolder + u'/' + strName;
    ASSERT_TRUE(WriteTestFile(strTool, "#!/bin/sh\nfor a; do f=\"$a\"; done\n" + body + "\n"));
    ASSERT_TRUE(
        QFile::setPermissions(strTool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

// Puts strFolder first on the path for the life of the object.
class CPathFirst {
public:
    explicit CPathFirst(const QString& strFolder, bool bOnly = false) : m_old(qgetenv("PATH")) {
        qputenv("PATH",
                bOnly ? QFile::encodeName(strFolder) : QFile::encodeName(strFolder) + ':' + m_old);
    }
    ~CPathFirst() { qputenv("PATH", m_old); }

private:
    QByteArray m_old;
};

inline QStringList HiddenFiles(const QString& strFolder) {
    QStringList hidden;
    for (const QString& strName : QDir(strFolder).entryList(QDir::Files | QDir::Hidden)) {
        if (strName.startsWith(u'.'))
            hidden.append(strName);
    }
    return hidden;
}
