#include "FuzzScratch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

// Owned through plain pointers and released by an exit handler registered after Qt's own global
// objects exist, so that they go before Qt's (a static owner would outlive them and crash).
QCoreApplication* g_pApp = nullptr;
QTemporaryDir* g_pFolder = nullptr;

void Release() {
    delete g_pFolder;
    g_pFolder = nullptr;
    delete g_pApp;
    g_pApp = nullptr;
}

} // namespace

namespace FuzzScratch {

void Initialize(int* pArgc, char*** pArgv) {
    g_pApp = new QCoreApplication(*pArgc, *pArgv);
    g_pFolder = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/lexmora-fuzz-XXXXXX"));
    std::atexit(Release);
    if (!g_pFolder->isValid()) {
        std::fprintf(stderr, "cannot create a scratch folder under %s\n",
                     qPrintable(QDir::tempPath()));
        std::abort();
    }
}

QString Folder() {
    return g_pFolder->path() + u'/';
}

QString WriteFile(const QString& strName, const QByteArray& bytes) {
    const QString strPath = Folder() + strName;
    QFile file(strPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(strPath),
                     qPrintable(file.errorString()));
        std::abort();
    }
    return strPath;
}

void Clear() {
    const QDir dir(Folder());
    for (const QString& strEntry :
         dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QString strPath = dir.filePath(strEntry);
        if (QFileInfo(strPath).isDir() && !QFileInfo(strPath).isSymLink())
            QDir(strPath).removeRecursively();
        else
            QFile::remove(strPath);
    }
}

} // namespace FuzzScratch
