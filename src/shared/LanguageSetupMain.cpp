// language-setup FOLDER [--force]: writes FOLDER/Language.ini for the installing user, unless one
// is there already (--force replaces it). Run by the build and by the installation.
#include "shared/LanguageSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc < 2 || (argc == 3 && std::strcmp(argv[2], "--force") != 0) || argc > 3) {
        std::fprintf(stderr, "usage: language-setup FOLDER [--force]\n");
        return 2;
    }
    const QString strPath =
        QDir(QString::fromLocal8Bit(argv[1])).filePath(QStringLiteral("Language.ini"));
    if (argc == 2 && QFileInfo::exists(strPath))
        return 0;
    if (!WriteLanguageSettings(strPath, DefaultLanguageForLocale(CurrentUserLocale()))) {
        std::fprintf(stderr, "language-setup: cannot write %s\n", qPrintable(strPath));
        return 1;
    }
    return 0;
}
