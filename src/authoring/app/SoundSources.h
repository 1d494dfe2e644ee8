#pragma once

#include "authoring/project/SoundTools.h"

#include <QCoreApplication>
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
    // strOid: the OID the dialog proposes.
    void Speak(const QString& strOid);
    void ImportTable();

    // The question before a sound of the group is replaced: whether the user said Yes.
    static bool ConfirmOverwrite(QWidget* pWindow, const QString& strName);

private:
    QString GroupFolder() const;

    ILexmoraHost& m_host;
    QWidget* m_pWindow;
    std::function<SoundEncoding()> m_encoding;
    bool m_bAdjustVolume;
};
