#pragma once

// A test of lexmora-cli's sound commands on a fresh project "Book/Book.lmp" in a folder of its own.

#include "support/CliRun.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

class CliProjectTest : public ::testing::Test {
protected:
    QString Folder() const { return m_dir.path() + QStringLiteral("/Book/"); }
    QString Project() const { return Folder() + QStringLiteral("Book.lmp"); }
    QString Path(const QString& strName) const { return m_dir.path() + u'/' + strName; }

    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_tempRoot.isValid());
        ASSERT_TRUE(WriteTestFile(Project(), "[CONFIG]\r\nBOOKNAME=My Book\r\n"));
    }

    // Each run gets its own temporary folder, so covert.tmp is never shared with another test.
    CliRun Run(const QStringList& args, QList<QPair<QString, QString>> environment = {}) {
        environment.append({QStringLiteral("TMPDIR"), m_tempRoot.path()});
        return RunCli(args, environment);
    }

    QTemporaryDir m_dir;
    QTemporaryDir m_tempRoot;
};
