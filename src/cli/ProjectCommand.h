#pragma once

#include "authoring/project/SoundEncoding.h"
#include "cli/Command.h"
#include "package/SoundFolders.h"

#include <optional>

class CCommandLine;
class CProject;

// A command that works on a project file: it opens the project, reads an OID and takes the
// "--group A|B" option the same way as every other such command.
class CProjectCommand : public CCommand {
protected:
    // Takes "--group" (A when absent); before the positional arguments are read.
    void TakeGroupOption(CCommandLine& line);
    // The group taken, or nothing when it is neither A nor B.
    std::optional<SoundGroup> GroupOption() const;
    // The usage error of a group that is neither A nor B.
    int GroupError(QTextStream& err) const;
    // A decimal OID of a sound, 1 to the last OID a sound may have; nothing otherwise.
    static std::optional<int> ParseOid(const QString& strText);
    // Takes "--bitrate K" and "--rate R", the encoding of sounds made from other files (64 and
    // 44.1 when absent), and "--max-minutes N", the longest such a file may last (the setting
    // when absent); before the positional arguments are read.
    void TakeEncodingOptions(CCommandLine& line);
    // The encoding taken, or nothing when a value is not one of the choices.
    std::optional<SoundEncoding> EncodingOption() const;
    // The usage error of such a value.
    int EncodingError(QTextStream& err) const;
    // Opens the project file, or says on err why it cannot. bTidy as CProject::Open takes it.
    bool OpenProject(CProject& project, const QString& strPath, QTextStream& err,
                     bool bTidy = true) const;

private:
    QString m_strGroupOption;
    SoundEncoding m_encoding;
    QString m_strMaxMinutes;
};
