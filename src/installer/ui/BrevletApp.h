#pragma once

#include "shared/LanguageCatalogue.h"

#include <QString>
#include <QStringList>
#include <memory>

// Brevlet's application object: the start-up (settings root, language set-up, then the command
// line: a book to install, "install" to register the book file type, or nothing for a file
// dialog) and the run of its window.
class CBrevletApp {
public:
    // strProgramFolder (ending with "/") holds Language.ini and the catalogues: where the
    // program keeps its files (Corvex::GetAppDataPath) unless a test names another.
    explicit CBrevletApp(const QString& strProgramFolder = QString());
    ~CBrevletApp();

    // How the start-up ended.
    enum class Ending { FileDialogCancelled, TypeRegistered, BookRefused, DialogClosed };

    // Runs the start-up and, for a sound book, the window; args are the program's arguments,
    // the program itself first. The program's exit code.
    int Run(const QStringList& args);
    Ending m_ending = Ending::FileDialogCancelled;
    // The result of the window when it ran (QDialog::Accepted after an installation).
    int m_nDialogResult = 0;

    CLanguageCatalogue& Catalogue() { return *m_pCatalogue; }
    // The program's icon as a file for the desktop.
    static QString IconFile();

private:
    QString m_strProgramFolder;
    std::unique_ptr<CLanguageCatalogue> m_pCatalogue;
};
