#pragma once

#include "authoring/project/SoundResults.h"
#include "authoring/project/SoundTable.h"
#include "package/SoundFolders.h"
#include "platform/Result.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <optional>

// What a command does with a sound of the project that exists already where it would put a new
// one: what it does when not told (Unasked), replace it (--yes), or leave it and go on with the
// rest (--skip-existing).
enum class ExistingChoice { Unasked, Replace, Skip };

// Takes a subcommand's options ("--name value" or "--name=value", flags) and leaves the rest.
class CCommandLine {
public:
    explicit CCommandLine(QStringList args) : m_args(std::move(args)) {}

    // The option's value, or strDefault when it is absent; a missing value is an error.
    QString TakeOption(const QString& strName, const QString& strDefault = {});
    // Whether the option is given at all (even with an empty value); ask before taking it.
    bool HasOption(const QString& strName) const;
    // Every value of options that may be given more than once, as (name, value) in the order
    // they were given.
    QList<QPair<QString, QString>> TakeRepeatedOptions(const QStringList& names);
    bool TakeFlag(const QString& strName);
    // "--yes" and "--skip-existing"; both at once is an error.
    ExistingChoice TakeExistingChoice();
    // What is left once the options are taken; an unknown option is an error.
    QStringList Positional();
    QString Error() const { return m_strError; }

private:
    QStringList m_args;
    QString m_strError;
};

// A group as typed: its letter in either case; nothing when it is neither.
std::optional<SoundGroup> ParseGroup(const QString& strGroup);
// A title number as typed: decimal digits only (leading zeros allowed), from 1 to nLast.
std::optional<int> ParseTitleNumber(const QString& strText, int nLast);
// "--title N" of a package on the pen: a title number from 1 to the highest a package takes;
// otherwise fails with the usage error to show.
ResultOf<int> ParsePackageTitle(const QString& strTitle);
// The title number N of a book on a pen as the pen commands take it (a package's, or with
// bCoordinate a coordinate book's, from 1 to its kind's highest); otherwise fails with the usage
// error to show.
ResultOf<int> ParseBookTitle(const QString& strText, bool bCoordinate);
// "--encoding E" of a table as import-table and script take it: Detect when strEncoding is empty;
// otherwise fails with the usage error to show.
ResultOf<TableEncoding> ParseTableEncoding(const QString& strEncoding);
// Text from a pen or a book file as it may be printed: control characters (C0, DEL, C1) written
// as escapes ("\n", "\r", "\t", else "\x1b" and the like), so that a line stays one line and
// nothing reaches the terminal as a command.
QString Printable(const QString& strText);
// A sound of the project that is there already, for the user: "00001.mp3 (OID 1, group A) exists
// already; source 1.flac", strSource naming what would take its place.
QString ExistingSoundText(const QString& strSound, int nOid, SoundGroup group,
                          const QString& strSource);
// A text to speak as the source of a sound: 'the text "..."', escaped as Printable does and cut
// after 40 characters.
QString SpokenSource(const QString& strText);
// "--jobs N": how many outside tools run at once, 1 to 256; empty gives 0 (one per core).
std::optional<int> ParseJobs(const QString& strJobs);
// The root of the pen at strPen ("/" at the end), or says on err why there is no pen there.
bool FindPenRoot(const QString& strPen, QString* pRoot, QTextStream& err,
                 const QString& strCommand);
// The pen's book folder ("USER/CUSTOM/" under its real spelling, ending with "/"), once it is
// known to lie on the pen; false, with the reason on err, when a link leads it elsewhere. The
// folder need not exist.
bool FindBookFolder(const QString& strRoot, QString* pFolder, QTextStream& err,
                    const QString& strCommand);
// Names each sound an operation did not do on err, then how many of nCount; the exit code: 0
// when every sound was done, 1 otherwise.
int ReportSoundFailures(const SoundResults& results, int nCount, QTextStream& err,
                        const QString& strCommand);
