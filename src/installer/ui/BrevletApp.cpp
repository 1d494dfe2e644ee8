/*
 * Runs the program from its arguments to the closing of its dialog: it sets up the catalogue,
 * settles on a book path, checks the book and shows the dialog. The catalogue must be current
 * before a text is looked up, so it precedes the file prompt and the messages. Run returns 0 on
 * each path; how it ended is told by m_ending, and by m_nDialogResult once the dialog was shown.
 */
#include "installer/ui/BrevletApp.h"

#include "installer/BookLoader.h"
#include "installer/BrevletText.h"
#include "installer/ui/BrevletDlg.h"
#include "platform/Corvex.h"
#include "shared/FileTypeAssociation.h"
#include "shared/LanguageSettings.h"
#include "shared/UiTranslation.h"
#include "shared/ui/AppSupport.h"
#include "shared/ui/GroupBoxFrameStyle.h"
#include "shared/ui/UserPrompts.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QIcon>

// It stands outside the unnamed namespace below because Q_INIT_RESOURCE must not be used inside a
// namespace.
static void LoadIconResources() {
    Q_INIT_RESOURCE(icons);
}

namespace {
// The caption of the start-up's messages: the program's name.
const QString kProgramName = QStringLiteral("Brevlet");
} // namespace

CBrevletApp::CBrevletApp(const QString& strProgramFolder) : m_strProgramFolder(strProgramFolder) {
    LoadIconResources();
    QCoreApplication::setApplicationVersion(QStringLiteral(BREVLET_VERSION));
}

CBrevletApp::~CBrevletApp() {
    // Members are destroyed after this body, so the shared pointer to the catalogue is cleared
    // while the catalogue still exists.
    SetCurrentCatalogue(nullptr);
}

QString CBrevletApp::IconFile() {
    return ProgramIconFile(QStringLiteral("brevlet.png"));
}

int CBrevletApp::Run(const QStringList& args) {
    QCoreApplication::setOrganizationName(QStringLiteral("Quorvi"));
    QApplication::setWindowIcon(ProgramIcon(QStringLiteral("brevlet.png")));
    InstallGroupBoxFrameStyle();

    // The language comes first, so that every message below speaks it.
    if (m_strProgramFolder.isEmpty()) {
        // Without a given program folder, the catalogue works from the application data path and
        // is also given a settings file; with one, it works from that folder and gets no settings
        // file.
        const QString strData = Corvex::GetAppDataPath();
        m_pCatalogue = std::make_unique<CLanguageCatalogue>(
            CatalogueProgram::Brevlet, strData, Corvex::GetAppTempPath(),
            LanguageSettingsFile(Corvex::GetAppFilePath(), strData));
    } else {
        m_pCatalogue = std::make_unique<CLanguageCatalogue>(
            CatalogueProgram::Brevlet, m_strProgramFolder, Corvex::GetAppTempPath());
    }
    m_pCatalogue->ExtractLanguageFiles();
    SetCurrentCatalogue(m_pCatalogue.get());
    InstallUiTranslation(*m_pCatalogue);

    QString strBookPath;
    // args[0] is the program itself, so fewer than two entries means that no book was named and
    // the user is asked for one.
    if (args.size() < 2) {
        strBookPath = Prompts().OpenFile(
            nullptr, GlobalText("Text[1]", "Tali installation file (*.dcb)|*.dcb|"), QString());
        if (strBookPath.isEmpty()) {
            m_ending = Ending::FileDialogCancelled;
            return 0;
        }
    } else if (args[1] == QLatin1String("install")) {
        QString strProgId = QStringLiteral("dcbfile");
        RegisterFileType(QStringLiteral(".dcb"), strProgId, IconFile(),
                         MakeOpenCommand(Corvex::GetAppFileName()), true);
        Prompts().ShowMessage(nullptr, GlobalText("Text[0]", "Registered File Types Success!"),
                              kProgramName);
        m_ending = Ending::TypeRegistered;
        return 0;
    } else {
        // A relative path is resolved against the working directory now, so a later change of
        // directory cannot make it point elsewhere.
        strBookPath = QFileInfo(args[1]).absoluteFilePath();
    }

    if (const Result checked = CheckBookAtStart(strBookPath); !checked) {
        Prompts().ShowMessage(nullptr, checked.strError, kProgramName);
        m_ending = Ending::BookRefused;
        return 0;
    }
    // The dialog is given the catalogue object itself, which m_pCatalogue keeps alive beyond the
    // dialog's local scope.
    CBrevletDlg dialog(*m_pCatalogue, strBookPath);
    m_nDialogResult = dialog.exec();
    m_ending = Ending::DialogClosed;
    return 0;
}
