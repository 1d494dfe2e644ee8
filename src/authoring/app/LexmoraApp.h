#pragma once

#include "shared/LanguageCatalogue.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <thread>

// Lexmora's application object: the start-up sequence (settings root, file-type registration,
// the project named on the command line, the language set-up) and the main window's run.
class CLexmoraApp {
public:
    CLexmoraApp();
    ~CLexmoraApp();

    // Runs the start-up and the main window; the program's exit code. args are the program's
    // arguments, the program itself first.
    int Run(const QStringList& args);
    // The start-up without the window (what Run does before it shows the main window).
    void InitInstance(const QStringList& args);
    int ExitInstance();

    CLanguageCatalogue& Catalogue() { return *m_pCatalogue; }
    QString m_strStartupProject;

    // The program's icon, as a file for the desktop and as the window icon.
    static QString IconFile();

private:
    // Starts the registration of the project file type that InitInstance prepared, once.
    void StartRegistration();

    std::unique_ptr<CLanguageCatalogue> m_pCatalogue;
    std::function<void()> m_register; // the registration, until it starts
    std::thread m_registration;       // the registration, once started (see InitInstance)
};
