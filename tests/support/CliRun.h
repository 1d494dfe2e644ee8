#pragma once

// Runs lexmora-cli as a user does: a real process, its output and its exit status.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct CliRun {
    int nExit = -1; // -1 when the program did not end normally
    QString strOut;
    QString strErr;
};

// Extra environment variables as name, value pairs. A run still going after nTimeout ms is
// killed and counts as not ending normally.
inline CliRun RunCli(const QStringList& args,
                     const QList<QPair<QString, QString>>& environment = {}, int nTimeout = 60000) {
    QProcess process;
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    for (const auto& [strName, strValue] : environment)
        variables.insert(strName, strValue);
    process.setProcessEnvironment(variables);
    process.start(QStringLiteral(LEXMORA_CLI), args);
    if (!process.waitForFinished(nTimeout)) {
        process.kill();
        process.waitForFinished();
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}
