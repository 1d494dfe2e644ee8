#include "authoring/app/LexmoraApp.h"

#include "authoring/app/LexmoraDlg.h"
#include "authoring/audio/Sondrel.h"
#include "platform/Corvex.h"
#include "shared/FileTypeAssociation.h"
#include "shared/LanguageSettings.h"
#include "shared/UiTranslation.h"
#include "shared/ui/AppSupport.h"
#include "shared/ui/GroupBoxFrameStyle.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QTimer>

#include <functional>
#include <utility>

namespace {

// Runs a step once, just after the first paint of a window (if it paints while this lives).
class CAfterFirstPaint : public QObject {
public:
    CAfterFirstPaint(QWidget* pWindow, std::function<void()> step) : m_step(std::move(step)) {
        pWindow->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override {
        if (pEvent->type() == QEvent::Paint && m_step) {
            pWatched->removeEventFilter(this);
            QTimer::singleShot(0, this, std::exchange(m_step, nullptr));
        }
        return QObject::eventFilter(pWatched, pEvent);
    }

private:
    std::function<void()> m_step;
};

} // namespace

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
    QApplication::setWindowIcon(ProgramIcon(QStringLiteral("lexmora.png")));
    InstallGroupBoxFrameStyle();

    // Every start makes this program the one that opens project files. The registration runs on
    // a thread of its own once the main window has painted (Run), or at the end when there was no
    // window (ExitInstance, which waits for it): neither the window nor the user waits for the
    // desktop's files, nor on a first start for the desktop's databases being rebuilt.
    if (m_registration.joinable())
        m_registration.join();
    m_register = [strCommand = MakeOpenCommand(Corvex::GetAppFileName()),
                  folders = DesktopFolders::FromEnvironment()] {
        QString strProgId = QStringLiteral("lmpfile");
        RegisterFileType(QStringLiteral(".lmp"), strProgId, IconFile(), strCommand, true, folders);
    };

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
        const CAfterFirstPaint registration(&dialog, [this] { StartRegistration(); });
        dialog.exec();
    }
    return ExitInstance();
}

CLexmoraApp::~CLexmoraApp() {
    if (m_registration.joinable())
        m_registration.join();
}

void CLexmoraApp::StartRegistration() {
    if (m_register)
        m_registration = std::thread(std::exchange(m_register, nullptr));
}

int CLexmoraApp::ExitInstance() {
    StartRegistration();
    if (m_registration.joinable())
        m_registration.join();
    Sondrel::UninitAll();
    SetCurrentCatalogue(nullptr);
    return 0;
}
