/*
 * Keeps a project's script table in step with the sounds that go into the project. A script is
 * loaded whole into memory, changed there and written back whole; Load also settles the file's
 * path, so it has to come before Save. Imported sounds are first sorted by the project they belong
 * to, then each project's script is loaded, noted and saved once. Rows are told apart by OID and
 * group together, and reading refuses a table in which a pair occurs twice.
 */
#include "authoring/project/ProjectScript.h"

#include "authoring/project/ProjectFolder.h"
#include "authoring/project/SoundMaking.h"
#include "platform/SafeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <unistd.h>

namespace {

// Save writes this line and Load wants it back byte for byte, so changing it makes existing
// scripts unreadable.
const QByteArray kHeading = QByteArrayLiteral("oid\tgroup\tstate\ttext");

// Tabs, line breaks and backslashes in a text are written as \t, \n, \r and \\, so that a row
// stays one line of four fields.
QByteArray Escaped(const QString& strText) {
    QByteArray out;
    // Going byte by byte is sound in UTF-8: the bytes of a multi-byte character are all 0x80 or
    // above, so none can be taken for a tab, a line break or a backslash.
    for (const char c : strText.toUtf8()) {
        switch (c) {
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Undoes Escaped, taking each backslash with the byte after it. A text of a backslash and a "t" is
// stored as two backslashes and a "t", and so comes back as itself and not as a tab. A backslash
// at the end, or before any other letter, gives nullopt, which Load reports as a damaged row.
std::optional<QString> Unescaped(const QByteArray& field) {
    QByteArray out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            out += field[i];
            continue;
        }
        if (++i >= field.size())
            return std::nullopt;
        switch (field[i]) {
        case 't':
            out += '\t';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            return std::nullopt;
        }
    }
    return QString::fromUtf8(out);
}

std::optional<ScriptState> StateNamed(const QByteArray& name) {
    for (const ScriptState state :
         {ScriptState::ToRecord, ScriptState::Draft, ScriptState::Recorded, ScriptState::Skipped}) {
        // The names are compared with what ScriptStateName writes, so reading and writing cannot
        // drift apart. Letter case counts here, unlike in the group column.
        if (name == ScriptStateName(state).toLatin1())
            return state;
    }
    return std::nullopt;
}

} // namespace

QString CProjectScript::FileFor(const QString& strProjectFile) {
    const QFileInfo file(strProjectFile);
    // Only the last extension is dropped: "Book.v2.lmp" gives "Book.v2.script.tsv".
    return file.absolutePath() + u'/' + file.completeBaseName() + QStringLiteral(".script.tsv");
}

Result CProjectScript::Load(const QString& strProjectFile) {
    // Set before anything can fail or return early: a project without a script yet still needs the
    // path for its first Save.
    m_strFile = FileFor(strProjectFile);
    m_rows.clear();
    // exists() looks through a link, so a link whose target is gone would pass for "no script".
    // The second test sends it on to be opened instead.
    if (!QFileInfo::exists(m_strFile) && !QFileInfo(m_strFile).isSymLink())
        return Result::Ok();
    QFile file;
    if (const Result opened = OpenPlainFile(file, m_strFile, QIODevice::ReadOnly); !opened)
        return opened;
    // Checked before readAll, so that an oversized file is never read into memory.
    if (file.size() > kLargestScript)
        return Result::Fail(QCoreApplication::translate(
                                "ProjectScript", "%1 is larger than a script can be (%2 bytes)")
                                .arg(QFileInfo(m_strFile).fileName())
                                .arg(kLargestScript));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // Clears the rows read so far, so a failed Load leaves an empty script and not half of one.
    // Lines are counted from 0 here and from 1 in the message.
    const auto damaged = [&](qsizetype nLine) {
        m_rows.clear();
        return Result::Fail(
            QCoreApplication::translate("ProjectScript", "%1, line %2: not a row of a script")
                .arg(QFileInfo(m_strFile).fileName())
                .arg(nLine + 1));
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        // Files with CR LF line ends are accepted. A carriage return belonging to a text is stored
        // escaped, so a bare one at the end can only be part of the line end.
        if (line.endsWith('\r'))
            line.chop(1);
        if (i == 0) {
            // A byte-order mark, as some editors write one, is no part of the heading.
            if (line.startsWith("\xEF\xBB\xBF"))
                line.remove(0, 3);
            if (line != kHeading)
                return damaged(i);
            continue;
        }
        // Save ends the last row with a line break too, which leaves an empty piece after the
        // split.
        if (line.isEmpty())
            continue;
        const QList<QByteArray> fields = line.split('\t');
        // Tabs inside a text are escaped, so a whole row has exactly three of them, even when its
        // text is empty.
        if (fields.size() != 4)
            return damaged(i);
        bool bOk = false;
        ScriptRow row;
        row.nOid = fields[0].toInt(&bOk);
        const std::optional<ScriptState> state = StateNamed(fields[2]);
        const std::optional<QString> text = Unescaped(fields[3]);
        const QByteArray group = fields[1].toUpper();
        // The order matters: Find runs last, when the group is known to be A or B. It refuses a
        // second row for the same OID and group, since Find would only ever reach the first; the
        // same OID in the other group is a row of its own.
        if (!bOk || row.nOid < 1 || (group != "A" && group != "B") || !state || !text ||
            Find(row.nOid, group == "A" ? SoundGroup::A : SoundGroup::B) >= 0)
            return damaged(i);
        row.group = group == "A" ? SoundGroup::A : SoundGroup::B;
        row.state = *state;
        row.strText = *text;
        m_rows.append(row);
    }
    return Result::Ok();
}

Result CProjectScript::Save() const {
    if (m_rows.isEmpty()) {
        // A file that was not there to begin with counts as removed.
        if (::unlink(QFile::encodeName(m_strFile).constData()) == 0 || errno == ENOENT)
            return Result::Ok();
        return Result::Fail(QString::fromLocal8Bit(std::strerror(errno)));
    }
    QByteArray bytes = kHeading + '\n';
    for (const ScriptRow& row : m_rows)
        bytes += QByteArray::number(row.nOid) + '\t' + GroupLetter(row.group).toLatin1() + '\t' +
                 ScriptStateName(row.state).toLatin1() + '\t' + Escaped(row.strText) + '\n';
    return WriteFileSafely(m_strFile, bytes);
}

int CProjectScript::Find(int nOid, SoundGroup group) const {
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].nOid == nOid && m_rows[i].group == group)
            return static_cast<int>(i);
    }
    return -1;
}

// Tries each row once, starting at nFrom and wrapping round: with 5 rows and nFrom 3 the order is
// 3, 4, 0, 1, 2. A caller may pass the row after the last, which becomes 0; a negative start
// counts as 0. With no rows the loop does not run.
int CProjectScript::NextToRecord(int nFrom) const {
    const auto open = [](const ScriptRow& row) {
        return row.state == ScriptState::ToRecord || row.state == ScriptState::Draft;
    };
    const int nCount = static_cast<int>(m_rows.size());
    for (int i = 0; i < nCount; ++i) {
        const int n = (std::max(nFrom, 0) + i) % std::max(nCount, 1);
        if (open(m_rows[n]))
            return n;
    }
    return -1;
}

ScriptCounts CProjectScript::Counts() const {
    ScriptCounts counts;
    counts.nRows = static_cast<int>(m_rows.size());
    for (const ScriptRow& row : m_rows) {
        switch (row.state) {
        case ScriptState::ToRecord:
            ++counts.nToRecord;
            break;
        case ScriptState::Draft:
            ++counts.nDrafts;
            break;
        case ScriptState::Recorded:
            ++counts.nRecorded;
            break;
        case ScriptState::Skipped:
            ++counts.nSkipped;
            break;
        }
    }
    return counts;
}

// Arrivals are taken in order, and each is looked up anew, so a sound that comes twice in one list
// finds the row its first arrival added. The result tells NoteSoundsInScript whether a save is
// needed.
bool CProjectScript::Note(const QList<SoundArrival>& arrivals) {
    bool bChanged = false;
    for (const SoundArrival& arrival : arrivals) {
        const int nRow = Find(arrival.nOid, arrival.group);
        if (arrival.bSpoken) {
            if (nRow < 0) {
                m_rows.append({arrival.nOid, arrival.group, arrival.strText, ScriptState::Draft});
            } else {
                // A script row keeps the author's text; a draft spoken anew takes its own.
                if (m_rows[nRow].state == ScriptState::Draft)
                    m_rows[nRow].strText = arrival.strText;
                // This holds for recorded and skipped rows as well: the sound in place is now a
                // spoken one.
                m_rows[nRow].state = ScriptState::Draft;
            }
            bChanged = true;
        } else if (nRow >= 0 && m_rows[nRow].state != ScriptState::Recorded) {
            // A skipped row becomes recorded too. A sound without a row adds none, and a row
            // already recorded does not count as a change.
            m_rows[nRow].state = ScriptState::Recorded;
            bChanged = true;
        }
    }
    return bChanged;
}

// These words are part of the file format, since StateNamed reads them back; they stay
// untranslated, and ScriptStateText supplies the wording for display.
QString ScriptStateName(ScriptState state) {
    switch (state) {
    case ScriptState::ToRecord:
        return QStringLiteral("to record");
    case ScriptState::Draft:
        return QStringLiteral("draft");
    case ScriptState::Recorded:
        return QStringLiteral("recorded");
    case ScriptState::Skipped:
        return QStringLiteral("skipped");
    }
    return {};
}

QString ScriptStateText(ScriptState state) {
    switch (state) {
    case ScriptState::ToRecord:
        return QCoreApplication::translate("ProjectScript", "to record");
    case ScriptState::Draft:
        return QCoreApplication::translate("ProjectScript", "draft");
    case ScriptState::Recorded:
        return QCoreApplication::translate("ProjectScript", "recorded");
    case ScriptState::Skipped:
        return QCoreApplication::translate("ProjectScript", "skipped");
    }
    return {};
}

QString ScriptProgressText(const ScriptCounts& counts) {
    return QCoreApplication::translate("ProjectScript", "%1 of %2 recorded, %3 skipped")
        .arg(counts.nRecorded)
        .arg(counts.nRows)
        .arg(counts.nSkipped);
}

// Looks in the sound's own folder, then one level up, which covers a group B sound. Two project
// files in a folder end the search there with an empty result, as nothing tells which one is
// meant.
QString ProjectFileOfSound(const QString& strSoundFile) {
    QDir folder = QFileInfo(strSoundFile).absoluteDir();
    for (int nUp = 0; nUp < 2; ++nUp) {
        const QStringList projects =
            folder.entryList({QStringLiteral("*.lmp"), QStringLiteral("*.LMP")}, QDir::Files);
        if (projects.size() == 1)
            return folder.absoluteFilePath(projects.front());
        if (projects.size() > 1 || !folder.cdUp())
            return {};
    }
    return {};
}

Result NoteSoundsInScript(const QString& strProjectFile, const QList<SoundArrival>& arrivals) {
    if (strProjectFile.isEmpty() || arrivals.isEmpty())
        return Result::Ok();
    CProjectScript script;
    // Stopping here keeps a script that could not be read from being overwritten by a Save with
    // only the new rows.
    if (const Result loaded = script.Load(strProjectFile); !loaded)
        return loaded;
    if (!script.Note(arrivals))
        return Result::Ok();
    return script.Save();
}

Result NoteImportedSounds(const QList<ImportItem>& items) {
    QMap<QString, QList<SoundArrival>> byProject;
    // A batch puts thousands of sounds into one folder: its project file is looked for once.
    QHash<QString, QString> projectOfFolder;
    for (const ImportItem& item : items) {
        const QFileInfo target(item.strTarget);
        const QString strTitle = target.completeBaseName();
        bool bOk = false;
        const int nOid = strTitle.toInt(&bOk);
        // The name has to be a sound's full five-character one: "00007" gives OID 7, while "7" and
        // "title" are passed over.
        if (!bOk || strTitle.size() != 5 || !ProjectFolder::IsSoundOid(nOid))
            continue;
        const QString strFolder = target.absolutePath();
        auto known = projectOfFolder.constFind(strFolder);
        // An empty answer is remembered as well, so a folder without a project file is searched
        // only once.
        if (known == projectOfFolder.cend())
            known = projectOfFolder.insert(strFolder, ProjectFileOfSound(item.strTarget));
        const QString& strProject = *known;
        if (strProject.isEmpty())
            continue;
        // Group B's sounds lie in a folder below the project's.
        const bool bGroupB = QFileInfo(strProject).absolutePath() != target.absolutePath();
        // An item that carries a text counts as spoken and makes a draft; one without marks its
        // row as recorded.
        byProject[strProject].append(
            {nOid, bGroupB ? SoundGroup::B : SoundGroup::A, !item.strText.isEmpty(), item.strText});
    }
    Result result = Result::Ok();
    for (auto it = byProject.cbegin(); it != byProject.cend(); ++it) {
        // A failure does not stop the other projects from being noted; the first one is what the
        // caller gets.
        if (const Result noted = NoteSoundsInScript(it.key(), it.value()); !noted && result)
            result = noted;
    }
    return result;
}
