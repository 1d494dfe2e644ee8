/*
 * Fills a PenSettings from the options, checks the values and lets MakePen create the pen in the
 * given folder. Options left out keep a default, except the check value, which is drawn at random
 * and printed at the end.
 */
#include "cli/MakePenCommand.h"

#include "cli/CommandLine.h"
#include "pen/PenList.h"

#include <QRandomGenerator>

QString CMakePenCommand::Usage() const {
    return QStringLiteral(
        "usage: lexmora-cli make-pen DIR [--name N] [--version V] [--check C] [--special S]\n"
        "                            [--modules \"NAME:TYPE|NAME:TYPE|...\"] [--current K]\n"
        "\n"
        "Makes DIR a pen: writes its identity file TALIPEN.INI and USER/CUSTOM/. Name DIR in\n"
        "TALI_PEN_ROOTS (or mount it) for the programs to find it.\n"
        "  --name N       the pen's name (Tali)\n"
        "  --version V    its version text (1.0)\n"
        "  --check C      its book check value (random when not given)\n"
        "  --special S    its mode class: -1 plain reading pen, 0/1/2/6 no modules, other: "
        "modules\n"
        "  --modules M    a module list, each NAME:TYPE (0 general, 1 installable, 2 hidden)\n"
        "  --current K    the 0-based index of the current module (0)\n");
}

int CMakePenCommand::Run(const QStringList& args, QTextStream& out, QTextStream& err) {
    CCommandLine line(args);
    PenSettings settings;
    // The struct's own value is passed as the default, so leaving the option out keeps it.
    settings.strName = line.TakeOption(QStringLiteral("--name"), settings.strName);
    settings.strVersion = line.TakeOption(QStringLiteral("--version"), settings.strVersion);
    settings.strCheckNum = line.TakeOption(QStringLiteral("--check"));
    const QString strSpecial = line.TakeOption(QStringLiteral("--special"), QStringLiteral("0"));
    settings.strModules = line.TakeOption(QStringLiteral("--modules"));
    const QString strCurrent = line.TakeOption(QStringLiteral("--current"), QStringLiteral("0"));
    const QStringList positional = line.Positional();
    if (!line.Error().isEmpty())
        return UsageError(err, line.Error());
    if (positional.size() != 1)
        return UsageError(err, QStringLiteral("one folder is needed"));
    bool bSpecialOk = false, bCurrentOk = false;
    // toInt accepts a sign, which --special needs for -1. Both numbers are parsed before the test
    // because they share one message.
    settings.nSpecial = strSpecial.toInt(&bSpecialOk);
    settings.nCurrent = strCurrent.toInt(&bCurrentOk);
    if (!bSpecialOk || !bCurrentOk)
        return UsageError(err, QStringLiteral("--special and --current take numbers"));
    // An INI file holds one entry per line, so a line break inside a value would start another
    // line there.
    for (const QString& strValue : {settings.strName, settings.strVersion, settings.strCheckNum}) {
        if (strValue.contains(u'\n') || strValue.contains(u'\r'))
            return UsageError(err, QStringLiteral("values are single lines"));
    }
    // An empty --check counts as not given. The value is 64 random bits in upper-case hexadecimal
    // without leading zeros, at most 16 digits: 255 would give FF.
    if (settings.strCheckNum.isEmpty())
        settings.strCheckNum =
            QString::number(QRandomGenerator::system()->generate64(), 16).toUpper();

    if (const Result made = MakePen(positional.front(), settings); !made) {
        err << "lexmora-cli make-pen: " << made.strError << '\n';
        return 1;
    }
    // Names the check value because the caller has no other way to learn a random one from this
    // command's output.
    out << "made a pen in " << positional.front() << " (check value " << settings.strCheckNum
        << ")\n";
    return 0;
}
