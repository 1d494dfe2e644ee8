/*
 * Gives the commands that work on a project a common way to read their options and open the file.
 * Options are taken first and kept as text; the matching getter checks them later and returns
 * nothing for a bad value, which the caller turns into the matching usage error.
 */
#include "cli/ProjectCommand.h"

#include "authoring/project/Project.h"
#include "authoring/project/ProjectFolder.h"
#include "cli/CommandLine.h"
#include "platform/Corvex.h"

#include <QFileInfo>

void CProjectCommand::TakeGroupOption(CCommandLine& line) {
    m_strGroupOption = line.TakeOption(QStringLiteral("--group"), QStringLiteral("A"));
}

std::optional<SoundGroup> CProjectCommand::GroupOption() const {
    return ParseGroup(m_strGroupOption);
}

int CProjectCommand::GroupError(QTextStream& err) const {
    return UsageError(err, QStringLiteral("--group takes A or B"));
}

void CProjectCommand::TakeEncodingOptions(CCommandLine& line) {
    // The member's present value is the fallback, so an absent option leaves the default in place.
    m_encoding.strKbps = line.TakeOption(QStringLiteral("--bitrate"), m_encoding.strKbps);
    m_encoding.strKhz = line.TakeOption(QStringLiteral("--rate"), m_encoding.strKhz);
    m_strMaxMinutes =
        line.TakeOption(QStringLiteral("--max-minutes"), QString::number(m_encoding.nMaxMinutes));
}

std::optional<SoundEncoding> CProjectCommand::EncodingOption() const {
    bool bOk = false;
    const int nMaxMinutes = m_strMaxMinutes.toInt(&bOk);
    // The rates are compared as text, so 44.1 is accepted but 44.10 is not. A number of minutes
    // that does not parse fails through bOk.
    if (!BitRateChoices().contains(m_encoding.strKbps) ||
        !SampleRateChoices().contains(m_encoding.strKhz) || !bOk || nMaxMinutes < 1 ||
        nMaxMinutes > kLongestMaxMinutes)
        return std::nullopt;
    SoundEncoding encoding = m_encoding;
    encoding.nMaxMinutes = nMaxMinutes;
    return encoding;
}

int CProjectCommand::EncodingError(QTextStream& err) const {
    return UsageError(err, QStringLiteral("--bitrate takes 48, 64, 96, 128 or 192, --rate takes "
                                          "32.0, 44.1 or 48.0, --max-minutes 1 to %1")
                               .arg(kLongestMaxMinutes));
}

std::optional<int> CProjectCommand::ParseOid(const QString& strText) {
    bool bOk = false;
    const int nOid = strText.toInt(&bOk);
    if (!bOk || !ProjectFolder::IsSoundOid(nOid))
        return std::nullopt;
    return nOid;
}

bool CProjectCommand::OpenProject(CProject& project, const QString& strPath, QTextStream& err,
                                  bool bTidy) const {
    // Messages about a missing file still show the path as the user typed it.
    const QString strAbsolute = QFileInfo(strPath).absoluteFilePath();
    if (!QFileInfo(strAbsolute).isFile()) {
        err << "lexmora-cli " << Name() << ": " << strPath << ": no such project file\n";
        return false;
    }
    if (const Result opened = project.Open(strAbsolute, bTidy); !opened) {
        err << "lexmora-cli " << Name() << ": " << opened.strError << '\n';
        return false;
    }
    // Old temporaries are cleared only once the project has opened; a failed open leaves them
    // alone.
    ProjectFolder::RemoveOldTemporaries(Corvex::GetAppTempPath());
    return true;
}
