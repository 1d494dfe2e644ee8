#include "authoring/app/LexmoraApp.h"

#include "authoring/app/LexmoraDlg.h"
#include "authoring/audio/Sondrel.h"
#include "platform/Corvex.h"
#include "shared/FileTypeAssociation.h"
#include "shared/LanguageSettings.h"
#include "shared/UiTranslation.h"
#include "shared/ui/AppSupport.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QIcon>

static void LoadIconResources() {
    Q_INIT_RESOURCE(icons);
}

CLexmoraApp::CLexmoraApp()
    : m_pCatalogue(std::make_unique<CLanguageCatalogue>(
          CatalogueProgram::Lexmora, Corvex::GetAppDataPath(), Corvex::GetAppTempPath(),
          LanguageSettingsFile(Corvex::GetAppFilePath(), Corvex::GetAppDataPath()))) {
    LoadIconResources();
    QCoreApplication::setApplicationVersion(QStringLiteral(LEXMORA_VERSION));
}

QString CLexmoraApp::IconFile() {
    return ProgramIconFile(QStringLiteral("lexmora.png"));
}

CLexmoraApp::~CLexmoraApp() {
    WaitForDesktopServices();
}

void CLexmoraApp::InitInstance(const QStringList& args) {
    InitDesktopServices();
    InitWindowState(args);
}

void CLexmoraApp::InitDesktopServices() {
    // The capture devices' mixer: without a sound server the recording window lists none.
    Sondrel::InitAll();
    // Every start makes this program the one that opens project files.
    QString strProgId = QStringLiteral("lmpfile");
    RegisterFileType(QStringLiteral(".lmp"), strProgId, IconFile(),
                     MakeOpenCommand(Corvex::GetAppFileName()), true);
}

void CLexmoraApp::WaitForDesktopServices() {
    if (m_desktopServices.joinable())
        m_desktopServices.join();
}

void CLexmoraApp::InitWindowState(const QStringList& args) {
    QCoreApplication::setOrganizationName(QStringLiteral("Quorvi"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/lexmora.png")));

    if (args.size() >= 2 && Corvex::CheckFileExist(args[1]))
        m_strStartupProject = QFileInfo(args[1]).absoluteFilePath();

    m_pCatalogue->ExtractLanguageFiles();
    SetCurrentCatalogue(m_pCatalogue.get());
    InstallUiTranslation(*m_pCatalogue);
}

int CLexmoraApp::Run(const QStringList& args) {
    // The window waits for neither the sound server nor the desktop's file-type databases (a
    // process of their own when the registration changed): they get ready beside it. The
    // recording window's own connect waits for the mixer should it open first.
    m_desktopServices = std::thread([this] { InitDesktopServices(); });
    InitWindowState(args);
    {
        CLexmoraDlg dialog(*m_pCatalogue, m_strStartupProject);
        dialog.exec();
    }
    return ExitInstance();
}

int CLexmoraApp::ExitInstance() {
    WaitForDesktopServices();
    Sondrel::UninitAll();
    SetCurrentCatalogue(nullptr);
    return 0;
}
