/*
 * Supplies the programs' interface texts in the chosen language from catalogue files on disk,
 * which are filled from built-in resources. ExtractLanguageFiles comes first: it writes the
 * catalogues and loads the language number that later lookups use. A text request then goes from
 * GetLanguageText through GetLanguageFile, which picks the file, to ReadIniString, which for
 * Brevlet also restores missing keys. While a CCatalogueBatch lives, reads on its thread share
 * parsed files in t_batch, so code here that changes such a file must drop its copy.
 */
#include "shared/LanguageCatalogue.h"

#include "platform/Corvex.h"
#include "shared/IniFile.h"

#include <QFile>
#include <QHash>

// Q_INIT_RESOURCE cannot be used inside a namespace, so this function stands before the unnamed
// one. The static local makes the registration run once, on the first call.
static void EnsureCatalogueResources() {
    static const bool bLoaded = [] {
        Q_INIT_RESOURCE(catalogues);
        return true;
    }();
    (void)bLoaded;
}

namespace {

const QString kLanguageSection = QStringLiteral("Language");
const QString kFolders[] = {QStringLiteral("chs"), QStringLiteral("cht"), QStringLiteral("eng")};
// Passed as the default to tell a missing key from an empty value; a catalogue text equal to it
// would count as missing.
const QString kMissing = QStringLiteral("<null>");

CLanguageCatalogue* g_pCurrent = nullptr;

// The files read while a CCatalogueBatch lives on this thread.
struct BatchFiles {
    // Counts nested batches on this thread; the files are dropped when the outermost one ends.
    int nDepth = 0;
    QHash<QString, CIniFile> files;
};
thread_local BatchFiles t_batch;

// ReadProfileString, from the batch's copy of the file while a batch lives.
QString ReadCatalogueString(const QString& strSection, const QString& strKey,
                            const QString& strDefault, const QString& strFile) {
    if (t_batch.nDepth == 0 || strFile.isEmpty())
        return ReadProfileString(strSection, strKey, strDefault, strFile);
    auto it = t_batch.files.find(strFile);
    // A missing or refused file is kept as an empty document too, so it is not tried again within
    // the batch.
    if (it == t_batch.files.end())
        it = t_batch.files.insert(strFile, CIniFile::Load(strFile));
    return it->ReadString(strSection, strKey, strDefault);
}

} // namespace

CCatalogueBatch::CCatalogueBatch() {
    ++t_batch.nDepth;
}

CCatalogueBatch::~CCatalogueBatch() {
    if (--t_batch.nDepth == 0)
        t_batch.files.clear();
}

QByteArray BuiltInCatalogue(CatalogueProgram program, int nNumber) {
    EnsureCatalogueResources();
    const QString strProgram = program == CatalogueProgram::Lexmora ? QStringLiteral("Lexmora")
                                                                    : QStringLiteral("Brevlet");
    QFile resource(QStringLiteral(":/LAN/%1/%2").arg(strProgram).arg(nNumber));
    if (!resource.open(QIODevice::ReadOnly))
        return {};
    return resource.readAll();
}

CLanguageCatalogue::CLanguageCatalogue(CatalogueProgram program, QString strProgramFolder,
                                       QString strTempFolder, QString strLanguageIni)
    : m_program(program), m_strProgramFolder(std::move(strProgramFolder)),
      m_strTempFolder(std::move(strTempFolder)) {
    // The folder is joined without a separator, so it must end with "/". The member is read here
    // because the parameter has already been moved from.
    m_strLanguageIni = strLanguageIni.isEmpty()
                           ? m_strProgramFolder + QStringLiteral("Language.ini")
                           : std::move(strLanguageIni);
}

QString CLanguageCatalogue::ProgramName() const {
    return m_program == CatalogueProgram::Lexmora ? QStringLiteral("Lexmora")
                                                  : QStringLiteral("Brevlet");
}

// The catalogues are numbered in the order of kFolders: 129 to 131 for Lexmora, 130 to 132 for
// Brevlet. Reordering the folders would put a language's texts in the wrong one.
int CLanguageCatalogue::FirstResourceNumber() const {
    return m_program == CatalogueProgram::Lexmora ? 129 : 130;
}

QString CLanguageCatalogue::CataloguePath(const QString& strFolder) const {
    return m_strProgramFolder + QStringLiteral("Language/") + strFolder + u'/' + ProgramName() +
           QStringLiteral(".ini");
}

void CLanguageCatalogue::ExtractLanguageFiles() {
    const QString strLanguageFolder = m_strProgramFolder + QStringLiteral("Language");
    Corvex::CreateDirectoryW(strLanguageFolder);
    for (const QString& strFolder : kFolders)
        Corvex::CreateDirectoryW(strLanguageFolder + u'/' + strFolder);

    int nNumber = FirstResourceNumber();
    for (const QString& strFolder : kFolders) {
        const QString strPath = CataloguePath(strFolder);
        // Lexmora's catalogues are brought back to the built-in text each time, while an existing
        // Brevlet file is left alone and so keeps the keys that ReadIniString added.
        if (m_program == CatalogueProgram::Lexmora || !Corvex::CheckFileExist(strPath))
            WriteResourceFile(strPath, nNumber, QStringLiteral("LAN"));
        ++nNumber;
    }

    m_nLanguage = ParseLeadingInt(ReadProfileString(kLanguageSection, QStringLiteral("Default"),
                                                    QStringLiteral("0"), m_strLanguageIni));
}

int CLanguageCatalogue::WriteResourceFile(const QString& strPath, int nNumber,
                                          const QString& strType) const {
    const QByteArray bytes =
        strType == QLatin1String("LAN") ? BuiltInCatalogue(m_program, nNumber) : QByteArray();
    QFile file(strPath);
    // Every start writes the catalogues again: one that holds the bytes already (as it does from
    // the second start on) is only read, which costs less than truncating and writing it.
    if (!bytes.isEmpty() && file.open(QIODevice::ReadOnly) && file.size() == bytes.size() &&
        file.readAll() == bytes)
        return 1;
    // The comparison may have left the file open for reading, and an open QFile cannot be opened
    // again.
    file.close();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    if (bytes.isEmpty() || file.write(bytes) != bytes.size())
        return 0;
    // QFile buffers writes, so a full disk may show only when the buffer is flushed.
    return file.flush() ? 1 : 0;
}

// The number leads to a folder through the language settings: with "Path[1]=eng", index 1 gives
// "Language/eng/" and the program's ini file under the program folder. Without an entry the folder
// is "chs".
QString CLanguageCatalogue::GetLanguageFile(int nIndex) const {
    const QString strKey = QStringLiteral("Path[%1]").arg(nIndex);
    return CataloguePath(
        ReadCatalogueString(kLanguageSection, strKey, QStringLiteral("chs"), m_strLanguageIni));
}

QString CLanguageCatalogue::ReadIniString(const QString& strSection, const QString& strKey,
                                          const QString& strDefault, const QString& strFile) const {
    if (m_program == CatalogueProgram::Lexmora)
        return ReadCatalogueString(strSection, strKey, strDefault, strFile);

    const QString strValue = ReadCatalogueString(strSection, strKey, kMissing, strFile);
    if (strValue != kMissing)
        return strValue;
    // The key is missing on disk: take it from the built-in catalogue and put it back.
    const QString strBuiltIn = m_strTempFolder + QStringLiteral("Brevlet.lns");
    // For language 2 this unpacks resource 130 + 2 = 132.
    WriteResourceFile(strBuiltIn, FirstResourceNumber() + m_nLanguage, QStringLiteral("LAN"));
    // Read past the batch's copies, since this temporary file changes with the language. A key
    // that is missing here as well yields strDefault, which is then stored in the catalogue and
    // found there next time.
    const QString strFound = ReadProfileString(strSection, strKey, strDefault, strBuiltIn);
    WriteProfileString(strSection, strKey, strFound, strFile);
    t_batch.files.remove(strFile); // changed on disk
    return strFound;
}

QString CLanguageCatalogue::GetLanguageText(const QString& strSection, const QString& strKey,
                                            const QString& strDefault) const {
    return ReadIniString(strSection, strKey, strDefault, GetLanguageFile(m_nLanguage));
}

QList<LanguageMenuEntry> CLanguageCatalogue::LanguageMenuEntries() const {
    QList<LanguageMenuEntry> entries;
    const CIniFile languages = CIniFile::Load(m_strLanguageIni);
    const int nCount = ParseLeadingInt(
        languages.ReadString(kLanguageSection, QStringLiteral("LangMax"), QStringLiteral("0")));
    // A count of zero, a negative one or one that is no number gives an empty menu. Entry i gets
    // the id kFirstLanguageId + i, which OnLanguageCommand turns back into i.
    for (int i = 0; i < nCount; ++i) {
        const QString strCaption = languages.ReadString(
            kLanguageSection, QStringLiteral("Lang[%1]").arg(i), QStringLiteral("Default"));
        entries.append({strCaption, kFirstLanguageId + static_cast<unsigned>(i)});
    }
    return entries;
}

bool CLanguageCatalogue::OnLanguageCommand(unsigned nId) {
    // An id outside the language range is left for other handlers, and false tells the caller so.
    if (nId < kFirstLanguageId || nId > kLastLanguageId)
        return false;
    m_nLanguage = static_cast<int>(nId - kFirstLanguageId);
    t_batch.files.clear(); // the choice changes on disk
    WriteProfileString(kLanguageSection, QStringLiteral("Default"), QString::number(m_nLanguage),
                       m_strLanguageIni);
    return true;
}

// Only the pointer is kept, so the catalogue must outlive its use here or be replaced with null
// first.
void SetCurrentCatalogue(CLanguageCatalogue* pCatalogue) {
    g_pCurrent = pCatalogue;
}

CLanguageCatalogue* CurrentCatalogue() {
    return g_pCurrent;
}

QString GetLanguageText(const QString& strSection, const QString& strKey,
                        const QString& strDefault) {
    if (!g_pCurrent) // read as from a missing catalogue, so the default is trimmed the same way
        return ReadProfileString(strSection, strKey, strDefault, QString());
    return g_pCurrent->GetLanguageText(strSection, strKey, strDefault);
}
