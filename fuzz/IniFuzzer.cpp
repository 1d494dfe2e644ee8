// The INI module on any bytes: a file parsed and read by section and key, then one key written
// back to a copy, which must read back and keep its encoding.
#include "FuzzScratch.h"
#include "shared/IniFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv) {
    FuzzScratch::Initialize(pArgc, pArgv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    const QByteArray bytes = FuzzScratch::Bytes(pData, nSize);
    const QString strFile = FuzzScratch::WriteFile(QStringLiteral("Lexmora.ini"), bytes);
    const CIniFile ini = CIniFile::Load(strFile);
    const QString strPen = QStringLiteral("Pen");
    ini.Value(strPen, QStringLiteral("Name"));
    ini.Value(QStringLiteral("Language"), QStringLiteral("Current"));
    ini.HasSection(QStringLiteral("Modules"));
    for (const QString& strKey : ini.Keys(strPen))
        ini.Value(strPen, strKey);
    ParseLeadingInt(
        ReadProfileString(QStringLiteral("Modules"), QStringLiteral("Count"), QString(), strFile));
    ReadProfileString(strPen, QStringLiteral("Version"), QStringLiteral("-"), strFile, 8);
    ini.ToBytes();

    const QString strCopy = FuzzScratch::WriteFile(QStringLiteral("copy.ini"), bytes);
    if (WriteProfileString(strPen, QStringLiteral("Special"), QStringLiteral("42"), strCopy,
                           TextEncoding::Utf8)) {
        const CIniFile written = CIniFile::Load(strCopy);
        if (written.Value(strPen, QStringLiteral("Special")) != QStringLiteral("42"))
            std::abort();
    }
    return 0;
}
