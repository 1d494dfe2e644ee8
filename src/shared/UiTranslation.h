#pragma once

#include <QString>

class CLanguageCatalogue;

// Qt's translations for the language the catalogues speak: our own texts that no catalogue holds
// and Qt's own texts (file dialogs, Yes/No buttons). The catalogue's folder decides, never the
// system locale, so that one window never mixes two languages.

// "zh_CN" for a catalogue in a "chs" folder, "zh_TW" for "cht", "" (English, no translation) for
// anything else; the folder name in any letter case.
QString UiTranslationLocale(const QString& strCatalogueFile);

// Installs the translations of the language the catalogue has chosen in place of those installed
// before, and makes that language the default locale. Returns the locale as UiTranslationLocale
// gives it. Needs a QCoreApplication; a program that never calls it stays English.
QString InstallUiTranslation(const CLanguageCatalogue& catalogue);
