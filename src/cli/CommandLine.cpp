/*
 * Takes a subcommand's arguments apart and holds the parsing, printing and pen lookup that the
 * commands share. A command first takes its options and flags, each of which is removed from
 * m_args, then calls Positional for what remains, and then reads Error; another order would report
 * known options as unknown or miss an error. The parse helpers return an empty optional or a
 * failed ResultOf for bad text and leave printing to the caller. FindPenRoot and FindBookFolder
 * print their own reason and set their output only on success.
 */
#include "cli/CommandLine.h"

#include "authoring/project/Project.h"
#include "authoring/project/ProjectFolder.h"
#include "pen/BookLayout.h"
#include "pen/PenList.h"
#include "pen/TaliInfo.h"
#include "platform/Corvex.h"
#include "shared/IniFile.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

// Goes through the whole list, so a repeated option is removed each time and the last value wins:
// "-o a.dab p.lmp -o b.dab" gives "b.dab" and leaves "p.lmp". The argument after the name is taken
// as its value even when it begins with a dash.
QString CCommandLine::TakeOption(const QString& strName, const QString& strDefault) {
    QString strValue = strDefault;
    for (qsizetype i = 0; i < m_args.size();) {
        const QString& strArg = m_args[i];
        if (strArg == strName) {
            if (i + 1 >= m_args.size()) {
                m_strError = strName + QStringLiteral(" needs a value");
                // The lone name is removed so that Positional does not meet it again, and so that
                // the loop ends.
                m_args.removeAt(i);
                continue;
            }
            strValue = m_args[i + 1];
            m_args.remove(i, 2);
            continue;
        }
        // The "=" is part of the prefix, so "--kind=label" matches --kind but "--kinds=label" does
        // not. What follows the first "=" is the value and may be empty.
        if (strArg.startsWith(strName + u'=')) {
            strValue = strArg.mid(strName.size() + 1);
            m_args.removeAt(i);
            continue;
        }
        // Reached only when nothing was removed; after a removal the next argument has already
        // moved to index i.
        ++i;
    }
    return strValue;
}

// Looks without removing, so it has to be asked before the option is taken. A name without its
// value counts as present.
bool CCommandLine::HasOption(const QString& strName) const {
    return std::any_of(m_args.begin(), m_args.end(), [&](const QString& strArg) {
        return strArg == strName || strArg.startsWith(strName + u'=');
    });
}

// One pass over all the names keeps the order in which the options were typed, even between
// different names; calling TakeOption for each name would lose it.
QList<QPair<QString, QString>> CCommandLine::TakeRepeatedOptions(const QStringList& names) {
    QList<QPair<QString, QString>> taken;
    for (qsizetype i = 0; i < m_args.size();) {
        const QString& strArg = m_args[i];
        bool bTaken = false;
        for (const QString& strName : names) {
            if (strArg == strName) {
                if (i + 1 >= m_args.size()) {
                    m_strError = strName + QStringLiteral(" needs a value");
                    m_args.removeAt(i);
                } else {
                    // The value is copied before the removal, because the removal shifts the list
                    // that strArg refers into.
                    taken.append({strName, m_args[i + 1]});
                    m_args.remove(i, 2);
                }
                bTaken = true;
                // Leaves the loop over the names at once: strArg must not be compared again after
                // its argument was removed.
                break;
            }
            if (strArg.startsWith(strName + u'=')) {
                taken.append({strName, strArg.mid(strName.size() + 1)});
                m_args.removeAt(i);
                bTaken = true;
                break;
            }
        }
        if (!bTaken)
            ++i;
    }
    return taken;
}

bool CCommandLine::TakeFlag(const QString& strName) {
    // Repeated flags are all removed and count as one.
    return m_args.removeAll(strName) > 0;
}

ExistingChoice CCommandLine::TakeExistingChoice() {
    // Both flags are taken before they are compared, so neither is left for Positional to call
    // unknown.
    const bool bYes = TakeFlag(QStringLiteral("--yes"));
    const bool bSkip = TakeFlag(QStringLiteral("--skip-existing"));
    if (bYes && bSkip) {
        // An earlier error is kept, as it is the one the user should see first.
        if (m_strError.isEmpty())
            m_strError = QStringLiteral("--yes and --skip-existing exclude each other");
        return ExistingChoice::Unasked;
    }
    return bYes ? ExistingChoice::Replace : bSkip ? ExistingChoice::Skip : ExistingChoice::Unasked;
}

// Reads m_args without changing it. After the first "--" the rest is positional, so "-- -a.lmp"
// gives a file named "-a.lmp"; a second "--" is positional as well. A single "-" is positional
// too.
QStringList CCommandLine::Positional() {
    QStringList positional;
    bool bOptionsEnded = false;
    for (const QString& strArg : m_args) {
        if (!bOptionsEnded && strArg == QLatin1String("--")) {
            bOptionsEnded = true;
            continue;
        }
        if (!bOptionsEnded && strArg.startsWith(u'-') && strArg.size() > 1) {
            if (m_strError.isEmpty())
                m_strError = QStringLiteral("unknown option ") + strArg;
            // An unknown option is left out of the result, and only an error slot that is still
            // empty takes it; callers must therefore look at Error before they count the
            // positional arguments.
            continue;
        }
        positional.append(strArg);
    }
    return positional;
}

std::optional<SoundGroup> ParseGroup(const QString& strGroup) {
    for (SoundGroup group : {SoundGroup::A, SoundGroup::B}) {
        if (strGroup.compare(GroupLetter(group), Qt::CaseInsensitive) == 0)
            return group;
    }
    return std::nullopt;
}

std::optional<int> ParseTitleNumber(const QString& strText, int nLast) {
    // toInt alone would accept a sign or surrounding spaces, such as "+5" or " 5"; the digit test
    // refuses them. Leading zeros pass, so "007" is 7.
    if (strText.isEmpty() || !std::all_of(strText.begin(), strText.end(),
                                          [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    bool bOk = false;
    const int nNumber = strText.toInt(&bOk);
    // Digits alone can still be too many for an int: "99999999999" passes the test above and fails
    // here through bOk.
    if (!bOk || nNumber < 1 || nNumber > nLast)
        return std::nullopt;
    return nNumber;
}

ResultOf<int> ParseBookTitle(const QString& strText, bool bCoordinate) {
    const int nLast =
        bCoordinate ? BookLayout::kMaxBookTitleNumber : BookLayout::kMaxPackageTitleNumber;
    if (const std::optional<int> title = ParseTitleNumber(strText, nLast))
        return ResultOf<int>::Ok(*title);
    // The user's text is filled in last. Each arg call replaces the lowest marker left, so a "%1"
    // typed by the user would be taken for a marker if another arg followed.
    return ResultOf<int>::Fail(
        QStringLiteral("the title number of a %1 is 1 to %2 (digits only), not \"%3\"")
            .arg(bCoordinate ? QStringLiteral("coordinate book") : QStringLiteral("package"))
            .arg(nLast)
            .arg(Printable(strText)));
}

ResultOf<TableEncoding> ParseTableEncoding(const QString& strEncoding) {
    // An empty text means that no encoding was chosen and is no error; the table's encoding is
    // then detected.
    if (strEncoding.isEmpty())
        return ResultOf<TableEncoding>::Ok(TableEncoding::Detect);
    if (const std::optional<TableEncoding> named = CSoundTable::EncodingNamed(strEncoding))
        return ResultOf<TableEncoding>::Ok(*named);
    return ResultOf<TableEncoding>::Fail(
        QStringLiteral("--encoding takes utf-8, utf-16, gb18030 or big5"));
}

// Has the same range as ParseBookTitle for a package, but its message names the --title option.
ResultOf<int> ParsePackageTitle(const QString& strTitle) {
    if (const std::optional<int> title =
            ParseTitleNumber(strTitle, BookLayout::kMaxPackageTitleNumber))
        return ResultOf<int>::Ok(*title);
    return ResultOf<int>::Fail(
        QStringLiteral("--title takes a title number from 1 to %1 (digits only), not \"%2\"")
            .arg(BookLayout::kMaxPackageTitleNumber)
            .arg(Printable(strTitle)));
}

// Makes control characters visible, so that a file name can neither break a line of output nor
// send the terminal a control sequence. Escaped are the units below 0x20, 0x7F, and 0x80 to 0x9F;
// other characters, letters of any script among them, stay as they are.
QString Printable(const QString& strText) {
    const auto shown = [](QChar c) {
        const char16_t n = c.unicode();
        return n >= 0x20 && n != 0x7F && !(n >= 0x80 && n <= 0x9F);
    };
    // Most texts have nothing to escape: they are shown as they are, without a copy.
    if (std::all_of(strText.cbegin(), strText.cend(), shown))
        return strText;
    QString strShown;
    strShown.reserve(strText.size());
    for (const QChar c : strText) {
        const char16_t n = c.unicode();
        // The same test as in the lambda above, and the two must change together: a character that
        // only this one refuses would pass unescaped in a text that takes the early return.
        if (n >= 0x20 && n != 0x7F && !(n >= 0x80 && n <= 0x9F)) {
            strShown += c;
            continue;
        }
        switch (n) {
        case u'\n':
            strShown += QLatin1String("\\n");
            break;
        case u'\r':
            strShown += QLatin1String("\\r");
            break;
        case u'\t':
            strShown += QLatin1String("\\t");
            break;
        default:
            // Two digits are enough, as 0x9F is the highest value that gets here; 0x1B becomes
            // "\x1b".
            strShown +=
                QStringLiteral("\\x%1").arg(static_cast<unsigned>(n), 2, 16, QLatin1Char('0'));
        }
    }
    return strShown;
}

QString ExistingSoundText(const QString& strSound, int nOid, SoundGroup group,
                          const QString& strSource) {
    // The form of arg with several texts fills all markers in one pass, so a "%2" inside a file
    // name is printed and not replaced.
    return QStringLiteral("%1 (OID %2, group %3) exists already; source %4")
        .arg(Printable(strSound), QString::number(nOid), GroupLetter(group), Printable(strSource));
}

QString SpokenSource(const QString& strText) {
    // Counted in UTF-16 units before escaping: 40 are shown whole, 41 are cut to 40 and "...", or
    // to 39 when the 40th is the first half of a pair.
    qsizetype nShown = 40;
    if (strText.size() <= nShown)
        return QStringLiteral("the text \"%1\"").arg(Printable(strText));
    // A character outside the basic plane is not cut in half.
    if (strText[nShown - 1].isHighSurrogate())
        --nShown;
    return QStringLiteral("the text \"%1...\"").arg(Printable(strText.left(nShown)));
}

// Gives the exit code as well: 0 without output when nothing failed, else 1 after one line for
// each failure and a total such as "2 of 5 sounds failed". nCount is used for that total alone.
int ReportSoundFailures(const SoundResults& results, int nCount, QTextStream& err,
                        const QString& strCommand) {
    if (results.failures.isEmpty())
        return 0;
    for (const SoundFailure& failure : results.failures)
        err << "lexmora-cli " << strCommand << ": " << failure.strSound << ": " << failure.strReason
            << '\n';
    err << "lexmora-cli " << strCommand << ": " << results.failures.size() << " of " << nCount
        << " sounds failed\n";
    return 1;
}

std::optional<int> ParseJobs(const QString& strJobs) {
    // 0 tells the caller that no number was given. A typed "0" is refused below, so the two cannot
    // be confused.
    if (strJobs.isEmpty())
        return 0;
    bool bOk = false;
    const int nJobs = strJobs.toInt(&bOk);
    if (!bOk || nJobs < 1 || nJobs > 256)
        return std::nullopt;
    return nJobs;
}

bool FindPenRoot(const QString& strPen, QString* pRoot, QTextStream& err,
                 const QString& strCommand) {
    // absolutePath drops a trailing slash, so "/media/pen" and "/media/pen/" both give
    // "/media/pen/", the form with one slash at the end that callers cut paths by.
    const QString strRoot = QDir(strPen).absolutePath() + u'/';
    if (CTaliInfo::IdentityFile(strRoot).isEmpty()) {
        // An identity file that is there but cannot be read says why.
        const QString strFound =
            CTaliInfo::FindOnPen(strRoot, QString::fromLatin1(CTaliInfo::kIdentityFile));
        // The file is loaded again just for its error text, and only if it exists; a missing one
        // gets the "no ..." message instead.
        const QString strWhy =
            QFileInfo::exists(strFound) ? CIniFile::Load(strFound).strError : QString();
        err << "lexmora-cli " << strCommand << ": " << strPen << ": no pen there (";
        if (strWhy.isEmpty())
            err << "no " << CTaliInfo::kIdentityFile;
        else
            err << strWhy;
        err << ")\n";
        return false;
    }
    *pRoot = strRoot;
    return true;
}

bool FindBookFolder(const QString& strRoot, QString* pFolder, QTextStream& err,
                    const QString& strCommand) {
    // A folder that leads off the pen or round in a loop, or a file in its place, is no empty
    // book folder.
    QString strFolder;
    // The path goes into a local first, so the caller's variable is untouched when the check
    // fails.
    if (const Result usable = CheckBookFolder(strRoot, &strFolder); !usable) {
        err << "lexmora-cli " << strCommand << ": " << usable.strError << '\n';
        return false;
    }
    *pFolder = strFolder;
    return true;
}
