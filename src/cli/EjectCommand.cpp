/*
 * Turns its one folder argument into an absolute root path, hands that to EjectPen and reports the
 * outcome, with status 1 and the reason when the pen could not be ejected.
 */
#include "cli/EjectCommand.h"

#include "cli/CommandLine.h"
#include "pen/PenEject.h"
#include "shared/LanguageCatalogue.h"
#include "shared/LexmoraText.h"

#include <QDir>

QString CEjectCommand::Usage() const {
    return QStringLiteral(
        "usage: lexmora-cli eject ROOT\n"
        "\n"
        "Ejects the pen mounted at ROOT (through UDisks2 when the system offers it, otherwise by\n"
        "unmounting it). A folder that is not a mounted volume cannot be ejected.\n");
}

int CEjectCommand::Run(const QStringList& args, QTextStream& out, QTextStream& err) {
    CCommandLine line(args);
    const QStringList positional = line.Positional();
    if (!line.Error().isEmpty())
        return UsageError(err, line.Error());
    if (positional.size() != 1)
        return UsageError(err, QStringLiteral("one pen root is needed"));
    // absolutePath() resolves a relative argument and drops a trailing slash, so "pen" and "pen/"
    // typed in /media both become "/media/pen/".
    const QString strRoot = QDir(positional.front()).absolutePath() + u'/';
    const Result result = EjectPen(strRoot);
    if (!result) {
        err << LexmoraText("Text[4]", "Eject hardware failure, please try again later!") << ' '
            << result.strError << '\n';
        return 1;
    }
    out << LexmoraText("Text[5]", "Now can safely eject hardware") << strRoot << '\n';
    return 0;
}
