#pragma once

#include "authoring/project/SoundListModel.h"
#include "package/PackageBuilder.h"
#include "package/SoundFolders.h"
#include "platform/Result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

// What a reload needs from the window that shows the project: a status line, a message pump,
// the list's enabled state and the cover buttons. The command line shows nothing.
class IProjectView {
public:
    virtual ~IProjectView() = default;
    virtual void SetStatusText(const QString& strText) = 0;
    virtual void PumpMessages() = 0;
    virtual void SetListEnabled(bool bEnabled) = 0;
    // The cover button's caption ("Set" or "Unset") and whether the cover can be played.
    virtual void SetCoverState(const QString& strCaption, bool bHasCover) = 0;
};

// The totals of one reload.
struct ReloadTotals {
    int nRows = 0;
    std::uint64_t nTotalSize = 0;    // both groups' sound files, not the cover
    std::uint64_t nTotalSeconds = 0; // the current group's files only
    bool bHasCover = false;
    QString strStatus;
};

// What deleting the sound of one selected row did.
struct SoundDeletion {
    QString strPath;
    bool bDeleted = false;
};

// The open project: its file, folder and book values, and the sound list read from the folder.
// The window owns one and binds its edits to the members.
class CProject {
public:
    QString m_strProjectFolder; // ends with "/"
    QString m_strProjectFile;
    QString m_strProjectName;
    QString m_strBookName;
    QString m_strBookGuid;
    QString m_strCoverOid;
    bool m_bSaved = true;
    int m_nSoundGroup = 0; // the current group, as GroupIndex gives it

    CSoundListModel m_lstSounds;
    // What interrupted runs left beside the sounds that opening could not remove (still in use).
    QStringList m_leftovers;

    bool IsOpen() const { return !m_strProjectFile.isEmpty(); }

    // Takes the project file's name and values from one read of the file. Fails (nothing changed)
    // when the file does not exist or cannot be read, with the reason for the user. The sound
    // list is not read here; the caller reloads. Removes what interrupted runs left in the
    // project folder (those in use stay, in m_leftovers), unless bTidy is false: a check that
    // reports them opens the project without changing anything in it.
    Result Open(const QString& strPath, bool bTidy = true);
    // Makes location + name + "/" the project and writes its new project file (name and a
    // fresh GUID). The folder must exist. The cover OID keeps its value. Failure: why the file
    // could not be written (the project's members are set all the same).
    Result CreateNew(const QString& strLocation, const QString& strName);
    // Writes the book name, GUID and cover OID in one replace of the file, keeping its other
    // lines. Failure: why, with the system's reason; the file is then as it was.
    Result Save() const;

    // Rebuilds the sound list from the folder and reports through the view. Without
    // bStreamInfo the information columns stay empty (a build needs only the names), and without
    // bSizes too the files are not looked at one by one (a check reads each one itself).
    ReloadTotals Reload(IProjectView& view, bool bStreamInfo = true, bool bSizes = true);

    // Deletes the current group's sound of each of the rows (indexes into the sound list). A row
    // without a sound in this group has nothing to delete and is left alone. A deleted sound
    // takes the group's mark off its row, and a row with neither mark left goes from the list.
    // The list is not read again: a row that keeps its other group's mark keeps its columns.
    // One result per sound tried, in the order of the rows given.
    QList<SoundDeletion> DeleteSounds(const QList<int>& rows);

    // The cover sound, under its real name.
    QString CoverFile() const;
    // The folder of a group ("B/" under the project folder for group B).
    QString GroupFolder(SoundGroup group) const;

    // "Stereo", "Joint", "Dual", "Mono" in the current language.
    static QStringList ChannelCaptions();
};

// What a build of the open project reads: its members, its cover and its sound list.
PackageSource PackageSourceOf(const CProject& project, BookKind kind);

// A view that shows nothing; the command line and tests use it.
class CSilentProjectView : public IProjectView {
public:
    void SetStatusText(const QString& strText) override { m_strStatus = strText; }
    void PumpMessages() override {}
    void SetListEnabled(bool) override {}
    void SetCoverState(const QString& strCaption, bool bHasCover) override {
        m_strCoverCaption = strCaption;
        m_bHasCover = bHasCover;
    }
    QString m_strStatus;
    QString m_strCoverCaption;
    bool m_bHasCover = false;
};
