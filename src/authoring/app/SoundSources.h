#pragma once

#include "authoring/project/BatchImport.h"
#include "authoring/project/SoundTools.h"
#include "package/SoundFolders.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>

class ILexmoraHost;
class QWidget;

// The sounds the sound list gets from other sources than one chosen file: a folder of audio
// files, a text spoken, a table of texts and files. Each asks its questions over the window, runs
// as a sound job (RunSoundJob) and leaves the list read again.
class CSoundSources {
    Q_DECLARE_TR_FUNCTIONS(CSoundSources)
public:
    // encoding: the bit rate and sample rate chosen in the window when a sound is made;
    // bAdjustVolume: whether the window's "adjust volume" box was ticked.
    CSoundSources(ILexmoraHost& host, QWidget* pWindow, std::function<SoundEncoding()> encoding,
                  bool bAdjustVolume);

    void BatchAdd();
    // A Batch Add of the folder given, or of the files given (dropped on the list): OIDs from the
    // files' names, any audio format.
    void AddFolder(const QString& strFolder);
    void AddFiles(const QStringList& files);
    // strOid: the OID the dialog proposes.
    void Speak(const QString& strOid);
    void ImportTable();

    // "00001.mp3 (OID 1, group A)": a sound of the project as the questions name it.
    static QString SoundNaming(const QString& strSound, int nOid, SoundGroup group);
    // The question before a sound of the project is replaced by strSource (a file's name, or
    // what else it is): whether the user said Yes.
    static bool ConfirmReplace(QWidget* pWindow, const QString& strSound, int nOid,
                               SoundGroup group, const QString& strSource);
    // The one question before a batch replaces sounds of the project, with all of them listed.
    static ExistingAnswer AskAboutExisting(QWidget* pWindow, const QList<ExistingSound>& sounds,
                                           SoundGroup group);

private:
    QString GroupFolder() const;
    SoundGroup Group() const;
    // The one question about the sounds a batch would replace, over the window.
    ExistingQuestion AskOnce() const;
    // Imports what was queued, as Batch Add does: the volume question, then the job; the files it
    // could not take are listed in a window that stays.
    void ImportQueued(const QList<ImportItem>& items, const QHash<QString, QString>& refused);

    ILexmoraHost& m_host;
    QWidget* m_pWindow;
    std::function<SoundEncoding()> m_encoding;
    bool m_bAdjustVolume;
};
