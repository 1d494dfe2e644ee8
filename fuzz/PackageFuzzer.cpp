// The package reader on any bytes, from memory; every sound and key byte it lists is restored,
// and a package it accepts is also restored to a folder the way lexmora-cli inspect --extract does.
#include "FuzzScratch.h"
#include "cli/InspectCommand.h"
#include "package/PackageReader.h"

#include <QBuffer>
#include <QTextStream>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv) {
    FuzzScratch::Initialize(pArgc, pArgv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    QByteArray bytes = FuzzScratch::Bytes(pData, nSize);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    CPackageReader reader;
    if (!reader.Read(&buffer)) {
        if (!reader.HasError())
            std::abort(); // a refusal always says why
        return 0;
    }
    for (const PackageEntry& entry : reader.Entries()) {
        // Records lie inside the file, as the reader promised when it accepted the index.
        if (entry.first.nOffset >= static_cast<std::uint32_t>(nSize))
            std::abort();
        reader.ReadSound(entry.first);
        reader.KeyByte(entry.first);
        if (entry.second) {
            reader.ReadSound(*entry.second);
            reader.KeyByte(*entry.second);
        }
    }
    reader.ReadCover();

    FuzzScratch::Clear();
    const QString strPackage = FuzzScratch::WriteFile(QStringLiteral("book.dab"), bytes);
    QString strOut, strErr;
    QTextStream out(&strOut), err(&strErr);
    CInspectCommand inspect;
    const int nExit = inspect.Run({strPackage, QStringLiteral("--extract"),
                                   FuzzScratch::Folder() + QStringLiteral("extracted")},
                                  out, err);
    if (nExit != 0 && nExit != 1)
        std::abort();
    return 0;
}
