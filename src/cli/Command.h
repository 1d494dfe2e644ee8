#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

// One subcommand of lexmora-cli. Run gets the arguments after the subcommand's name and returns
// the exit code: 0 success, 1 failure (with the reason on err), 2 wrong arguments (with the usage).
class CCommand {
public:
    virtual ~CCommand() = default;
    virtual QString Name() const = 0;
    virtual QString Summary() const = 0; // one line for the overview
    virtual QString Usage() const = 0;   // the full usage text, shown by --help
    virtual int Run(const QStringList& args, QTextStream& out, QTextStream& err) = 0;

protected:
    // Prints the usage to err and gives the exit code for wrong arguments.
    int UsageError(QTextStream& err, const QString& strProblem) const {
        err << "lexmora-cli " << Name() << ": " << strProblem << "\n\n" << Usage();
        return 2;
    }
};
