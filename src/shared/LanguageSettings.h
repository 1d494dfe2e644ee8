#pragma once

#include <QString>

// "Language.ini" as an installation writes it: the three languages, their catalogue folders and
// the language chosen from the installing user's locale.

// 0 Simplified Chinese (zh_CN, zh_SG), 1 Traditional Chinese (zh_TW, zh_HK, zh_MO), else 2 English.
int DefaultLanguageForLocale(const QString& strLocale);
// The locale of the running user's messages: LC_ALL, LC_MESSAGES or LANG, the first one set.
QString CurrentUserLocale();
// Writes the whole file (UTF-16 with byte-order mark, CR LF lines); false when it cannot.
bool WriteLanguageSettings(const QString& strPath, int nDefault);

// The Language.ini a program reads and writes: beside the program when the catalogues are there
// (strDataFolder is the program folder), otherwise the user's own, "Quorvi/Language.ini" in the
// user's settings folder ($XDG_CONFIG_HOME, by default ~/.config). Written for the user's locale
// when missing.
QString LanguageSettingsFile(const QString& strProgramFolder, const QString& strDataFolder);
// The language chosen in the Language.ini that LanguageSettingsFile names (0, 1 or 2), read
// without writing anything: the one of the user's locale when there is no such file yet.
int ChosenLanguage(const QString& strProgramFolder, const QString& strDataFolder);
