#include "authoring/install/PenInstaller.h"

#include "pen/BookFolder.h"
#include "pen/BookLayout.h"
#include "pen/InstallCopy.h"
#include "pen/PenList.h"
#include "platform/Corvex.h"
#include "shared/LanguageCatalogue.h"
#include "shared/LexmoraText.h"

#include <QFileInfo>

#include <algorithm>

Result CheckInstallInput(const PackageSource& source, int nTitleNumber) {
    if (!Corvex::CheckFileExist(source.strCoverFile))
        return Result::Fail(LexmoraText("Text[6]", "Please set the cover of the sound!"));
    if (nTitleNumber < 1 || nTitleNumber > BookLayout::kMaxPackageTitleNumber)
        return Result::Fail(LexmoraText("Text[7]", "Title OID numbers to be between 1-100!"));
    return Result::Ok();
}

QString PackagePath(const PackageSource& source) {
    QString strName = source.strBookName;
    // The book name is free text: it must not lead the package out of the project folder.
    for (QChar& c : strName) {
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20)
            c = u'_';
    }
    // Replacing separators leaves these names as they are, and an empty one would give a bare
    // ".dab".
    if (strName.isEmpty() || strName == QLatin1String(".") || strName == QLatin1String(".."))
        strName = QStringLiteral("book");
    // Nothing is put between folder and name, so the folder must end with a separator: "/p/" and
    // "a/b" give "/p/a_b.dab".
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
    const QString strCopyError =
        LexmoraText("Text[17]", "Smart Tali file copy error, please try again!");
    const QString strExists =
        LexmoraText("Text[9]", "Title OID already exist, whether overwrite the book?");

    InstallCopyRequest copyRequest;
    copyRequest.strPenRoot = request.strPenRoot;
    copyRequest.strName = InstalledBookName(BookCopyKind::Package, request.nTitleNumber);
    copyRequest.nTitleNumber = request.nTitleNumber;
    CInstallCopy copy(copyRequest);
    const std::optional<InstallCopyResult> stopped =
        copy.Begin([&] { return view.ConfirmReplace(strExists); });
    result.strTarget = copy.Target();
    if (stopped) {
        switch (stopped->outcome) {
        case InstallCopyOutcome::Declined:
            result.outcome = InstallOutcome::Declined;
            return result;
        case InstallCopyOutcome::BadCheckValue:
            return finish(InstallOutcome::PrepareFailed, stopped->strReason);
        default:
            return finish(InstallOutcome::CopyFailed, WithReason(strCopyError, stopped->strReason));
        }
    }

    view.SetHeading(LexmoraText("Text[12]", "Generate Smart Tali file"));
    view.SetDetailText(LexmoraText("Text[13]", "Building Smart Tali file"));
    view.PumpMessages();
    const QString strPackage = PackagePath(request.source);
    const Result built = BuildPackage(request.source, strPackage, view);
    if (!built) {
        result.outcome = InstallOutcome::BuildFailed;
        result.strText = built.strError;
        return result;
    }
    result.bBuilt = true;
    view.SetDetailText(LexmoraText("Text[14]", "Generate Smart Tali file successfully!"));

    view.SetRange(100);
    view.SetPosition(0);
    view.SetHeading(LexmoraText("Text[15]", "Install Smart Tali file"));
    view.SetDetailText(LexmoraText("Text[16]", "Installing Smart Tali file"));
    view.PumpMessages();

    class CSteps : public IInstallCopySteps {
    public:
        explicit CSteps(IInstallView& view) : m_view(view) {}
        void CopyProgress(std::int64_t nTotal, std::int64_t nCopied) override {
            m_view.CopyProgress(nTotal, nCopied);
        }

    private:
        IInstallView& m_view;
    } steps(view);
    const auto nSize =
        static_cast<std::uint64_t>(std::max<std::int64_t>(QFileInfo(strPackage).size(), 0));
    const InstallCopyResult copied = copy.Copy(strPackage, nSize, steps);
    const QString strInstalled = LexmoraText("Text[19]", "Install Smart Tali file successfully.");
    switch (copied.outcome) {
    case InstallCopyOutcome::Installed:
        result.strWarning = copied.strWarning;
        return finish(InstallOutcome::Installed, WithReason(strInstalled, copied.strWarning));
    case InstallCopyOutcome::NoSpace:
        return finish(
            InstallOutcome::NoSpace,
            WithReason(LexmoraText("Text[10]", "Tali is insufficient space, allow enough space "
                                               "to store the book!"),
                       copied.strReason));
    case InstallCopyOutcome::PrepareFailed:
        return finish(InstallOutcome::PrepareFailed,
                      LexmoraText("Text[18]", "Smart Tali file encryption failed!"));
    case InstallCopyOutcome::TitleTaken:
        return finish(InstallOutcome::TitleTaken, WithReason(strExists, copied.strReason));
    default:
        return finish(InstallOutcome::CopyFailed, WithReason(strCopyError, copied.strReason));
    }
}
