#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

// What every fuzz target shares: the application object some Qt code paths need, and one private
// scratch folder per process for the files a target hands to code that takes a path.
namespace FuzzScratch {

// Creates the QCoreApplication and the scratch folder; call from LLVMFuzzerInitialize.
void Initialize(int* pArgc, char*** pArgv);
// The scratch folder, ending with "/".
QString Folder();
// Writes the bytes to Folder() + strName, replacing what was there; aborts when it cannot, since
// a target that silently skips its input would report coverage it never had.
QString WriteFile(const QString& strName, const QByteArray& bytes);
// Removes everything below the scratch folder, keeping the folder.
void Clear();

inline QByteArray Bytes(const std::uint8_t* pData, std::size_t nSize) {
    return QByteArray(reinterpret_cast<const char*>(pData), static_cast<qsizetype>(nSize));
}

} // namespace FuzzScratch
