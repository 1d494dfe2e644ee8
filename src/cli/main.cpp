// lexmora-cli: the authoring tool's operations without windows, texts in English.
#include "cli/AddCommand.h"
#include "cli/BackupBookCommand.h"
#include "cli/BookInfoCommand.h"
#include "cli/BooksCommand.h"
#include "cli/BuildCommand.h"
#include "cli/CheckCommand.h"
#include "cli/CleanPenCommand.h"
#include "cli/ConvertCommand.h"
#include "cli/CopyBookCommand.h"
#include "cli/DeleteCommand.h"
#include "cli/DevicesCommand.h"
#include "cli/EjectCommand.h"
#include "cli/EvenCommand.h"
#include "cli/ImportCommand.h"
#include "cli/ImportTableCommand.h"
#include "cli/InfoCommand.h"
#include "cli/InspectCommand.h"
#include "cli/InstallBookCommand.h"
#include "cli/InstallCommand.h"
#include "cli/LoudnessCommand.h"
#include "cli/MakeBookCommand.h"
#include "cli/MakePenCommand.h"
#include "cli/PensCommand.h"
#include "cli/PlayCommand.h"
#include "cli/RecordCommand.h"
#include "cli/RemoveBookCommand.h"
#include "cli/SayCommand.h"
#include "cli/ScriptCommand.h"
#include "cli/SetCoverCommand.h"
#include "cli/TrimCommand.h"
#include "cli/VerifyBookCommand.h"
#include "platform/Interruption.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The one list behind both the overview and the lookup in main. A new command needs its include
// and a line here; its place decides where help shows it. Names have to differ, because main runs
// the first match. The vector owns the commands, and they live until main returns.
std::vector<std::unique_ptr<CCommand>> AllCommands() {
    std::vector<std::unique_ptr<CCommand>> commands;
    commands.push_back(std::make_unique<CInfoCommand>());
    commands.push_back(std::make_unique<CBuildCommand>());
    commands.push_back(std::make_unique<CInspectCommand>());
    commands.push_back(std::make_unique<CAddCommand>());
    commands.push_back(std::make_unique<CImportCommand>());
    commands.push_back(std::make_unique<CSayCommand>());
    commands.push_back(std::make_unique<CImportTableCommand>());
    commands.push_back(std::make_unique<CConvertCommand>());
    commands.push_back(std::make_unique<CEvenCommand>());
    commands.push_back(std::make_unique<CTrimCommand>());
    commands.push_back(std::make_unique<CDeleteCommand>());
    commands.push_back(std::make_unique<CSetCoverCommand>());
    commands.push_back(std::make_unique<CPensCommand>());
    commands.push_back(std::make_unique<CMakePenCommand>());
    commands.push_back(std::make_unique<CInstallCommand>());
    commands.push_back(std::make_unique<CEjectCommand>());
    commands.push_back(std::make_unique<CMakeBookCommand>());
    commands.push_back(std::make_unique<CBookInfoCommand>());
    commands.push_back(std::make_unique<CInstallBookCommand>());
    commands.push_back(std::make_unique<CBooksCommand>());
    commands.push_back(std::make_unique<CVerifyBookCommand>());
    commands.push_back(std::make_unique<CRemoveBookCommand>());
    commands.push_back(std::make_unique<CCopyBookCommand>());
    commands.push_back(std::make_unique<CBackupBookCommand>());
    commands.push_back(std::make_unique<CCleanPenCommand>());
    commands.push_back(std::make_unique<CDevicesCommand>());
    commands.push_back(std::make_unique<CRecordCommand>());
    commands.push_back(std::make_unique<CPlayCommand>());
    commands.push_back(std::make_unique<CCheckCommand>());
    commands.push_back(std::make_unique<CLoudnessCommand>());
    commands.push_back(std::make_unique<CScriptCommand>());
    return commands;
}

// The caller picks the stream: standard output when help was asked for, standard error when the
// overview follows a mistake.
void PrintOverview(QTextStream& stream, const std::vector<std::unique_ptr<CCommand>>& commands) {
    stream << "usage: lexmora-cli COMMAND [ARGUMENTS]\n\ncommands:\n";
    // The summaries line up two spaces after the longest name.
    qsizetype nWidth = 0;
    // A first pass finds the width, since it depends on all the names. Were "remove-book" with its
    // 11 letters the longest, the width would be 13 and "say" would be followed by ten spaces.
    for (const auto& pCommand : commands)
        nWidth = std::max(nWidth, pCommand->Name().size() + 2);
    for (const auto& pCommand : commands)
        stream << "  " << pCommand->Name().leftJustified(nWidth) << pCommand->Summary() << "\n";
    stream << "\n'lexmora-cli COMMAND --help' shows a command's arguments.\n";
}

} // namespace

// Finds the command named by the first argument, hands it the rest and returns its exit status.
// Help exits 0; a missing or unknown command exits 2.
int main(int argc, char** argv) {
    // Has to exist before app.arguments() is read, which gives the arguments as QStrings.
    QCoreApplication app(argc, argv);
    // Ctrl-C or a kill ends the tools a command started and removes its temporaries.
    InstallInterruptionCleanup();
    // Both streams buffer and are flushed when they are destroyed on leaving main. A command
    // should therefore return its status: calling exit() would skip these destructors and could
    // lose output.
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Drops the program's own name, so args.front() is the command.
    const QStringList args = app.arguments().mid(1);
    const auto commands = AllCommands();

    // Also guards the args.front() calls below, which need a list that is not empty.
    if (args.isEmpty()) {
        PrintOverview(err, commands);
        return 2;
    }
    if (args.front() == QLatin1String("--help") || args.front() == QLatin1String("-h") ||
        args.front() == QLatin1String("help")) {
        PrintOverview(out, commands);
        return 0;
    }
    for (const auto& pCommand : commands) {
        // The match is exact, letter case included: "Say" is unknown.
        if (pCommand->Name() != args.front())
            continue;
        const QStringList rest = args.mid(1);
        // Looked for anywhere after the command and before Run, so the usage appears even when
        // required arguments are still lacking, and no command has to handle help itself.
        if (rest.contains(QLatin1String("--help")) || rest.contains(QLatin1String("-h"))) {
            out << pCommand->Usage();
            return 0;
        }
        return pCommand->Run(rest, out, err);
    }
    // Reached only when no name matched, as a match returns from inside the loop.
    err << "lexmora-cli: unknown command '" << args.front() << "'\n\n";
    PrintOverview(err, commands);
    return 2;
}
