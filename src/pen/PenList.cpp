/*
 * Turns what CTaliInfo finds into pen list entries, proposes free book numbers, and checks, makes
 * or sets up the folder that holds installed books. BookFolder is the common base: the proposals,
 * the checks and MakePen take the folder's spelling on the pen from it. CheckBookFolder only
 * inspects and accepts a missing folder; MakeBookFolder runs it before and after creating the
 * levels. MakePen stands apart, writing the identity file, an optional module list and the book
 * folder in that order, and stopping at the first failure.
 */
#include "pen/PenList.h"

#include "pen/BookFolder.h"
#include "pen/BookLayout.h"
#include "pen/BookTemporary.h"
#include "pen/TaliInfo.h"
#include "platform/Corvex.h"
#include "platform/SafeFile.h"
#include "shared/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

// Tries the numbers upward and stops at the first without a file, so gaps are reused: with 1 and 3
// taken it gives 2. nCurrent is returned as it came, without a range check.
int ProposeFree(const QString& strRoot, int nCurrent, int nLast, BookCopyKind kind) {
    const QString strFolder = BookFolder(strRoot);
    for (int n = 1; n <= nLast; ++n) {
        // The folder's files are found without regard to letter case.
        if (!Corvex::CheckFileExist(CTaliInfo::FindOnPen(strFolder, InstalledBookName(kind, n))))
            return n;
    }
    return nCurrent;
}

} // namespace

QList<PenEntry> BuildPenEntries(int nLanguage) {
    QList<PenEntry> entries;
    // Must come first: the count and the names read below are CTaliInfo's state after this call.
    CTaliInfo::GetTaliDisk();
    if (CTaliInfo::GetTaliCount() == 0)
        return entries;
    // Splitting an empty text still yields one empty piece, so without the return above a list
    // with no pens would show an entry with an empty root.
    const QStringList pieces = CTaliInfo::GetTaliDiskName().split(u'#');
    for (const QString& strPiece : pieces)
        entries.append({CTaliInfo::GetPenEntryText(strPiece, nLanguage), strPiece});
    return entries;
}

QString BookFolder(const QString& strRoot) {
    QString strFolder = CTaliInfo::FindOnPen(strRoot, BookFolderPath() + u'/');
    if (!strFolder.endsWith(u'/'))
        strFolder += u'/';
    return strFolder;
}

namespace {

// Why the book folder cannot be used: nErrno in the user's words where there are some.
Result FolderProblem(const QString& strRoot, const QString& strFolder, int nErrno) {
    const QString strProblem = PenWriteProblem(nErrno, strRoot);
    if (!strProblem.isEmpty())
        return Result::Fail(strProblem);
    return Result::Fail(
        QCoreApplication::translate("BookInstall", "The book folder %1 cannot be used: %2")
            .arg(strFolder, QString::fromLocal8Bit(std::strerror(nErrno))));
}

} // namespace

Result CheckBookFolder(const QString& strRoot, QString* pFolder) {
    const QString strFolder = BookFolder(strRoot);
    // Comes before the stat below, which follows links and would accept a folder elsewhere.
    if (Result inside = CheckFolderInsideRoot(strFolder, strRoot); !inside)
        return inside;
    // cleanPath drops the trailing "/"; with it, lstat would follow a link instead of looking at
    // the link itself.
    const QByteArray path = QFile::encodeName(QDir::cleanPath(strFolder));
    struct stat st {};
    if (::stat(path.constData(), &st) != 0) {
        // Kept at once, because the lstat below may overwrite errno.
        const int nErrno = errno;
        struct stat named {};
        // ENOENT alone means no folder yet, which is accepted. If lstat still finds the name, it
        // is a link whose target is missing, and that is refused.
        if (nErrno != ENOENT || ::lstat(path.constData(), &named) == 0)
            return FolderProblem(strRoot, strFolder, nErrno);
    } else if (!S_ISDIR(st.st_mode)) {
        return Result::Fail(
            QCoreApplication::translate(
                "BookInstall", "%1 on the pen is a file, not a folder: it cannot hold books.")
                .arg(BookFolderPath()));
    }
    // Set only on success, also for a folder that does not exist yet.
    if (pFolder)
        *pFolder = strFolder;
    return Result::Ok();
}

Result MakeBookFolder(const QString& strRoot, QString* pFolder) {
    QString strFolder;
    if (Result usable = CheckBookFolder(strRoot, &strFolder); !usable)
        return usable;
    if (!QFileInfo(strFolder).isDir()) {
        // Made one level at a time, so that the system's reason of a failure is kept.
        const QString strRootFolder = QDir::cleanPath(strRoot);
        QString strMade = strRootFolder;
        // With root "/media/pen/" and folder "/media/pen/USER/CUSTOM/" the rest is "/USER/CUSTOM",
        // so "/media/pen/USER" is made first, then "/media/pen/USER/CUSTOM".
        for (const QString& strPart :
             QDir::cleanPath(strFolder).mid(strRootFolder.size()).split(u'/', Qt::SkipEmptyParts)) {
            strMade += u'/' + strPart;
            // EEXIST is no failure: a level may already be there, or appear meanwhile.
            if (::mkdir(QFile::encodeName(strMade).constData(), 0777) != 0 && errno != EEXIST)
                return FolderProblem(strRoot, strFolder, errno);
        }
    }
    // Checked again: a link may have appeared while the folders were made.
    if (Result usable = CheckBookFolder(strRoot, &strFolder); !usable)
        return usable;
    // The check above also passes a missing folder, so its presence is tested separately.
    if (!QFileInfo(strFolder).isDir())
        return FolderProblem(strRoot, strFolder, ENOTDIR);
    if (pFolder)
        *pFolder = strFolder;
    return Result::Ok();
}

int ProposeTitleNumber(const QString& strRoot, int nCurrent) {
    return ProposeFree(strRoot, nCurrent, BookLayout::kMaxProposedPackageTitleNumber,
                       BookCopyKind::Package);
}

// Looks at coordinate books only, so a package with the same number does not take the label.
int ProposeTitleLabel(const QString& strRoot, int nCurrent) {
    return ProposeFree(strRoot, nCurrent, BookLayout::kMaxBookTitleNumber,
                       BookCopyKind::CoordinateBook);
}

Result MakePen(const QString& strFolder, const PenSettings& settings) {
    if (!QDir().mkpath(strFolder))
        return Result::Fail(QStringLiteral("cannot create the folder ") + strFolder);
    const QString strRoot = QDir(strFolder).absolutePath() + u'/';

    // Parsed in full before any file is written, so a malformed list leaves an existing identity
    // file untouched.
    QList<QPair<QString, int>> modules;
    if (!settings.strModules.isEmpty()) {
        for (const QString& strModule : settings.strModules.split(u'|')) {
            // The last colon separates the type, so "A:B:5" is name "A:B" with type 5. A missing
            // colon or an empty name (":5") is refused.
            const qsizetype nColon = strModule.lastIndexOf(u':');
            bool bOk = nColon > 0;
            const int nType = bOk ? strModule.mid(nColon + 1).toInt(&bOk) : 0;
            if (!bOk || strModule.left(nColon).contains(u'='))
                return Result::Fail(
                    QStringLiteral("a module is NAME:TYPE with a number for TYPE: ") + strModule);
            modules.append({strModule.left(nColon), nType});
        }
        if (settings.nCurrent < 0 || settings.nCurrent >= modules.size())
            return Result::Fail(
                QStringLiteral("the current module must be one of the %1 modules (0 to %2)")
                    .arg(modules.size())
                    .arg(modules.size() - 1));
    }

    CIniFile identity;
    identity.encoding = TextEncoding::Utf8;
    identity.lines = {QStringLiteral("[Pen]"), QStringLiteral("Name=") + settings.strName,
                      QStringLiteral("Version=") + settings.strVersion,
                      QStringLiteral("CheckNum=") + settings.strCheckNum,
                      QStringLiteral("Special=%1").arg(settings.nSpecial)};
    if (!modules.isEmpty())
        identity.lines.append(QStringLiteral("Modules=SWITCH.DAT"));
    // An identity file already there is overwritten under its own name rather than joined by a
    // second one.
    const QString strIdentity = CTaliInfo::IdentityFile(strRoot).isEmpty()
                                    ? strRoot + QString::fromLatin1(CTaliInfo::kIdentityFile)
                                    : CTaliInfo::IdentityFile(strRoot);
    if (!identity.Save(strIdentity))
        return Result::Fail(QStringLiteral("cannot write ") + strIdentity);

    if (!modules.isEmpty()) {
        CIniFile list;
        list.encoding = TextEncoding::Utf8;
        list.lines = {QStringLiteral("[Modules]"), QStringLiteral("Count=%1").arg(modules.size()),
                      QStringLiteral("Current=%1").arg(settings.nCurrent)};
        // Numbered from 0, as Current is: with two modules, Current is 0 or 1.
        for (qsizetype i = 0; i < modules.size(); ++i) {
            list.lines.append(QStringLiteral("Name[%1]=%2").arg(i).arg(modules[i].first));
            list.lines.append(QStringLiteral("Key[%1]=%2").arg(i).arg(modules[i].first));
            list.lines.append(QStringLiteral("Type[%1]=%2").arg(i).arg(modules[i].second));
        }
        if (!list.Save(CTaliInfo::FindOnPen(strRoot, QStringLiteral("SWITCH.DAT"))))
            return Result::Fail(QStringLiteral("cannot write the module list"));
    }
    // Looked up through BookFolder first, so a folder present in another letter case is kept and
    // not made twice.
    if (!QFileInfo(BookFolder(strRoot)).isDir() && !QDir().mkpath(strRoot + BookFolderPath()))
        return Result::Fail(QStringLiteral("cannot create ") + BookFolderPath());
    return Result::Ok();
}
