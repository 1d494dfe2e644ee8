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

void CLexmoraApp::InitInstance(const QStringList& args) {
    QCoreApplication::setOrganizationName(QStringLiteral("Quorvi"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/lexmora.png")));

    // Every start makes this program the one that opens project files, on a thread of its own:
    // the window does not wait for the desktop's files, nor on a first start for the desktop's
    // databases being rebuilt. ExitInstance waits for it.
    if (m_registration.joinable())
        m_registration.join();
    m_registration =
        std::thread([strIcon = IconFile(), strCommand = MakeOpenCommand(Corvex::GetAppFileName()),
                     folders = DesktopFolders::FromEnvironment()] {
            QString strProgId = QStringLiteral("lmpfile");
            RegisterFileType(QStringLiteral(".lmp"), strProgId, strIcon, strCommand, true, folders);
        });

    if (args.size() >= 2 && Corvex::CheckFileExist(args[1]))
        m_strStartupProject = QFileInfo(args[1]).absoluteFilePath();

    m_pCatalogue->ExtractLanguageFiles();
    SetCurrentCatalogue(m_pCatalogue.get());
    InstallUiTranslation(*m_pCatalogue);
}

int CLexmoraApp::Run(const QStringList& args) {
    InitInstance(args);
    {
        CLexmoraDlg dialog(*m_pCatalogue, m_strStartupProject);
        dialog.exec();
    }
    return ExitInstance();
}

CLexmoraApp::~CLexmoraApp() {
    if (m_registration.joinable())
        m_registration.join();
}

int CLexmoraApp::ExitInstance() {
    if (m_registration.joinable())
        m_registration.join();
    Sondrel::UninitAll();
    SetCurrentCatalogue(nullptr);
    return 0;
}
