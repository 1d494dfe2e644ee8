/*
 * Prints a project's sound list as tab-separated lines, then the reload's status line and the
 * leftover files that could not be removed. The project does the reading: Run sets the group, lets
 * Reload fill the list through a silent view, and writes out the rows it finds in memory.
 * Leftovers are reported but keep the exit status at 0.
 */
#include "cli/InfoCommand.h"

#include "authoring/project/Project.h"
#include "cli/CommandLine.h"

QString CInfoCommand::Usage() const {
    return QStringLiteral(
        "usage: lexmora-cli info PROJECT.lmp [--group A|B]\n"
        "\n"
        "Reads the project folder as the sound list does and prints one line per row: OID, the\n"
        "group A and B marks, size, bit rate, sample rate, channel mode and time, separated by\n"
        "tabs (the information columns only for sounds of the chosen group, A by default), then\n"
        "the totals line. Opening the project removes what interrupted runs left beside its\n"
        "sounds; a line names each such file that could not be removed (still in use).\n");
}

int CInfoCommand::Run(const QStringList& args, QTextStream& out, QTextStream& err) {
    CCommandLine line(args);
    TakeGroupOption(line);
    const QStringList positional = line.Positional();
    if (!line.Error().isEmpty())
        return UsageError(err, line.Error());
    if (positional.size() != 1)
        return UsageError(err, QStringLiteral("one project file is needed"));
    const std::optional<SoundGroup> group = GroupOption();
    if (!group)
        return GroupError(err);

    CProject project;
    if (!OpenProject(project, positional.front(), err))
        return 1;
    // Must be set before Reload, which fills the size, rate and time columns for the chosen group
    // only.
    project.m_nSoundGroup = GroupIndex(*group);
    CSilentProjectView view;
    const ReloadTotals totals = project.Reload(view);
    // One line at a time into the stream: ten thousand rows are written in a blink.
    QString strLine;
    for (const SoundRow& row : project.m_lstSounds.Rows()) {
        strLine.clear();
        // kTime is the last column and is included. The tab goes before each column but the first,
        // so an empty column still keeps its place and no line ends in an extra tab.
        for (int nColumn = 0; nColumn <= SoundRow::kTime; ++nColumn) {
            if (nColumn)
                strLine += u'\t';
            strLine += row.strColumns[static_cast<std::size_t>(nColumn)];
        }
        strLine += u'\n';
        out << strLine;
    }
    out << totals.strStatus << '\n';
    for (const QString& strLeftover : project.m_leftovers)
        out << "left by an interrupted run, could not be removed: " << strLeftover << '\n';
    return 0;
}
