/*
 * Switches Qt's translators and default locale to the language of the chosen catalogue. The
 * catalogue file's folder name gives the locale; the old translators are then removed, and new
 * ones are loaded and installed if the locale is not empty. The translators live in one static
 * object between calls, so a later call can replace them.
 */
#include "shared/UiTranslation.h"

#include "shared/LanguageCatalogue.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace {

// The translators installed now; kept here because the application does not own them.
struct InstalledTranslators {
    std::unique_ptr<QTranslator> pOwn;
    std::unique_ptr<QTranslator> pQt;
};

InstalledTranslators& Installed() {
    static InstalledTranslators installed;
    return installed;
}

std::unique_ptr<QTranslator> Loaded(const QString& strName, const QString& strFolder) {
    auto pTranslator = std::make_unique<QTranslator>();
    // A failed load gives null, which leaves the slot empty and is skipped at installation.
    if (!pTranslator->load(strName, strFolder))
        return nullptr;
    return pTranslator;
}

} // namespace

QString UiTranslationLocale(const QString& strCatalogueFile) {
    const QString strFolder = QFileInfo(strCatalogueFile).dir().dirName();
    if (strFolder.compare(QLatin1String("chs"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("zh_CN");
    if (strFolder.compare(QLatin1String("cht"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("zh_TW");
    return {};
}

QString InstallUiTranslation(const CLanguageCatalogue& catalogue) {
    const QString strLocale = UiTranslationLocale(catalogue.GetLanguageFile(catalogue.m_nLanguage));

    InstalledTranslators& installed = Installed();
    // Clearing both slots comes before the English exit, so switching back to English drops the
    // earlier translations.
    for (std::unique_ptr<QTranslator>* pSlot : {&installed.pOwn, &installed.pQt}) {
        if (*pSlot)
            QCoreApplication::removeTranslator(pSlot->get());
        pSlot->reset();
    }
    if (strLocale.isEmpty()) {
        // The default locale is set here too, otherwise the one from an earlier Chinese choice
        // would remain.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        return strLocale;
    }
    QLocale::setDefault(QLocale(strLocale));

    // Qt's own translations come with the system's Qt; a system without them still gets ours.
    installed.pOwn =
        Loaded(QStringLiteral("lexmora_") + strLocale, QStringLiteral(":/translations"));
    installed.pQt = Loaded(QStringLiteral("qtbase_") + strLocale,
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    // Qt searches the translator installed last first, so Qt's own texts are consulted before
    // ours.
    for (const std::unique_ptr<QTranslator>* pSlot : {&installed.pOwn, &installed.pQt}) {
        if (*pSlot)
            QCoreApplication::installTranslator(pSlot->get());
    }
    return strLocale;
}
