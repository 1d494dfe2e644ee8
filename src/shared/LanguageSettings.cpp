/*
 * Picks the interface language as 0, 1 or 2 from the user's locale and keeps it in Language.ini.
 * LanguageSettingsFile and ChosenLanguage share one folder rule, so both name the same file, but
 * only the first creates it. A stored choice outranks the locale, which fills in when the file is
 * missing or its number is out of range.
 */
#include "shared/LanguageSettings.h"

#include "shared/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

int DefaultLanguageForLocale(const QString& strLocale) {
    // "zh_TW.UTF-8", "zh_HK@euro", "zh-Hant-TW" ...: language and territory decide.
    QString strName = strLocale.section(u'.', 0, 0).section(u'@', 0, 0);
    strName.replace(u'-', u'_');
    const QStringList parts = strName.split(u'_', Qt::SkipEmptyParts);
    // Only Chinese goes on to the territory check; an empty locale, "C" or "de_DE" ends here as 2.
    if (parts.isEmpty() || parts.front().compare(QLatin1String("zh"), Qt::CaseInsensitive) != 0)
        return 2;
    // The first part that is recognised decides: "zh-Hant-CN" gives 1 at "Hant" and never reaches
    // "CN". A bare "zh" falls through to 2.
    for (const QString& strPart : parts.mid(1)) {
        const QString strUpper = strPart.toUpper();
        if (strUpper == QLatin1String("TW") || strUpper == QLatin1String("HK") ||
            strUpper == QLatin1String("MO") || strUpper == QLatin1String("HANT"))
            return 1;
        if (strUpper == QLatin1String("CN") || strUpper == QLatin1String("SG") ||
            strUpper == QLatin1String("HANS"))
            return 0;
    }
    return 2;
}

QString CurrentUserLocale() {
    for (const char* pName : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString strValue = qEnvironmentVariable(pName);
        // A variable set to an empty text counts as unset, so the next one is asked.
        if (!strValue.isEmpty())
            return strValue;
    }
    return {};
}

bool WriteLanguageSettings(const QString& strPath, int nDefault) {
    CIniFile file;
    file.encoding = TextEncoding::Utf16LE;
    file.lines = {
        QStringLiteral("[Language]"),       QStringLiteral("Default=%1").arg(nDefault),
        QStringLiteral("LangMax=3"),        QStringLiteral("Lang[0]=简体中文"),
        QStringLiteral("Lang[1]=繁體中文"), QStringLiteral("Lang[2]=English"),
        QStringLiteral("Path[0]=chs"),      QStringLiteral("Path[1]=cht"),
        QStringLiteral("Path[2]=eng"),
    };
    return file.Save(strPath).bOk;
}

namespace {

QString LanguageSettingsFolder(const QString& strProgramFolder, const QString& strDataFolder) {
    QString strFolder = strProgramFolder;
    // The texts are compared as they stand, so both folders must be spelled alike, including the
    // final "/".
    if (strDataFolder != strProgramFolder) {
        QString strConfig = qEnvironmentVariable("XDG_CONFIG_HOME");
        if (strConfig.isEmpty() || QDir::isRelativePath(strConfig))
            strConfig = QDir::homePath() + QStringLiteral("/.config");
        strFolder = strConfig + QStringLiteral("/Quorvi/");
    }
    return strFolder;
}

} // namespace

QString LanguageSettingsFile(const QString& strProgramFolder, const QString& strDataFolder) {
    const QString strFolder = LanguageSettingsFolder(strProgramFolder, strDataFolder);
    const QString strFile = strFolder + QStringLiteral("Language.ini");
    // The path is returned even when the folder or file cannot be made.
    if (!QFileInfo::exists(strFile) && QDir().mkpath(strFolder))
        WriteLanguageSettings(strFile, DefaultLanguageForLocale(CurrentUserLocale()));
    return strFile;
}

int ChosenLanguage(const QString& strProgramFolder, const QString& strDataFolder) {
    const QString strFile =
        LanguageSettingsFolder(strProgramFolder, strDataFolder) + QStringLiteral("Language.ini");
    const int nLocale = DefaultLanguageForLocale(CurrentUserLocale());
    const int nChosen = ParseLeadingInt(ReadProfileString(
        QStringLiteral("Language"), QStringLiteral("Default"), QString::number(nLocale), strFile));
    // "Default=7" gives the locale's language, but text without leading digits parses as 0 and is
    // accepted.
    return nChosen >= 0 && nChosen <= 2 ? nChosen : nLocale;
}
