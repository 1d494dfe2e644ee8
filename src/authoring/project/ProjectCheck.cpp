/*
 * Predicts, without building anything, what would stop Build or Install of a project or make its
 * book play wrongly, as a list of problems with a weight, a file and an OID. CheckProject runs one
 * CCheck, whose steps share the problem list and a running total of record bytes. The cover and
 * the rows feed that total, the size step turns it into a package size, and the pen step compares
 * this with the free space, so the steps must keep their order. Notes from the script and, on
 * request, from measured loudness follow. StopsWork, ProblemText and ProblemWeightName then judge
 * and word the result.
 */
#include "authoring/project/ProjectCheck.h"

#include "authoring/project/BookLoudness.h"
#include "authoring/project/Mp3StreamInfo.h"
#include "authoring/project/Project.h"
#include "authoring/project/ProjectFolder.h"
#include "authoring/project/ProjectScript.h"
#include "authoring/project/TextHelpers.h"
#include "package/PackageBuilder.h"
#include "package/PackageLayout.h"
#include "pen/BookFolder.h"
#include "pen/BookTemporary.h"
#include "pen/PenList.h"
#include "platform/Corvex.h"
#include "platform/LegacyEncoding.h"
#include "shared/IniFile.h"
#include "shared/TitleNumber.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <optional>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Takes the ASCII digits only, not those of other scripts, and refuses an empty text, so a caller
// needs no emptiness test of its own.
bool AllDigits(const QString& strText) {
    return !strText.isEmpty() && std::all_of(strText.begin(), strText.end(),
                                             [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The problems found so far and what the pass over the sounds learns for the later steps.
class CCheck {
public:
    // Both arguments are kept as references and must outlive the object. One object serves one
    // Run: the byte total and the problem list are not reset, so a second Run would count
    // everything twice.
    CCheck(const CProject& project, const ProjectCheckRequest& request)
        : m_project(project), m_request(request) {}

    QList<ProjectProblem> Run();

private:
    void Add(ProblemWeight weight, const QString& strFile, int nOid, const QString& strReason) {
        m_problems.append({weight, strFile, nOid, strReason});
    }
    // Expects the project folder to end with "/", so that what remains has no leading slash. A
    // path outside the folder comes back whole, and the folder itself gives an empty text, which
    // CheckPassedOver replaces with "./" for display.
    QString Relative(const QString& strPath) const {
        const QString& strFolder = m_project.m_strProjectFolder;
        return strPath.startsWith(strFolder) ? strPath.mid(strFolder.size()) : strPath;
    }
    // Checks one sound the book takes; its size joins the package's, or nothing when unreadable.
    void CheckSound(const QString& strPath, int nOid);
    void CheckProjectValues();
    void CheckCover();
    void CheckRows();
    void CheckPassedOver(const QString& strFolder, bool bGroupB);
    void CheckFolders();
    void CheckSize();
    void CheckPen();

    const CProject& m_project;
    const ProjectCheckRequest& m_request;
    QList<ProjectProblem> m_problems;
    std::int64_t m_nRecordBytes = 0; // the records of the sounds and of the cover, key bytes too
    bool m_bOidsFit = true;          // every OID can stand in the index
    bool m_bSizeKnown = true;        // every file's size was read
    // Set by CheckSize alone. While it is empty, CheckPen can still tell whether the title number
    // is taken but says nothing about space.
    std::optional<std::int64_t> m_nPackageBytes; // the package's size, when it can be told
};

// Each call adds at most one problem, and at most one file's bytes to the total. Callers must
// therefore pass just the files that go into the package, each once, or the size found by
// CheckSize would be off.
void CCheck::CheckSound(const QString& strPath, int nOid) {
    const Mp3FileCheck check = CheckMp3File(strPath);
    const QString strFile = Relative(strPath);
    switch (check.soundness) {
    case Mp3Soundness::NotPlain:
        // Without this file's size the total would come out too low, so the flag keeps CheckSize
        // from giving a figure at all.
        m_bSizeKnown = false;
        Add(ProblemWeight::StopsBuild, strFile, nOid,
            QCoreApplication::translate("ProjectCheck", "cannot be read (%1): Build stops at it")
                .arg(check.strReason));
        return;
    case Mp3Soundness::NoFrame:
        Add(ProblemWeight::Misbehaves, strFile, nOid,
            QCoreApplication::translate("ProjectCheck",
                                        "no MP3 frame found: the pen cannot play it"));
        break;
    case Mp3Soundness::Truncated:
        Add(ProblemWeight::Misbehaves, strFile, nOid,
            QCoreApplication::translate("ProjectCheck",
                                        "the last MP3 frame is cut off: the file is truncated"));
        break;
    case Mp3Soundness::Whole:
        break;
    }
    // Files with no frame or a cut-off end get here too: they merely misbehave, so Build still
    // puts their bytes in the book. The extra 1 is the record's key byte, so a file of 1000 bytes
    // adds 1001.
    m_nRecordBytes += 1 + static_cast<std::int64_t>(check.nSize);
}

// Checks what belongs to the project as a whole. The limits on the name and the GUID count bytes
// in the legacy encoding, not characters, so a text with few characters can still be too long.
void CCheck::CheckProjectValues() {
    const QString strProjectFile = Relative(m_project.m_strProjectFile);
    if (!BookNameFits(m_project.m_strBookName)) {
        // The project keeps the first characters of a long name; the user is told the length of
        // the name the file holds.
        const std::optional<QString> strWhole =
            CIniFile::Load(m_project.m_strProjectFile)
                .Value(QStringLiteral("CONFIG"), QStringLiteral("BOOKNAME"));
        // The file's name is used only when it continues the one in memory. If the two have
        // parted, for instance because the name was changed since loading, the length reported is
        // that of the name in memory.
        const QString& strName = strWhole && strWhole->startsWith(m_project.m_strBookName)
                                     ? *strWhole
                                     : m_project.m_strBookName;
        Add(ProblemWeight::StopsBuild, strProjectFile, -1,
            QCoreApplication::translate("ProjectCheck",
                                        "the book name takes %1 bytes; it may take at most %2")
                .arg(LegacyEncoding::Encode(strName).size())
                .arg(PackageLayout::kNameMaxSize));
    }
    const qsizetype nGuid = LegacyEncoding::Encode(m_project.m_strBookGuid).size();
    if (nGuid > PackageLayout::kGuidMaxSize)
        Add(ProblemWeight::StopsBuild, strProjectFile, -1,
            QCoreApplication::translate("ProjectCheck",
                                        "the book GUID takes %1 bytes; it may take at most %2")
                .arg(nGuid)
                .arg(PackageLayout::kGuidMaxSize));
    if (m_project.m_lstSounds.Rows().empty())
        Add(ProblemWeight::StopsBuild, QString(), -1,
            QCoreApplication::translate(
                "ProjectCheck", "the project has no sounds: Build has nothing to put in the book"));
}

// The cover's file and the cover's OID are checked independently, so a project can get a problem
// for each. The file goes first, because its bytes must join the total even when the OID is
// missing or wrong.
void CCheck::CheckCover() {
    const QString strCover = m_project.CoverFile();
    const QString strCoverOid = m_project.m_strCoverOid.trimmed();
    // exists() follows links and is false for one that leads nowhere. The second test lets such a
    // link count as a cover, so that CheckSound reports on it instead of the user being told there
    // is no cover sound.
    const bool bHasCover = QFileInfo::exists(strCover) || QFileInfo(strCover).isSymLink();
    if (!bHasCover) {
        Add(ProblemWeight::StopsBuild, QStringLiteral("title.mp3"), -1,
            strCoverOid.isEmpty()
                ? QCoreApplication::translate("ProjectCheck",
                                              "no cover sound: Build and Install need one")
                : QCoreApplication::translate(
                      "ProjectCheck",
                      "the cover OID %1 is set, but there is no cover sound: Build and Install "
                      "need one")
                      .arg(strCoverOid));
    } else {
        // The cover is passed without an OID because the OID's text has not been checked yet at
        // this point.
        CheckSound(strCover, -1);
    }
    // A cover without an OID is no problem, so nothing is added here.
    if (strCoverOid.isEmpty())
        return;
    const int nCoverOid = ParseLeadingInt(strCoverOid);
    // Both tests are needed: a text with other characters after its digits can still yield a
    // number in range, and a text of digits can lie outside the range.
    if (!AllDigits(strCoverOid) || !ProjectFolder::IsSoundOid(nCoverOid)) {
        Add(ProblemWeight::Misbehaves, Relative(m_project.m_strProjectFile), -1,
            QCoreApplication::translate(
                "ProjectCheck",
                "the cover OID \"%1\" is not a number from 1 to %2: the pen cannot play the cover "
                "from it")
                .arg(strCoverOid)
                .arg(ProjectFolder::kLastOid));
        return;
    }
    for (const SoundRow& row : m_project.m_lstSounds.Rows()) {
        // The numbers are compared, not the texts, so a cover OID "7" meets the row "00007". The
        // first such row is enough, and the loop ends there.
        if (ParseLeadingInt(row.Oid()) != nCoverOid)
            continue;
        Add(ProblemWeight::Misbehaves, Relative(row.HasA() ? row.strFileA : row.strFileB),
            nCoverOid,
            QCoreApplication::translate(
                "ProjectCheck",
                "the cover OID is this sound's OID too: the pen plays the cover for it"));
        break;
    }
}

// Goes through the rows once, checking each one's name, whether an earlier row has the same OID,
// and the files the chosen book kind takes from it. A row can get a problem from every one of
// these.
void CCheck::CheckRows() {
    const bool bTwo = IsTwoSoundKind(m_request.kind);
    // Holds pointers into the project's own rows, so the sound list must not change during the
    // loop.
    QHash<int, const SoundRow*> lastOfOid; // the row whose record the index keeps
    for (const SoundRow& row : m_project.m_lstSounds.Rows()) {
        const int nOid = ParseLeadingInt(row.Oid());
        // Problems about the row as a whole are shown under one file: the group A sound, or the
        // group B sound when there is no other.
        const QString strFirst = Relative(row.HasA() ? row.strFileA : row.strFileB);
        // At most one branch applies, and their order matters. An OID above the highest one must
        // be caught before the range test, which would report it as a mere misbehaviour. OID 0
        // passes the first two tests and ends in the last branch.
        if (!AllDigits(row.Oid())) {
            Add(ProblemWeight::Misbehaves, strFirst, nOid,
                QCoreApplication::translate(
                    "ProjectCheck",
                    "the name is not an OID of digits: the book files it under OID %1")
                    .arg(nOid));
        } else if (nOid > PackageLayout::kHighestOid) {
            // Keeps CheckSize from working out an index for an OID that cannot stand in it.
            m_bOidsFit = false;
            Add(ProblemWeight::StopsBuild, strFirst, nOid,
                QCoreApplication::translate("ProjectCheck",
                                            "OID %1 lies above %2: Build refuses it")
                    .arg(nOid)
                    .arg(PackageLayout::kHighestOid));
        } else if (!ProjectFolder::IsSoundOid(nOid)) {
            Add(ProblemWeight::Misbehaves, strFirst, nOid,
                QCoreApplication::translate(
                    "ProjectCheck",
                    "OID %1 lies outside the sounds' OIDs 1 to %2: the pen will not play it")
                    .arg(nOid)
                    .arg(ProjectFolder::kLastOid));
        }
        // Rows of one text are names that differ in letter case: the folder's check names them.
        if (const SoundRow* pEarlier = lastOfOid.value(nOid);
            pEarlier && pEarlier->Oid() != row.Oid())
            Add(ProblemWeight::Misbehaves, strFirst, nOid,
                QCoreApplication::translate("ProjectCheck",
                                            "%1 gives OID %2 too: the book keeps only %3")
                    .arg(Relative(pEarlier->HasA() ? pEarlier->strFileA : pEarlier->strFileB))
                    .arg(nOid)
                    .arg(strFirst));
        // Replaces any earlier row, so a third row of one OID is compared with the second, not the
        // first. With "7" and then "00007", the problem stands at 00007.mp3 and names 7.mp3 as the
        // one that is lost.
        lastOfOid.insert(nOid, &row);

        // Only a two-sound kind takes both files. For the other kinds the group A sound wins, and
        // a group B sound beside it is neither read nor counted in the size.
        if (bTwo && row.HasA() && row.HasB()) {
            CheckSound(row.strFileA, nOid);
            CheckSound(row.strFileB, nOid);
        } else {
            CheckSound(row.HasA() ? row.strFileA : row.strFileB, nOid);
        }
        // True when exactly one of the two sounds is there.
        if (bTwo && row.HasA() != row.HasB())
            Add(ProblemWeight::Misbehaves, strFirst, nOid,
                row.HasA() ? QCoreApplication::translate(
                                 "ProjectCheck",
                                 "a sound in group A only: the pen plays it for both sounds")
                           : QCoreApplication::translate(
                                 "ProjectCheck",
                                 "a sound in group B only: the pen plays it for both sounds"));
    }
}

// What the sound list skips without a word when it lists a folder (ProjectFolder::ListSoundFiles):
// names of a sound whose entry is a link that leads to nothing or round in a loop, or a folder.
// Build never sees them, so the pen has nothing for their OIDs. A folder that cannot be listed
// at all loses every sound in it. (A pipe or a device under such a name is listed, and refused
// where the sound is read.)
void CCheck::CheckPassedOver(const QString& strFolder, bool bGroupB) {
    const QString strShown =
        Relative(strFolder).isEmpty() ? QStringLiteral("./") : Relative(strFolder);
    DIR* pDir = ::opendir(QFile::encodeName(strFolder).constData());
    if (!pDir) {
        // A project without group B sounds may have no folder for them.
        const int nErrno = errno;
        // For group B a missing folder, or something else under its name, is normal and stays
        // silent. Other failures, such as denied access, are reported for both groups.
        if (!(bGroupB && (nErrno == ENOENT || nErrno == ENOTDIR)))
            Add(ProblemWeight::Misbehaves, strShown, -1,
                QCoreApplication::translate("ProjectCheck",
                                            "cannot be read: %1: Build leaves out the sounds in it")
                    .arg(QString::fromLocal8Bit(std::strerror(nErrno))));
        return;
    }
    // Collected first and sorted after the loop, since readdir gives names in no fixed order and
    // the problems should come out the same each time.
    QList<std::pair<QString, QString>> passedOver; // name, reason
    while (const dirent* pEntry = ::readdir(pDir)) {
        const unsigned char type = pEntry->d_type;
        // Ordinary files are dropped here without a stat call, which matters in a folder of many
        // sounds. DT_UNKNOWN must go on, because some file systems do not fill in the type, and a
        // link's type does not tell what it leads to.
        if (type != DT_LNK && type != DT_DIR && type != DT_UNKNOWN)
            continue;
        const QString strName = QFile::decodeName(pEntry->d_name);
        // The names the list takes for sounds: one to five characters and ".mp3"; the cover has
        // a check of its own.
        if (strName.size() < 5 || strName.size() > 9 ||
            !strName.endsWith(QLatin1String(".mp3"), Qt::CaseInsensitive) ||
            (!bGroupB && strName.compare(QLatin1String("title.mp3"), Qt::CaseInsensitive) == 0))
            continue;
        struct stat st {};
        // With flags 0 the call follows links, so a link to a folder is reported like a folder.
        // Anything else that can be reached is taken by the sound list and needs no word here.
        if (::fstatat(::dirfd(pDir), pEntry->d_name, &st, 0) == 0) {
            if (S_ISDIR(st.st_mode))
                passedOver.append(
                    {strName, QCoreApplication::translate(
                                  "ProjectCheck", "a folder, not a sound: Build leaves it out")});
            continue;
        }
        // Saved at once, because the second fstatat below can overwrite errno, and the reason
        // shown must be that of the first call.
        const int nErrno = errno;
        struct stat link {};
        // Looks at the entry itself without following it, which tells a broken link, still there,
        // from an entry that has vanished.
        if (::fstatat(::dirfd(pDir), pEntry->d_name, &link, AT_SYMLINK_NOFOLLOW) != 0)
            continue; // gone since the listing
        passedOver.append(
            {strName,
             nErrno == ENOENT ? QCoreApplication::translate(
                                    "ProjectCheck", "a link to a missing file: Build leaves it out")
             : nErrno == ELOOP
                 ? QCoreApplication::translate("ProjectCheck", "a link loop: Build leaves it out")
                 : QCoreApplication::translate("ProjectCheck",
                                               "cannot be read: %1: Build leaves it out")
                       .arg(QString::fromLocal8Bit(std::strerror(nErrno)))});
    }
    ::closedir(pDir);
    std::sort(passedOver.begin(), passedOver.end());
    for (const auto& [strName, strReason] : passedOver) {
        // The name ends with ".mp3", so four characters come off: "00012.mp3" gives OID 12, while
        // "abc.mp3" gives none. The stem has at most five characters, so toInt cannot overflow.
        const QString strStem = strName.chopped(4);
        Add(ProblemWeight::Misbehaves, Relative(strFolder + strName),
            AllDigits(strStem) ? strStem.toInt() : -1, strReason);
    }
}

void CCheck::CheckFolders() {
    // Gives a path ending with "/" even when the folder does not exist, so the loop below can
    // treat both groups alike.
    const QString strFolderB = ProjectFolder::GroupBFolder(m_project.m_strProjectFolder);
    for (const QString& strFolder : {m_project.m_strProjectFolder, strFolderB}) {
        // This step and the list of ignored names do not overlap: here names have at most nine
        // characters, while an ignored one has six or more digits before ".mp3".
        CheckPassedOver(strFolder, strFolder == strFolderB);
        const ProjectFolder::FolderOddities oddities = ProjectFolder::FindOddities(strFolder);
        for (const QString& strName : oddities.ignored) {
            const QString strStem = strName.chopped(4);
            const QString strDigits = strStem.right(5);
            // Decides whether dropping leading zeros would give a valid name. "0000123.mp3" has
            // only zeros before its last five digits, so "00123.mp3" is suggested. "1000123.mp3"
            // has a 1 there, so the message gives the allowed range instead.
            const bool bFits = strStem.left(strStem.size() - 5).count(u'0') == strStem.size() - 5 &&
                               ProjectFolder::IsSoundOid(strDigits.toInt());
            Add(ProblemWeight::Misbehaves, Relative(strFolder + strName), -1,
                bFits ? QCoreApplication::translate(
                            "ProjectCheck",
                            "the sound list passes over this name: a sound's name has five digits "
                            "(%1)")
                            .arg(strDigits + strName.right(4))
                      : QCoreApplication::translate(
                            "ProjectCheck",
                            "the sound list passes over this name: a sound's name has five digits, "
                            "OID 1 to %1")
                            .arg(ProjectFolder::kLastOid));
        }
        for (const QStringList& names : oddities.sameButCase) {
            QStringList relative;
            for (const QString& strName : names)
                relative.append(Relative(strFolder + strName));
            // FindOddities returns groups of two or more names, each sorted, so front() has an
            // entry and the problem stands under the same file on every run.
            Add(ProblemWeight::Misbehaves, relative.front(), -1,
                QCoreApplication::translate(
                    "ProjectCheck",
                    "%1 differ only in letter case: the book takes only one of them")
                    .arg(relative.join(QStringLiteral(", "))));
        }
        for (const QString& strName : oddities.leftovers)
            Add(ProblemWeight::Note, Relative(strFolder + strName), -1,
                QCoreApplication::translate(
                    "ProjectCheck",
                    "left by an interrupted run: the next run on the project removes it"));
    }
}

// Adds up the header, the index, the records and the tail. The caller supplies the record bytes,
// since those are known from reading the files.
std::int64_t PackageBytes(const CProject& project, BookKind kind, std::int64_t nRecordBytes) {
    std::vector<PackageSound> rows;
    rows.reserve(project.m_lstSounds.Rows().size());
    for (const SoundRow& row : project.m_lstSounds.Rows())
        rows.push_back({row.Oid(), row.HasA(), row.HasB(), row.strFileA, row.strFileB});
    PackageLayout::OidBitmap bitmap;
    const auto [nHighest, nLowest] = ScanOidRange(rows, bitmap);
    // The index has an entry for each OID from the lowest to the highest, gaps included: sounds 10
    // and 12 alone take three entries. The result is held at zero or above, and being 64 bits wide
    // it lets totals beyond 4 GiB come out right.
    const std::int64_t nSpan = std::max(nHighest - nLowest + 1, 0);
    return PackageLayout::kHeaderSize + nSpan * IndexEntrySize(kind) + nRecordBytes +
           PackageLayout::kTailSize;
}

// Must run after CheckCover and CheckRows, which fill the byte total and the two flags. If the
// size cannot be told, it adds nothing, as the cause is already in the list.
void CCheck::CheckSize() {
    if (!m_bOidsFit || !m_bSizeKnown || m_project.m_lstSounds.Rows().empty())
        return;
    const std::int64_t nTotal = PackageBytes(m_project, m_request.kind, m_nRecordBytes);
    // Kept even when the package is too large, so CheckPen can still compare it with the free
    // space.
    m_nPackageBytes = nTotal;
    if (nTotal > PackageLayout::kMaxPackage)
        Add(ProblemWeight::StopsBuild, QString(), -1,
            QCoreApplication::translate("ProjectCheck",
                                        "the package would be %1 bytes; it can hold at most 4 GiB")
                .arg(nTotal));
}

// Does nothing unless the request names a pen. The title number is looked at first, because the
// book it would replace also counts in the question of space.
void CCheck::CheckPen() {
    if (m_request.strPenRoot.isEmpty())
        return;
    const int nTitle = m_request.nTitleNumber > 0 ? m_request.nTitleNumber
                                                  : ProposeTitleNumber(m_request.strPenRoot, 1);
    const QString strName = InstalledBookName(BookCopyKind::Package, nTitle);
    // The search ignores letter case and returns a path even when nothing is found, so the test
    // for existence has to follow.
    const QString strTarget = ProjectFolder::FindFile(BookFolder(m_request.strPenRoot), strName);
    const bool bTaken = QFileInfo::exists(strTarget);
    if (bTaken)
        Add(ProblemWeight::Note, QString(), -1,
            QCoreApplication::translate(
                "ProjectCheck",
                "title number %1 is taken on the pen (%2): Install asks before it replaces that "
                "book")
                .arg(TitleNumberText(nTitle), strName));
    if (!m_nPackageBytes)
        return;
    const std::int64_t nTotal = *m_nPackageBytes;
    // This is the space free now, without the book to be replaced. The message adds what removing
    // that book would free: with 30 MB free and a 20 MB book in place it shows 50 MB.
    const std::uint64_t nFree = Corvex::GetMyRemainDiskFreeSpace(m_request.strPenRoot);
    if (FindBookRoom(QString(), static_cast<std::uint64_t>(nTotal), nFree, strTarget, bTaken) ==
        BookRoom::None)
        Add(ProblemWeight::StopsInstall, QString(), -1,
            QCoreApplication::translate(
                "ProjectCheck",
                "the package (%1) does not fit in the pen's free space (%2, counting the book it "
                "replaces)")
                .arg(FormatSizeText(static_cast<std::uint64_t>(nTotal)),
                     FormatSizeText(nFree + (bTaken ? SpaceFreedByRemoving(strTarget) : 0))));
}

// The callers' documented order of problems comes from this sequence, and no sorting follows.
// CheckSize depends on the two steps that read sounds, and CheckPen on CheckSize.
QList<ProjectProblem> CCheck::Run() {
    CheckProjectValues();
    CheckCover();
    CheckRows();
    CheckFolders();
    CheckSize();
    CheckPen();
    return m_problems;
}

} // namespace

QList<ProjectProblem> CheckProject(const CProject& project, const ProjectCheckRequest& request) {
    QList<ProjectProblem> problems = CCheck(project, request).Run();
    // The script: sounds that are still the synthesiser's, and texts nobody recorded yet.
    CProjectScript script;
    // A script that fails to load costs only a note under its file name; the problems found so far
    // stay, and loudness can still be measured.
    if (const Result loaded = script.Load(project.m_strProjectFile); !loaded) {
        problems.append({ProblemWeight::Note,
                         QFileInfo(CProjectScript::FileFor(project.m_strProjectFile)).fileName(),
                         -1, loaded.strError});
    } else {
        // Only drafts and texts still to be recorded give a note; rows in another state are passed
        // over. The quoted text is cut to its first 60 characters to keep the line short.
        for (const ScriptRow& row : script.Rows()) {
            const QString strFile =
                (row.group == SoundGroup::B ? SoundFolders::GroupBFolderName() + u'/' : QString()) +
                ProjectFolder::SoundName(row.nOid);
            if (row.state == ScriptState::Draft)
                problems.append({ProblemWeight::Note, strFile, row.nOid,
                                 QCoreApplication::translate(
                                     "ProjectCheck", "a draft spoken by the synthesiser, not "
                                                     "recorded yet")});
            else if (row.state == ScriptState::ToRecord)
                problems.append({ProblemWeight::Note, strFile, row.nOid,
                                 QCoreApplication::translate(
                                     "ProjectCheck", "in the script, not recorded yet: \"%1\"")
                                     .arg(row.strText.left(60))});
        }
    }
    // Leaves before the costly part, which decodes sounds.
    if (!request.bLoudness)
        return problems;
    // A sound that cannot be measured is one the check has named already as no readable MP3.
    const BookLoudnessReport loudness = MeasureBook(BookSounds(project), 0, true, {}, [&request] {
        // The callback is optional, and calling an empty std::function would throw.
        if (request.whileMeasuring)
            request.whileMeasuring();
        return false;
    });
    const LoudnessLimits limits = ConfiguredLoudnessLimits();
    for (const SoundLoudness& sound : loudness.sounds) {
        if (!sound.bMeasured)
            continue;
        // The notes compare a sound with the median of the book, so they can be made only once the
        // whole book is measured. One sound can get several, each its own problem. An OID of 0 or
        // less becomes -1, so ProblemText leaves it out.
        for (const QString& strNote : LoudnessNotes(sound.figures, loudness.median, limits))
            problems.append({ProblemWeight::Note, sound.item.strName,
                             sound.item.nOid > 0 ? sound.item.nOid : -1, strNote});
    }
    return problems;
}

// A problem that stops Build also counts for an install, while one that stops Install counts only
// when bInstall is set. An empty list, or one of lesser weights only, gives false.
bool StopsWork(const QList<ProjectProblem>& problems, bool bInstall) {
    return std::any_of(problems.begin(), problems.end(), [bInstall](const ProjectProblem& p) {
        return p.weight == ProblemWeight::StopsBuild ||
               (bInstall && p.weight == ProblemWeight::StopsInstall);
    });
}

// Builds the place from whatever is known. File "00007.mp3" with OID 7 gives "00007.mp3 (OID 7): "
// before the reason, a problem without a file starts with the OID, and one with neither is the
// bare reason. OID 0 is shown, as only negative values mean none.
QString ProblemText(const ProjectProblem& problem) {
    QString strWhere = problem.strFile;
    if (problem.nOid >= 0)
        strWhere = strWhere.isEmpty()
                       ? QCoreApplication::translate("ProjectCheck", "OID %1").arg(problem.nOid)
                       : QCoreApplication::translate("ProjectCheck", "%1 (OID %2)")
                             .arg(strWhere)
                             .arg(problem.nOid);
    return strWhere.isEmpty() ? problem.strReason
                              : strWhere + QStringLiteral(": ") + problem.strReason;
}

// The names are not translated, so scripts see the same words in every language.
QString ProblemWeightName(ProblemWeight weight) {
    switch (weight) {
    case ProblemWeight::Note:
        return QStringLiteral("note");
    case ProblemWeight::Misbehaves:
        return QStringLiteral("misbehaves");
    case ProblemWeight::StopsInstall:
        return QStringLiteral("stops-install");
    case ProblemWeight::StopsBuild:
        // Leaves the switch for the return below, so the function has a result on every path while
        // the switch still lists each weight.
        break;
    }
    return QStringLiteral("stops-build");
}
