#include "authoring/install/PenInstaller.h"

#include "pen/BookTemporary.h"
#include "pen/Mirvane.h"
#include "pen/PenList.h"
#include "pen/TaliInfo.h"
#include "platform/Corvex.h"
#include "platform/FileCopy.h"
#include "platform/SafeFile.h"
#include "shared/LanguageCatalogue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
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
    auto finish = [&](InstallOutcome outcome, const QString& strText) {
        result.outcome = outcome;
        result.strText = strText;
        view.SetDetailText(strText);
        return result;
    };
    auto because = [](const QString& strText, const QString& strReason) {
        return strReason.isEmpty() ? strText : strText + u' ' + strReason;
    };
    const QString strCopyError = Text("Text[17]", "Smart Tali file copy error, please try again!");

    // A link on the pen must not carry the book, or the folders made for it, off the pen.
    QString strFolder;
    const Result inside = MakeBookFolder(request.strPenRoot, &strFolder);
    if (!inside)
        return finish(InstallOutcome::CopyFailed, because(strCopyError, inside.strError));
    const QString strName = TitleNumberText(request.nTitleNumber) + QStringLiteral(".das");
    const QString strTarget = CTaliInfo::FindOnPen(strFolder, strName);
    result.strTarget = strTarget;

    const bool bReplacing = Corvex::CheckFileExist(strTarget);
    const QString strExists = Text("Text[9]", "Title OID already exist, whether overwrite the book?");
    if (bReplacing && !view.ConfirmReplace(strExists)) {
        result.outcome = InstallOutcome::Declined;
        return result;
    }
    const QString strCheckNum = CTaliInfo::GetBookCheckNum(request.strPenRoot);
    if (const std::optional<QString> problem = CheckValueProblem(strCheckNum))
        return finish(InstallOutcome::PrepareFailed, *problem);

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
    const QString strNoSpace = Text("Text[10]", "Tali is insufficient space, allow enough space to store the book!");
    const BookRoom room = FindBookRoom(strPackage, nSize, nFree, strTarget, bReplacing);
    if (room == BookRoom::None)
        return finish(InstallOutcome::NoSpace, strNoSpace);
    if (room == BookRoom::SourceOnly)
        return finish(InstallOutcome::NoSpace, because(strNoSpace, SourceOnlyProblem()));
    if (room == BookRoom::OldPlace && ::unlink(QFile::encodeName(strTarget).constData()) != 0)
        return finish(InstallOutcome::CopyFailed, because(strCopyError, PenWriteProblem(errno, strFolder)));

    // A fresh name of our own: whatever the pen holds under a fixed one (a link, a pipe) is
    // neither followed nor reused.
    CBookTemporary temporary;
    if (const Result created = temporary.Create(strFolder + strName); !created)
        return finish(InstallOutcome::CopyFailed, because(strCopyError, created.strError));
    const Result copied = temporary.CopyFrom(strPackage, [&](std::int64_t nTotal, std::int64_t nCopied) {
        view.CopyProgress(nTotal, nCopied);
    });
    if (!copied)
        return finish(InstallOutcome::CopyFailed, because(strCopyError, copied.strError));
    if (CMirvane::SetSmartBookInfo(temporary.Path(), strCheckNum, request.nTitleNumber) == 0)
        return finish(InstallOutcome::PrepareFailed, Text("Text[18]", "Smart Tali file encryption failed!"));
    const QString strInstalled = Text("Text[19]", "Install Smart Tali file successfully.");
    QString strProblem;
    switch (temporary.Place(strTarget, bReplacing, &strProblem)) {
    case MoveOutcome::Moved:
        break;
    case MoveOutcome::MovedUnflushed:
        result.strWarning = UnconfirmedWarning(strProblem);
        return finish(InstallOutcome::Installed, because(strInstalled, result.strWarning));
    case MoveOutcome::NameTaken:
        return finish(InstallOutcome::TitleTaken, because(strExists, TakenMeanwhileProblem()));
    case MoveOutcome::Failed:
        return finish(InstallOutcome::CopyFailed, because(strCopyError, strProblem));
    }
    return finish(InstallOutcome::Installed, strInstalled);
}
