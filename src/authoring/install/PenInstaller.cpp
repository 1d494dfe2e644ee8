#include "PenInstaller.h"

#include "Corvex.h"
#include "FileCopy.h"
#include "LanguageCatalogue.h"
#include "Mirvane.h"
#include "PenList.h"
#include "SafeFile.h"
#include "TaliInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString Text(const char* pKey, const char* pDefault) {
    return GetLanguageText(QStringLiteral("Lexmora"), QString::fromLatin1(pKey),
                           QString::fromUtf8(pDefault));
}

} // namespace

std::optional<QString> CheckInstallInput(const PackageSource& source, int nTitleNumber) {
    if (!Corvex::CheckFileExist(source.strCoverFile))
        return Text("Text[6]", "Please set the cover of the sound!");
    if (nTitleNumber < 1 || nTitleNumber > 100)
        return Text("Text[7]", "Title OID numbers to be between 1-100!");
    return std::nullopt;
}

QString PackagePath(const PackageSource& source) {
    QString strName = source.strBookName;
    // The book name is free text: it must not lead the package out of the project folder.
    for (QChar& c : strName) {
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20)
            c = u'_';
    }
    if (strName.isEmpty() || strName == QLatin1String(".") || strName == QLatin1String(".."))
        strName = QStringLiteral("book");
    return source.strProjectFolder + strName + QStringLiteral(".dab");
}

InstallResult InstallToPen(const InstallRequest& request, IInstallView& view) {
    InstallResult result;
    // A link on the pen must not carry the book, or the folders made for it, off the pen.
    QString strFolder;
    const Result inside = MakeBookFolder(request.strPenRoot, &strFolder);
    if (!inside) {
        result.outcome = InstallOutcome::CopyFailed;
        result.strText = inside.strError;
        view.SetDetailText(result.strText);
        return result;
    }
    const QString strName = TitleNumberText(request.nTitleNumber) + QStringLiteral(".das");
    const QString strTarget = CTaliInfo::FindOnPen(strFolder, strName);
    result.strTarget = strTarget;

    const bool bReplacing = Corvex::CheckFileExist(strTarget);
    if (bReplacing &&
        !view.ConfirmReplace(Text("Text[9]", "Title OID already exist, whether overwrite the book?"))) {
        result.outcome = InstallOutcome::Declined;
        return result;
    }
    const QString strCheckNum = CTaliInfo::GetBookCheckNum(request.strPenRoot);

    auto finish = [&](InstallOutcome outcome, const QString& strText) {
        result.outcome = outcome;
        result.strText = strText;
        view.SetDetailText(strText);
        return result;
    };

    view.SetHeading(Text("Text[12]", "Generate Smart Tali file"));
    view.SetDetailText(Text("Text[13]", "Building Smart Tali file"));
    view.PumpMessages();
    const QString strPackage = PackagePath(request.source);
    const Result built = BuildPackage(request.source, strPackage, view);
    if (!built) {
        result.outcome = InstallOutcome::BuildFailed;
        result.strText = built.strError;
        return result;
    }
    result.bBuilt = true;
    view.SetDetailText(Text("Text[14]", "Generate Smart Tali file successfully!"));

    view.SetRange(100);
    view.SetPosition(0);
    view.SetHeading(Text("Text[15]", "Install Smart Tali file"));
    view.SetDetailText(Text("Text[16]", "Installing Smart Tali file"));
    view.PumpMessages();

    // The copy and any old book stand side by side until the copy takes the book's name, so that
    // a failed copy leaves the old book. A pen too full for both still takes the new book in the
    // old one's place, which the user agreed to give up: then the old book goes first.
    const auto nSize =
        static_cast<std::uint64_t>(std::max<std::int64_t>(QFileInfo(strPackage).size(), 0));
    const std::uint64_t nFree = Corvex::GetMyRemainDiskFreeSpace(request.strPenRoot);
    const bool bFitsBeside = nSize <= nFree;
    if (!bFitsBeside && (!bReplacing || nSize - nFree > SpaceFreedByRemoving(strTarget)))
        return finish(InstallOutcome::NoSpace,
                      Text("Text[10]", "Tali is insufficient space, allow enough space to store the book!"));
    if (!bFitsBeside && !QFile::remove(strTarget))
        return finish(InstallOutcome::CopyFailed,
                      Text("Text[17]", "Smart Tali file copy error, please try again!"));

    // A fresh name of our own: whatever the pen holds under a fixed one (a link, a pipe) is
    // neither followed nor reused.
    TemporaryFile temporary;
    if (!CreateTemporaryBeside(strFolder + strName, &temporary))
        return finish(InstallOutcome::CopyFailed, Text("Text[17]", "Smart Tali file copy error, please try again!"));
    const QString strTemporary = temporary.strPath;
    const Result copied = CopyFileWithProgress(strPackage, temporary.nFd, strTemporary,
                                               [&](std::int64_t nTotal, std::int64_t nCopied) {
                                                   view.CopyProgress(nTotal, nCopied);
                                               });
    if (::close(temporary.nFd) != 0 || !copied) {
        QFile::remove(strTemporary);
        return finish(InstallOutcome::CopyFailed, Text("Text[17]", "Smart Tali file copy error, please try again!"));
    }
    if (CMirvane::SetSmartBookInfo(strTemporary, strCheckNum, request.nTitleNumber) == 0) {
        QFile::remove(strTemporary);
        return finish(InstallOutcome::PrepareFailed, Text("Text[18]", "Smart Tali file encryption failed!"));
    }
    if (!Corvex::RenameFileDurably(strTemporary, strTarget)) {
        QFile::remove(strTemporary);
        return finish(InstallOutcome::CopyFailed, Text("Text[17]", "Smart Tali file copy error, please try again!"));
    }
    return finish(InstallOutcome::Installed, Text("Text[19]", "Install Smart Tali file successfully."));
}
