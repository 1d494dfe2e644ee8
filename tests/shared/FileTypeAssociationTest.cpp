/*
 * Checks how a file extension is tied to a program on a freedesktop desktop: RegisterFileType
 * writes a MIME package, a desktop entry and a default application, and CClassRoot reads and
 * deletes them under key paths such as lmpfile/shell/open/command. The first tests take the text
 * helpers alone. The others share a fixture that keeps the written files in a temporary folder, so
 * each test starts empty. Calls go mostly through Register, results are read back from the files
 * or by key path, and one test replaces the desktop's database tools with recording scripts.
 */
#include "shared/FileTypeAssociation.h"
#include "shared/IniFile.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <tuple>
#include <vector>

namespace {

// Stand-ins for the desktop's database tools, first on PATH while the object lives: each run is
// noted ("tool folder") and leaves the cache file the real tool would leave.
class CRecordedTools {
public:
    // Writes one shell script per tool. The one for update-mime-database appends its name and
    // first argument to the log and then makes an empty mime.cache in the folder that argument
    // names, so a cache is found there afterwards. The log path stands in single quotes, which
    // keeps blanks in it whole.
    explicit CRecordedTools(const QString& strFolder)
        : m_strLog(strFolder + QStringLiteral("/runs")), m_oldPath(qgetenv("PATH")) {
        const struct {
            const char* pTool;
            const char* pCache;
        } tools[] = {{"update-mime-database", "mime.cache"},
                     {"update-desktop-database", "mimeinfo.cache"}};
        for (const auto& t : tools) {
            const QString strScript = strFolder + u'/' + QString::fromLatin1(t.pTool);
            WriteFile(strScript, "#!/bin/sh\necho \"" + QByteArray(t.pTool) + " $1\" >> '" +
                                     QFile::encodeName(m_strLog) + "'\n: > \"$1/" + t.pCache +
                                     "\"\n");
            // Without the owner's execute right the search along PATH would pass the script over
            // and could find a real tool.
            QFile::setPermissions(strScript,
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // The old PATH stays behind the new folder, so other programs are still found. The change
        // holds for the whole process, including programs it starts.
        qputenv("PATH", QFile::encodeName(strFolder) + ':' + m_oldPath);
    }
    // Runs also when a failed ASSERT returns from the test early, so later tests in the process
    // see the old PATH.
    ~CRecordedTools() { qputenv("PATH", m_oldPath); }

    // The runs since the last call.
    std::vector<std::string> TakeRuns() {
        std::vector<std::string> runs;
        for (const QByteArray& line : ReadFile(m_strLog).split('\n')) {
            if (!line.isEmpty())
                runs.push_back(line.toStdString());
        }
        // Deleting the log is what starts the next count at zero; the scripts append and make the
        // file anew.
        QFile::remove(m_strLog);
        return runs;
    }

private:
    QString m_strLog;
    QByteArray m_oldPath;
};

// Inode and modification time of each file: a write, in place or beside and renamed, changes one.
std::vector<std::tuple<ino_t, time_t, long>> Stamps(const QStringList& files) {
    std::vector<std::tuple<ino_t, time_t, long>> stamps;
    for (const QString& strFile : files) {
        struct stat st {};
        // A missing file fails the test but still adds an entry, so the results keep the order and
        // indexes of files.
        EXPECT_EQ(::stat(QFile::encodeName(strFile).constData(), &st), 0) << strFile.toStdString();
        stamps.emplace_back(st.st_ino, st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
    }
    return stamps;
}

// googletest makes a new fixture object for each test, so m_dir and all that was registered in it
// last for one test only.
class FileTypeAssociationTest : public ::testing::Test {
protected:
    DesktopFolders Folders() const {
        return {m_dir.filePath(QStringLiteral("data")), m_dir.filePath(QStringLiteral("config"))};
    }
    CClassRoot Root() const { return CClassRoot(Folders()); }

    // Fills in the icon and command from the program path: /opt/other gives the icon
    // /opt/other.png and the command "/opt/other" %f. strProgId is a reference because
    // RegisterFileType may replace it with the type already registered. The tests take 1 as
    // success and 0 as failure.
    int Register(const QString& strExt, QString& strProgId, const QString& strProgram,
                 bool bOverwrite = true) {
        return RegisterFileType(strExt, strProgId, strProgram + QStringLiteral(".png"),
                                MakeOpenCommand(strProgram), bOverwrite, Folders());
    }

    // A missing entry comes back empty, as the empty default is passed on; a registered one is a
    // list ending in a semicolon.
    QString DefaultApp(const QString& strType) const {
        return ReadProfileString(QStringLiteral("Default Applications"), strType, {},
                                 Root().MimeAppsFile());
    }

    QTemporaryDir m_dir;
};

} // namespace

// The text is changed in place: "Dcb" gains a dot and becomes ".dcb". Empty text gives false and
// stays empty.
TEST(FileTypeHelpers, NormalizeExtension) {
    const struct {
        const char* pIn;
        const char* pOut;
        bool bOk;
    } cases[] = {{".lmp", ".lmp", true},
                 {".LMP", ".lmp", true},
                 {"lmp", ".lmp", true},
                 {"Dcb", ".dcb", true},
                 {"", "", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pIn);
        QString strExt = QString::fromLatin1(c.pIn);
        EXPECT_EQ(NormalizeExtension(strExt), c.bOk);
        EXPECT_EQ(strExt, QString::fromLatin1(c.pOut));
    }
}

// Trailing slashes do not count, and the last remaining one divides: "lmpfile/DefaultIcon//" gives
// "lmpfile" and "DefaultIcon". Without a slash the whole text is the name and the parent is empty.
TEST(FileTypeHelpers, SplitKeyPath) {
    const struct {
        const char* pPath;
        const char* pParent;
        const char* pName;
    } cases[] = {{"lmpfile/shell/open/command", "lmpfile/shell/open", "command"},
                 {"lmpfile/DefaultIcon//", "lmpfile", "DefaultIcon"},
                 {".lmp", "", ".lmp"},
                 {"", "", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pPath);
        const auto [strParent, strName] = SplitKeyPath(QString::fromLatin1(c.pPath));
        EXPECT_EQ(strParent, QString::fromLatin1(c.pParent));
        EXPECT_EQ(strName, QString::fromLatin1(c.pName));
    }
}

// In the Exec line of a desktop entry, a quote, dollar, backtick or backslash inside the quotes
// needs a backslash before it, and a percent sign is doubled so that it is not read as a field
// code: /x/100% becomes /x/100%%. The real field code %f, the file to open, stays outside the
// quotes.
TEST(FileTypeHelpers, OpenCommandQuotesTheProgramPath) {
    const struct {
        const char* pPath;
        const char* pCommand;
    } cases[] = {
        {"/opt/lexmora/lexmora", R"("/opt/lexmora/lexmora" %f)"},
        {"/home/a b/lexmora", R"("/home/a b/lexmora" %f)"},
        {"/x/\"$HOME`id`\\/p", R"("/x/\"\$HOME\`id\`\\/p" %f)"},
        {"/x/100%/lexmora", R"("/x/100%%/lexmora" %f)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pPath);
        EXPECT_EQ(MakeOpenCommand(QString::fromUtf8(c.pPath)), QString::fromUtf8(c.pCommand));
    }
}

TEST_F(FileTypeAssociationTest, RegistersExtensionTypeIconAndCommand) {
    QString strProgId = QStringLiteral("lmpfile");
    // Registered in capitals but read back as .lmp below, which shows that the extension is
    // normalized first.
    ASSERT_EQ(Register(QStringLiteral(".LMP"), strProgId, QStringLiteral("/opt/a b/lexmora")), 1);
    EXPECT_EQ(strProgId, QStringLiteral("lmpfile"));

    const CClassRoot root = Root();
    const QByteArray package = ReadFile(root.PackageFile(QStringLiteral(".lmp")));
    // The type name is application/x- followed by strProgId, here lmpfile.
    EXPECT_TRUE(package.contains("<mime-type type=\"application/x-lmpfile\">"));
    EXPECT_TRUE(package.contains("<glob pattern=\"*.lmp\"/>"));

    const QString strDesktop = root.DesktopFile(QStringLiteral("lmpfile"));
    const CIniFile desktop = CIniFile::Load(strDesktop);
    EXPECT_EQ(desktop.Value(QStringLiteral("Desktop Entry"), QStringLiteral("Exec")),
              QStringLiteral(R"("/opt/a b/lexmora" %f)"));
    EXPECT_EQ(desktop.Value(QStringLiteral("Desktop Entry"), QStringLiteral("Icon")),
              QStringLiteral("/opt/a b/lexmora.png"));
    EXPECT_EQ(desktop.Value(QStringLiteral("Desktop Entry"), QStringLiteral("MimeType")),
              QStringLiteral("application/x-lmpfile;"));
    EXPECT_EQ(DefaultApp(QStringLiteral("application/x-lmpfile")),
              QStringLiteral("quorvi-lmpfile.desktop;"));

    // The same data read by key path: the extension leads to strProgId, and the path below that to
    // the Exec line of the desktop entry.
    EXPECT_EQ(root.ReadClassKeyDefault(QStringLiteral(".lmp")), QStringLiteral("lmpfile"));
    EXPECT_EQ(root.ReadClassKeyDefault(QStringLiteral("lmpfile/shell/open/command")),
              QStringLiteral(R"("/opt/a b/lexmora" %f)"));

    // With the desktop's tool there, the type is known to every program of the session.
    if (!QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty()) {
        // A globs2 line starts with a weight, so only the type and pattern after it are compared.
        EXPECT_TRUE(ReadFile(Folders().strDataHome + QStringLiteral("/mime/globs2"))
                        .contains("application/x-lmpfile:*.lmp"));
    }
}

TEST_F(FileTypeAssociationTest, TheProgramStartedLastOwnsTheCommand) {
    QString strProgId = QStringLiteral("lmpfile");
    ASSERT_EQ(Register(QStringLiteral("lmp"), strProgId, QStringLiteral("/first/lexmora")), 1);
    // Something else the user keeps in the entry survives a new registration.
    const QString strDesktop = Root().DesktopFile(QStringLiteral("lmpfile"));
    ASSERT_TRUE(WriteProfileString(QStringLiteral("Desktop Entry"), QStringLiteral("X-Kept"),
                                   QStringLiteral("yes"), strDesktop));
    // Must change the Exec key within the existing entry; writing the whole file anew would lose
    // X-Kept.
    ASSERT_EQ(Register(QStringLiteral("lmp"), strProgId, QStringLiteral("/second/lexmora")), 1);
    EXPECT_EQ(Root().ReadClassKeyDefault(QStringLiteral("lmpfile/shell/open/command")),
              QStringLiteral(R"("/second/lexmora" %f)"));
    EXPECT_EQ(ReadProfileString(QStringLiteral("Desktop Entry"), QStringLiteral("X-Kept"), {},
                                strDesktop),
              QStringLiteral("yes"));
}

TEST_F(FileTypeAssociationTest, OverwritingDropsTheDesktopsRememberedChoices) {
    QString strProgId = QStringLiteral("lmpfile");
    ASSERT_EQ(Register(QStringLiteral(".lmp"), strProgId, QStringLiteral("/opt/lexmora")), 1);
    const QString strApps = Root().MimeAppsFile();
    const QString strType = QStringLiteral("application/x-lmpfile");
    ASSERT_TRUE(WriteProfileString(QStringLiteral("Added Associations"), strType,
                                   QStringLiteral("other.desktop;"), strApps));
    ASSERT_TRUE(WriteProfileString(QStringLiteral("Default Applications"), strType,
                                   QStringLiteral("other.desktop;"), strApps));
    ASSERT_TRUE(WriteProfileString(QStringLiteral("Added Associations"),
                                   QStringLiteral("text/plain"), QStringLiteral("editor.desktop;"),
                                   strApps));
    // The two sections that name this type: Default Applications and Added Associations.
    EXPECT_EQ(Root().SubKeys(QStringLiteral(".lmp")).size(), 2);

    ASSERT_EQ(Register(QStringLiteral(".lmp"), strProgId, QStringLiteral("/opt/lexmora")), 1);
    EXPECT_TRUE(Root().SubKeys(QStringLiteral(".lmp")) ==
                QStringList{QStringLiteral("Default Applications")});
    EXPECT_EQ(DefaultApp(strType), QStringLiteral("quorvi-lmpfile.desktop;"));
    // "gone" is the fallback for a missing key, so getting it back shows that the entry was
    // removed.
    EXPECT_EQ(ReadProfileString(QStringLiteral("Added Associations"), strType,
                                QStringLiteral("gone"), strApps),
              QStringLiteral("gone"));
    EXPECT_EQ(ReadProfileString(QStringLiteral("Added Associations"), QStringLiteral("text/plain"),
                                {}, strApps),
              QStringLiteral("editor.desktop;"))
        << "choices for other types stay";
}

TEST_F(FileTypeAssociationTest, WithoutOverwriteAnExistingAssociationStays) {
    QString strOther = QStringLiteral("otherfile");
    ASSERT_EQ(Register(QStringLiteral(".lmp"), strOther, QStringLiteral("/opt/other")), 1);
    const QByteArray package = ReadFile(Root().PackageFile(QStringLiteral(".lmp")));

    QString strProgId = QStringLiteral("lmpfile");
    // Returns 1 although nothing is written, because finding an association counts as success
    // here; strProgId changes from lmpfile to otherfile.
    EXPECT_EQ(Register(QStringLiteral(".lmp"), strProgId, QStringLiteral("/opt/lexmora"), false),
              1);
    EXPECT_EQ(strProgId, QStringLiteral("otherfile")) << "the type found is handed back";
    EXPECT_EQ(ReadFile(Root().PackageFile(QStringLiteral(".lmp"))), package);
    EXPECT_FALSE(QFile::exists(Root().DesktopFile(QStringLiteral("lmpfile"))));
    EXPECT_EQ(Root().ReadClassKeyDefault(QStringLiteral("otherfile/shell/open/command")),
              QStringLiteral(R"("/opt/other" %f)"));

    // An extension entry without a type gets ours, and nothing else is written.
    WriteFile(Root().PackageFile(QStringLiteral(".dcb")), "<mime-info/>\n");
    QString strDcb = QStringLiteral("dcbfile");
    // A package exists but names no type, so there is nothing to keep and strDcb is entered; the
    // missing desktop entry is left missing.
    EXPECT_EQ(Register(QStringLiteral(".dcb"), strDcb, QStringLiteral("/opt/brevlet"), false), 1);
    EXPECT_EQ(strDcb, QStringLiteral("dcbfile"));
    EXPECT_EQ(Root().ReadClassKeyDefault(QStringLiteral(".dcb")), QStringLiteral("dcbfile"));
    EXPECT_FALSE(QFile::exists(Root().DesktopFile(QStringLiteral("dcbfile"))));
}

TEST_F(FileTypeAssociationTest, APartialAssociationIsRepairedByTheNextCall) {
    QString strProgId = QStringLiteral("lmpfile");
    // The extension was written, then the run stopped before the open command.
    const CClassRoot root = Root();
    CClassRoot writer = Root();
    ASSERT_TRUE(writer.CreateClassKeyPath(QStringLiteral(".lmp")));
    ASSERT_TRUE(writer.WriteClassKeyDefault(QStringLiteral(".lmp"), strProgId));
    ASSERT_FALSE(QFile::exists(root.DesktopFile(strProgId)));

    ASSERT_EQ(Register(QStringLiteral(".lmp"), strProgId, QStringLiteral("/opt/lexmora")), 1);
    EXPECT_EQ(root.ReadClassKeyDefault(QStringLiteral("lmpfile/shell/open/command")),
              QStringLiteral(R"("/opt/lexmora" %f)"));
    EXPECT_EQ(root.ReadClassKeyDefault(QStringLiteral("lmpfile/DefaultIcon")),
              QStringLiteral("/opt/lexmora.png"));
}

TEST_F(FileTypeAssociationTest, OnlyAChangeIsWrittenAndRefreshed) {
    // Has to exist before the first registration, which would otherwise look for the desktop's
    // real tools.
    CRecordedTools tools(m_dir.filePath(QStringLiteral("tools")));
    const QString strData = Folders().strDataHome;
    const std::string strMimeRun = "update-mime-database " + strData.toStdString() + "/mime";
    const std::string strDesktopRun =
        "update-desktop-database " + strData.toStdString() + "/applications";
    QString strProgId = QStringLiteral("lmpfile");
    ASSERT_EQ(Register(QStringLiteral(".lmp"), strProgId, QStringLiteral("/opt/lexmora")), 1);
    EXPECT_EQ(tools.TakeRuns(), (std::vector{strMimeRun, strDesktopRun}));
    const CClassRoot root = Root();
    // The indexes used below: 0 package, 1 desktop entry, 2 default applications.
    const QStringList files = {root.PackageFile(QStringLiteral(".lmp")),
                               root.DesktopFile(strProgId), root.MimeAppsFile()};
    const auto written = Stamps(files);

    // Every start registers the same again.
    ASSERT_EQ(Register(QStringLiteral(".lmp"), strProgId, QStringLiteral("/opt/lexmora")), 1);
    EXPECT_EQ(Stamps(files), written);
    EXPECT_TRUE(tools.TakeRuns().empty());

    // A lost mime cache is made again although nothing changed.
    ASSERT_TRUE(QFile::remove(strData + QStringLiteral("/mime/mime.cache")));
    ASSERT_EQ(Register(QStringLiteral(".lmp"), strProgId, QStringLiteral("/opt/lexmora")), 1);
    EXPECT_EQ(Stamps(files), written);
    // A refresh depends on two things, a changed file or a missing cache; here only the mime cache
    // is missing, so the desktop tool stays idle.
    EXPECT_EQ(tools.TakeRuns(), std::vector{strMimeRun});

    // The program moved: only its desktop entry changes.
    ASSERT_EQ(Register(QStringLiteral(".lmp"), strProgId, QStringLiteral("/opt/moved/lexmora")), 1);
    EXPECT_EQ(root.ReadClassKeyDefault(QStringLiteral("lmpfile/shell/open/command")),
              QStringLiteral(R"("/opt/moved/lexmora" %f)"));
    const auto moved = Stamps(files);
    EXPECT_EQ(moved[0], written[0]);
    EXPECT_NE(moved[1], written[1]);
    EXPECT_EQ(moved[2], written[2]);
    EXPECT_EQ(tools.TakeRuns(), std::vector{strDesktopRun});
}

TEST_F(FileTypeAssociationTest, BadInputAndUnwritableFoldersFail) {
    QString strProgId = QStringLiteral("lmpfile");
    QString strEmpty;
    EXPECT_EQ(Register(QString(), strProgId, QStringLiteral("/opt/lexmora")), 0);
    EXPECT_EQ(Register(QStringLiteral(".lmp"), strEmpty, QStringLiteral("/opt/lexmora")), 0);
    // strProgId becomes part of a file name, so one with parent steps would lead out of the data
    // folder.
    QString strEvil = QStringLiteral("../../evil");
    EXPECT_EQ(Register(QStringLiteral(".lmp"), strEvil, QStringLiteral("/opt/lexmora")), 0);
    EXPECT_EQ(Register(QStringLiteral("../x"), strProgId, QStringLiteral("/opt/lexmora")), 0);
    EXPECT_TRUE(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty() ||
                !QFile::exists(m_dir.filePath(QStringLiteral("evil"))));

    // Folders that cannot be made (under a plain file), whoever runs the test.
    const DesktopFolders blocked{QStringLiteral("/dev/null/data"),
                                 QStringLiteral("/dev/null/config")};
    // Calls RegisterFileType directly, since Register uses the fixture's own folders.
    EXPECT_EQ(RegisterFileType(QStringLiteral(".lmp"), strProgId, QStringLiteral("i"),
                               QStringLiteral("c"), true, blocked),
              0);
}

TEST_F(FileTypeAssociationTest, DeletingKeys) {
    QString strProgId = QStringLiteral("lmpfile");
    ASSERT_EQ(Register(QStringLiteral(".lmp"), strProgId, QStringLiteral("/opt/lexmora")), 1);
    CClassRoot root = Root();
    EXPECT_TRUE(root.DeleteClassKeyTree(QStringLiteral("lmpfile/DefaultIcon")));
    EXPECT_EQ(root.ReadClassKeyDefault(QStringLiteral("lmpfile/DefaultIcon")), QString());
    // Deleting the extension takes its default application with it, while the lmpfile key stays,
    // as the last check shows.
    EXPECT_TRUE(root.DeleteClassKeyTree(QStringLiteral(".lmp")));
    EXPECT_FALSE(root.OpenKey(QStringLiteral(".lmp")));
    EXPECT_EQ(DefaultApp(QStringLiteral("application/x-lmpfile")), QString());
    EXPECT_FALSE(root.DeleteClassKeyTree(QStringLiteral(".lmp"))) << "nothing left to delete";
    EXPECT_TRUE(root.OpenKey(QStringLiteral("lmpfile")));
}
