#include "authoring/project/Project.h"

#include "authoring/project/Mp3StreamInfo.h"
#include "authoring/project/ProjectFolder.h"
#include "authoring/project/SoundKeeping.h"
#include "authoring/project/TextHelpers.h"
#include "platform/Corvex.h"
#include "shared/IniFile.h"
#include "shared/LanguageCatalogue.h"
#include "shared/LexmoraText.h"
#include "shared/TextFormat.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <numeric>

#include <fcntl.h>
#include <unistd.h>

namespace {

const QString kSection = QStringLiteral("CONFIG");
const QString kBookName = QStringLiteral("BOOKNAME");
const QString kBookGuid = QStringLiteral("BOOKGUID");
const QString kBookOid = QStringLiteral("BOOKOID");
// Project values are read with a buffer of 100 characters.
constexpr int kProjectBuffer = 100;
// How long a reload reads sounds between two turns of the window's messages: less than a frame.
constexpr qint64 kPumpMilliseconds = 10;

} // namespace

Result CProject::Open(const QString& strPath, bool bTidy) {
    const QString strFileName = strPath.mid(strPath.lastIndexOf(u'/') + 1);
    const qsizetype nDot = strFileName.lastIndexOf(u'.');
    const QString strName = nDot < 0 ? QString() : strFileName.left(nDot);
    // One read gives all values, so they come from one state of the file however it changes.
    const CIniFile file = Corvex::CheckFileExist(strPath) ? CIniFile::Load(strPath) : CIniFile();
    if (!file.bExists) {
        return Result::Fail(
            file.strError.isEmpty()
                ? QCoreApplication::translate("CProject", "%1: no such project file").arg(strPath)
                : file.strError);
    }

    m_strProjectName = strName;
    m_strProjectFile = strPath;
    m_strProjectFolder = strPath.left(strPath.lastIndexOf(u'/') + 1);
    // A missing GUID gets a fresh one, written only by the next save.
    const QString strGuid = MakeGuidText();
    m_strBookName = file.ReadString(kSection, kBookName, strName, kProjectBuffer);
    m_strBookGuid = file.ReadString(kSection, kBookGuid, strGuid, kProjectBuffer);
    m_strCoverOid = file.ReadString(kSection, kBookOid, QString(), kProjectBuffer);
    m_leftovers = bTidy ? ProjectFolder::RemoveLeftovers(m_strProjectFolder) : QStringList();
    return Result::Ok();
}

namespace {

// Sets values of the project file's section with one read and one replace of the file: the other
// lines stay, and a failure leaves the file as it was. A file that is there but cannot be read is
// never replaced.
Result WriteProjectValues(const QString& strFile,
                          std::initializer_list<std::pair<QString, QString>> values) {
    CIniFile file = CIniFile::Load(strFile);
    if (!file.bExists && !file.strError.isEmpty())
        return Result::Fail(file.strError);
    for (const auto& [strKey, strValue] : values)
        file.SetValue(kSection, strKey, strValue);
    return file.Save(strFile);
}

} // namespace

Result CProject::CreateNew(const QString& strLocation, const QString& strName) {
    m_strProjectName = strName;
    m_strBookName = strName;
    m_strProjectFolder = strLocation + strName + u'/';
    m_strProjectFile = m_strProjectFolder + strName + QStringLiteral(".lmp");
    m_strBookGuid = MakeGuidText();
    return WriteProjectValues(m_strProjectFile,
                              {{kBookName, m_strBookName}, {kBookGuid, m_strBookGuid}});
}

Result CProject::Save() const {
    return WriteProjectValues(
        m_strProjectFile,
        {{kBookName, m_strBookName}, {kBookGuid, m_strBookGuid}, {kBookOid, m_strCoverOid}});
}

QStringList CProject::ChannelCaptions() {
    return {LexmoraText("Button[39]", "Stereo"), LexmoraText("Button[40]", "Joint"),
            LexmoraText("Button[41]", "Dual"), LexmoraText("Button[42]", "Mono")};
}

QString CProject::CoverFile() const {
    return ProjectFolder::CoverFile(m_strProjectFolder);
}

QString CProject::GroupFolder(SoundGroup group) const {
    return group == SoundGroup::A ? m_strProjectFolder
                                  : ProjectFolder::GroupBFolder(m_strProjectFolder);
}

namespace {

// A folder held open while its files are read by name.
class CFolderFd {
public:
    explicit CFolderFd(const QString& strFolder)
        : m_nFd(strFolder.isEmpty() ? -1
                                    : ::open(QFile::encodeName(strFolder).constData(),
                                             O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    ~CFolderFd() {
        if (m_nFd >= 0)
            ::close(m_nFd);
    }
    CFolderFd(const CFolderFd&) = delete;
    CFolderFd& operator=(const CFolderFd&) = delete;
    bool IsOpen() const { return m_nFd >= 0; }
    int Fd() const { return m_nFd; }

private:
    int m_nFd;
};

// Puts the rows in the list's order. A row is a dozen texts: its position is sorted, and each row
// is then moved along the cycles of that order, without a second list of rows.
void SortRows(std::vector<SoundRow>& rows) {
    std::vector<std::size_t> order(rows.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&rows](std::size_t a, std::size_t b) {
        return CSoundListModel::LessThan(rows[a], rows[b]);
    });
    // rows[i] takes what was at order[i].
    for (std::size_t nStart = 0; nStart < order.size(); ++nStart) {
        if (order[nStart] == nStart)
            continue;
        SoundRow held = std::move(rows[nStart]);
        std::size_t nAt = nStart;
        for (;;) {
            const std::size_t nFrom = order[nAt];
            order[nAt] = nAt;
            if (nFrom == nStart) {
                rows[nAt] = std::move(held);
                break;
            }
            rows[nAt] = std::move(rows[nFrom]);
            nAt = nFrom;
        }
    }
}

} // namespace

ReloadTotals CProject::Reload(IProjectView& view, bool bStreamInfo, bool bSizes) {
    ReloadTotals totals;
    const QStringList captions = ChannelCaptions();
    view.SetStatusText(LexmoraText("Text[50]", "Loading project..."));
    view.PumpMessages();
    view.SetListEnabled(false);
    m_lstSounds.Clear();
    const SoundGroup shownGroup = GroupFromIndex(m_nSoundGroup);

    std::vector<SoundRow> rows;
    QHash<QString, std::size_t> rowOfOid; // the first row of each column-0 text

    // The sizes of the sounds whose stream information is read come with that read: the folders
    // are listed without looking at each file, and only the others are looked at afterwards.
    QString strFolderB;
    const QList<FolderEntry> entriesA =
        ProjectFolder::ListProjectFolder(m_strProjectFolder, !bStreamInfo && bSizes, &strFolderB);
    const QList<FolderEntry> entriesB =
        ProjectFolder::ListSoundFiles(strFolderB, !bStreamInfo && bSizes);
    std::vector<std::uint64_t> unknownSizeOf; // per row, a group's file whose size is still due
    rows.reserve(static_cast<std::size_t>(entriesA.size() + entriesB.size()));
    auto addSize = [&](const FolderEntry& entry) {
        if (!entry.bSizeUnknown)
            totals.nTotalSize += entry.nSize;
    };

    for (const FolderEntry& entry : entriesA) {
        const QString strTitle = entry.strTitle.toLower().toUpper();
        if (strTitle == QLatin1String("TITLE")) {
            totals.bHasCover = true;
            continue;
        }
        SoundRow row;
        row.strColumns[SoundRow::kOid] = strTitle;
        row.strColumns[SoundRow::kGroupA] = kGroupMark;
        row.strFileA = entry.strPath;
        if (shownGroup == SoundGroup::A)
            row.strColumns[SoundRow::kPath] = entry.strPath;
        addSize(entry);
        rows.push_back(std::move(row));
    }
    // Group B joins the first row of an equal text.
    for (std::size_t i = rows.size(); i-- > 0;)
        rowOfOid.insert(rows[i].Oid(), i);

    for (const FolderEntry& entry : entriesB) {
        const QString strTitle = entry.strTitle.toLower();
        auto it = rowOfOid.constFind(strTitle);
        std::size_t nRow = 0;
        if (it == rowOfOid.constEnd()) {
            SoundRow row;
            row.strColumns[SoundRow::kOid] = strTitle;
            nRow = rows.size();
            rowOfOid.insert(strTitle, nRow);
            rows.push_back(std::move(row));
        } else {
            nRow = *it;
        }
        SoundRow& row = rows[nRow];
        addSize(entry);
        row.strColumns[SoundRow::kGroupB] = kGroupMark;
        row.strFileB = entry.strPath;
        if (shownGroup == SoundGroup::B)
            row.strColumns[SoundRow::kPath] = entry.strPath;
    }

    SortRows(rows);
    // The shown group's sounds are opened by their names in its folder, opened once.
    const QString& strShownFolder = shownGroup == SoundGroup::A ? m_strProjectFolder : strFolderB;
    const CFolderFd shownFolder(bStreamInfo ? strShownFolder : QString());
    QElapsedTimer pumped;
    std::uint64_t nTotalMilliseconds = 0;
    for (SoundRow& row : rows) {
        if (bStreamInfo) {
            // Listed without sizes: the read gives the size of the file it opens, and every other
            // file is looked at on its own (one that vanished since the listing counts nothing).
            const QString& strShown = row.Path();
            std::optional<std::uint64_t> shownSize;
            std::int64_t nMilliseconds = 0;
            if (shownFolder.IsOpen() && strShown.startsWith(strShownFolder))
                ReadMp3StreamInfoAt(
                    captions, row, shownFolder.Fd(),
                    QFile::encodeName(QStringView(strShown).mid(strShownFolder.size()).toString())
                        .constData(),
                    &shownSize, &nMilliseconds);
            else if (!strShown.isEmpty())
                ReadMp3StreamInfo(captions, row, strShown, &shownSize, &nMilliseconds);
            nTotalMilliseconds += static_cast<std::uint64_t>(nMilliseconds);
            const QString* pShownFile = shownGroup == SoundGroup::A ? &row.strFileA : &row.strFileB;
            for (const QString* pFile : {&row.strFileA, &row.strFileB}) {
                if (pFile->isEmpty())
                    continue;
                if (pFile == pShownFile && shownSize)
                    totals.nTotalSize += *shownSize;
                else
                    totals.nTotalSize += ProjectFolder::FileSize(*pFile);
            }
        }
        // The window keeps painting and refusing clicks while the sounds are read; it needs a
        // turn of its messages at the first row and then every few milliseconds, not at every
        // one of ten thousand rows, whose turns would cost as much as reading the sounds.
        if (!pumped.isValid() || pumped.hasExpired(kPumpMilliseconds)) {
            view.PumpMessages();
            pumped.start();
        }
    }
    totals.nRows = static_cast<int>(rows.size());
    // The lengths are summed as they are and the sum rounded once: rounding each sound first
    // made five sounds of 4.6 s in all one second long.
    totals.nTotalSeconds = (nTotalMilliseconds + 500) / 1000;
    m_lstSounds.SetRows(std::move(rows));

    view.SetCoverState(totals.bHasCover ? LexmoraText("Button[30]", "Set")
                                        : LexmoraText("Button[31]", "Unset"),
                       totals.bHasCover);
    view.SetListEnabled(true);
    totals.strStatus = FormatText(
        LexmoraText("Text[2]",
                    "Current project have %d sounds, total size is %s, total time is %s"),
        {totals.nRows, FormatSizeText(totals.nTotalSize), FormatTimeText(totals.nTotalSeconds)});
    view.SetStatusText(totals.strStatus);
    m_bSaved = true;
    return totals;
}

QList<SoundDeletion> CProject::DeleteSounds(const QList<int>& rows) {
    const int nMark =
        GroupFromIndex(m_nSoundGroup) == SoundGroup::A ? SoundRow::kGroupA : SoundRow::kGroupB;
    std::vector<SoundRow> list = m_lstSounds.Rows();
    QList<SoundDeletion> results;
    QList<int> removed;
    for (int nRow : rows) {
        SoundRow& row = list[static_cast<std::size_t>(nRow)];
        const QString strPath = row.Path();
        if (strPath.isEmpty())
            continue;
        // Kept in the trash while the deletion is undoable.
        const bool bDeleted = static_cast<bool>(SoundKeeping::DeleteSound(strPath));
        if (bDeleted) {
            row.strColumns[static_cast<std::size_t>(nMark)].clear();
            (nMark == SoundRow::kGroupA ? row.strFileA : row.strFileB).clear();
            if (!row.HasA() && !row.HasB())
                removed.append(nRow);
        }
        results.append({strPath, bDeleted});
    }
    for (qsizetype i = removed.size(); i-- > 0;)
        list.erase(list.begin() + removed[i]);
    m_lstSounds.SetRows(std::move(list));
    return results;
}

PackageSource PackageSourceOf(const CProject& project, BookKind kind) {
    PackageSource source;
    source.strProjectFolder = project.m_strProjectFolder;
    source.strProjectFile = project.m_strProjectFile;
    source.strBookName = project.m_strBookName;
    source.strBookGuid = project.m_strBookGuid;
    source.strCoverOid = project.m_strCoverOid;
    source.strCoverFile = project.CoverFile();
    source.kind = kind;
    for (const SoundRow& row : project.m_lstSounds.Rows())
        source.rows.push_back({row.Oid(), row.HasA(), row.HasB(), row.strFileA, row.strFileB});
    return source;
}
