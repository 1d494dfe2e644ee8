#pragma once

#include <QList>
#include <QString>

// One entry of the language menu.
struct LanguageMenuEntry {
    QString strCaption;
    unsigned nId = 0;
};

// The two programs share the catalogue code and differ in these ways.
enum class CatalogueProgram {
    Lexmora, // catalogues 129-131, rewritten at every start
    Brevlet, // catalogues 130-132, written only when missing; missing keys come from the built-in
             // copy
};

// The language set-up of one program: its catalogues under "Language/<folder>/<Program>.ini" in the
// program folder, the selected language from "Language.ini", and text lookup. Nothing is cached:
// every lookup reads the files afresh (outside a CCatalogueBatch), so an edit on disk shows at
// once.
class CLanguageCatalogue {
public:
    static constexpr unsigned kFirstLanguageId = 0x8002;
    static constexpr unsigned kLastLanguageId = 0x800C;

    // strProgramFolder and strTempFolder end with "/". The catalogues live in strProgramFolder's
    // "Language/", the language choice in strLanguageIni (by default "Language.ini" beside them).
    CLanguageCatalogue(CatalogueProgram program, QString strProgramFolder, QString strTempFolder,
                       QString strLanguageIni = QString());

    // Start-up: makes the folders, writes the built-in catalogues, reads the selected language.
    void ExtractLanguageFiles();
    // Writes the built-in resource nNumber of type strType to strPath; 1 on success, 0 otherwise.
    int WriteResourceFile(const QString& strPath, int nNumber, const QString& strType) const;
    QString GetLanguageFile(int nIndex) const;
    // This program's catalogue read (Brevlet's form repairs a missing key from the built-in copy).
    QString ReadIniString(const QString& strSection, const QString& strKey,
                          const QString& strDefault, const QString& strFile) const;
    QString GetLanguageText(const QString& strSection, const QString& strKey,
                            const QString& strDefault) const;

    QList<LanguageMenuEntry> LanguageMenuEntries() const;
    // A language entry's command: selects the language and stores the choice. True when nId was
    // one of the language ids; the caller then re-labels its window.
    bool OnLanguageCommand(unsigned nId);

    QString ProgramName() const;
    QString ProgramFolder() const { return m_strProgramFolder; }
    int FirstResourceNumber() const;

    int m_nLanguage = 0;
    QString m_strLanguageIni;

private:
    QString CataloguePath(const QString& strFolder) const;

    CatalogueProgram m_program;
    QString m_strProgramFolder;
    QString m_strTempFolder;
};

// While one lives, the catalogue texts read on its thread come from one read of each file: a
// window that labels its sixty controls reads its catalogue once instead of sixty times. Outside
// of one, every lookup reads the files afresh.
class CCatalogueBatch {
public:
    CCatalogueBatch();
    ~CCatalogueBatch();
    CCatalogueBatch(const CCatalogueBatch&) = delete;
    CCatalogueBatch& operator=(const CCatalogueBatch&) = delete;
};

// The running program's catalogue, which GetLanguageText reads; set once at start-up.
void SetCurrentCatalogue(CLanguageCatalogue* pCatalogue);
CLanguageCatalogue* CurrentCatalogue();
// One text of the current language, or strDefault (English) when there is none.
QString GetLanguageText(const QString& strSection, const QString& strKey,
                        const QString& strDefault);

// The built-in bytes of resource nNumber of type "LAN" for a program; empty when there is none.
QByteArray BuiltInCatalogue(CatalogueProgram program, int nNumber);
