// The pen information library on any bytes as a pen's identity file and as its module list:
// every value and module read, a module selected, the identity changed, and read again.
#include "FuzzScratch.h"
#include "pen/TaliInfo.h"

#include <QDir>

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv) {
    FuzzScratch::Initialize(pArgc, pArgv);
    return 0;
}

namespace {

void ReadEverything(const QString& strRoot) {
    CTaliInfo::GetVersion(strRoot);
    for (int nLanguage = -1; nLanguage <= 3; ++nLanguage)
        CTaliInfo::GetPenName(strRoot, nLanguage);
    CTaliInfo::GetBookCheckNum(strRoot);
    CTaliInfo::GetSpecial(strRoot);
    QString strList;
    const int nCurrent = CTaliInfo::GetModule(strRoot, strList, 0, 0);
    const QStringList names = strList.split(u'|');
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString strKey = CTaliInfo::GetModuleIndex(strRoot, static_cast<int>(i));
        CTaliInfo::GetModuleType(strKey);
        CTaliInfo::GetModuleType(names[i]);
    }
    CTaliInfo::GetModuleIndex(strRoot, nCurrent);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    const QByteArray bytes = FuzzScratch::Bytes(pData, nSize);
    FuzzScratch::Clear();
    const QString strRoot = FuzzScratch::Folder();
    FuzzScratch::WriteFile(QString::fromLatin1(CTaliInfo::kIdentityFile), bytes);
    FuzzScratch::WriteFile(QStringLiteral("SWITCH.DAT"), bytes);
    ReadEverything(strRoot);

    CTaliInfo::SetModule(strRoot, QString(), 1);
    CTaliInfo::SetSpecial(strRoot, QStringLiteral("7"), QString());
    ReadEverything(strRoot);

    // A pen without a module list gets the default one.
    QDir(strRoot).remove(QStringLiteral("SWITCH.DAT"));
    CTaliInfo::SetModule(strRoot, QStringLiteral("SWITCH.DAT"), 0);
    CTaliInfo::SetSpecial(strRoot, QString(), QStringLiteral("SWITCH.DAT"));
    ReadEverything(strRoot);
    return 0;
}
