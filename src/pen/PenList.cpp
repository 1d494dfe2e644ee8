#include "PenList.h"

#include "Corvex.h"
#include "IniFile.h"
#include "SafeFile.h"
#include "TaliInfo.h"

#include <QDir>
#include <QFileInfo>

namespace {

int ProposeFree(const QString& strRoot, int nCurrent, int nLast, const QString& strExtension) {
    const QString strFolder = BookFolder(strRoot);
    for (int n = 1; n <= nLast; ++n) {
        // The folder's files are found without regard to letter case.
        if (!Corvex::CheckFileExist(CTaliInfo::FindOnPen(strFolder, TitleNumberText(n) + strExtension)))
            return n;
    }
    return nCurrent;
}

} // namespace

QList<PenEntry> BuildPenEntries(int nLanguage) {
    QList<PenEntry> entries;
    CTaliInfo::GetTaliDisk();
    if (CTaliInfo::GetTaliCount() == 0)
        return entries;
    const QStringList pieces = CTaliInfo::GetTaliDiskName().split(u'#');
    for (const QString& strPiece : pieces)
        entries.append({CTaliInfo::GetPenEntryText(strPiece, nLanguage), strPiece});
    return entries;
}

QString TitleNumberText(int n) {
    return QString::asprintf("%03d", n);
}

QString BookFolder(const QString& strRoot) {
    QString strFolder = CTaliInfo::FindOnPen(strRoot, QStringLiteral("USER/CUSTOM/"));
    if (!strFolder.endsWith(u'/'))
        strFolder += u'/';
    return strFolder;
}

Result MakeBookFolder(const QString& strRoot, QString* pFolder) {
    const QString strFolder = BookFolder(strRoot);
    Result inside = CheckFolderInsideRoot(strFolder, strRoot);
    if (inside && !QFileInfo(strFolder).isDir())
        QDir().mkpath(strFolder);
    if (inside)
        inside = CheckFolderInsideRoot(strFolder, strRoot);
    if (inside && pFolder)
        *pFolder = strFolder;
    return inside;
}

int ProposeTitleNumber(const QString& strRoot, int nCurrent) {
    return ProposeFree(strRoot, nCurrent, 90, QStringLiteral(".das"));
}

int ProposeTitleLabel(const QString& strRoot, int nCurrent) {
    return ProposeFree(strRoot, nCurrent, 999, QStringLiteral(".dcs"));
}

int StepTitleNumber(int n, int nDelta, int nUpper) {
    if (nDelta != 1 && nDelta != -1)
        return n;
    n += nDelta;
    if (n > nUpper)
        return 1;
    if (n < 1)
        return nUpper;
    return n;
}

bool MakePen(const QString& strFolder, const PenSettings& settings, QString* pError) {
    auto fail = [&](const QString& strText) {
        if (pError)
            *pError = strText;
        return false;
    };
    if (!QDir().mkpath(strFolder))
        return fail(QStringLiteral("cannot create the folder ") + strFolder);
    const QString strRoot = QDir(strFolder).absolutePath() + u'/';

    QList<QPair<QString, int>> modules;
    if (!settings.strModules.isEmpty()) {
        for (const QString& strModule : settings.strModules.split(u'|')) {
            const qsizetype nColon = strModule.lastIndexOf(u':');
            bool bOk = nColon > 0;
            const int nType = bOk ? strModule.mid(nColon + 1).toInt(&bOk) : 0;
            if (!bOk || strModule.left(nColon).contains(u'='))
                return fail(QStringLiteral("a module is NAME:TYPE with a number for TYPE: ") + strModule);
            modules.append({strModule.left(nColon), nType});
        }
        if (settings.nCurrent < 0 || settings.nCurrent >= modules.size())
            return fail(QStringLiteral("the current module must be one of the %1 modules (0 to %2)")
                            .arg(modules.size())
                            .arg(modules.size() - 1));
    }

    CIniFile identity;
    identity.encoding = TextEncoding::Utf8;
    identity.lines = {QStringLiteral("[Pen]"),
                      QStringLiteral("Name=") + settings.strName,
                      QStringLiteral("Version=") + settings.strVersion,
                      QStringLiteral("CheckNum=") + settings.strCheckNum,
                      QStringLiteral("Special=%1").arg(settings.nSpecial)};
    if (!modules.isEmpty())
        identity.lines.append(QStringLiteral("Modules=SWITCH.DAT"));
    const QString strIdentity = CTaliInfo::IdentityFile(strRoot).isEmpty()
                                    ? strRoot + QString::fromLatin1(CTaliInfo::kIdentityFile)
                                    : CTaliInfo::IdentityFile(strRoot);
    if (!identity.Save(strIdentity))
        return fail(QStringLiteral("cannot write ") + strIdentity);

    if (!modules.isEmpty()) {
        CIniFile list;
        list.encoding = TextEncoding::Utf8;
        list.lines = {QStringLiteral("[Modules]"), QStringLiteral("Count=%1").arg(modules.size()),
                      QStringLiteral("Current=%1").arg(settings.nCurrent)};
        for (qsizetype i = 0; i < modules.size(); ++i) {
            list.lines.append(QStringLiteral("Name[%1]=%2").arg(i).arg(modules[i].first));
            list.lines.append(QStringLiteral("Key[%1]=%2").arg(i).arg(modules[i].first));
            list.lines.append(QStringLiteral("Type[%1]=%2").arg(i).arg(modules[i].second));
        }
        if (!list.Save(CTaliInfo::FindOnPen(strRoot, QStringLiteral("SWITCH.DAT"))))
            return fail(QStringLiteral("cannot write the module list"));
    }
    if (!QFileInfo(BookFolder(strRoot)).isDir() && !QDir().mkpath(strRoot + QStringLiteral("USER/CUSTOM")))
        return fail(QStringLiteral("cannot create USER/CUSTOM"));
    return true;
}
