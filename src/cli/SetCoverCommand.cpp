#include "cli/SetCoverCommand.h"

#include "authoring/project/Project.h"
#include "cli/CommandLine.h"
#include "platform/SafeFile.h"

#include <QFileInfo>

QString CSetCoverCommand::Usage() const {
    return QStringLiteral(
        "usage: lexmora-cli set-cover PROJECT.lmp FILE.mp3\n"
        "\n"
        "Copies FILE.mp3 to the project's cover sound title.mp3 (under its real name when the\n"
        "project has one in another letter case).\n"
        "Exit status: 0 set, 1 failed (the reason on standard error), 2 wrong arguments.\n");
}

int CSetCoverCommand::Run(const QStringList& args, QTextStream& out, QTextStream& err) {
    CCommandLine line(args);
    const QStringList positional = line.Positional();
    if (!line.Error().isEmpty())
        return UsageError(err, line.Error());
    if (positional.size() != 2)
        return UsageError(err, QStringLiteral("a project file and a sound file are needed"));
    const QFileInfo source(positional[1]);
    if (!source.isFile()) {
        err << "lexmora-cli set-cover: " << positional[1] << ": no such file\n";
        return 1;
    }
    CProject project;
    if (!OpenProject(project, positional[0], err))
        return 1;

    const QString strCover = project.CoverFile();
    if (source.canonicalFilePath() == QFileInfo(strCover).canonicalFilePath()) {
        out << strCover << '\n';
        return 0;
    }
    // Through a file beside the cover that replaces it in one step: a failed copy keeps the
    // old cover.
    if (const Result replaced = ReplaceFile(source.absoluteFilePath(), strCover); !replaced) {
        err << "lexmora-cli set-cover: " << replaced.strError << '\n';
        return 1;
    }
    out << strCover << '\n';
    return 0;
}
