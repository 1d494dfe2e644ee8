/*
 * Runs lame and mp3gain on a sound file as separate processes and puts their failures into words
 * for the user. mp3gain is given the sound itself, while lame writes to a temporary MP3 that takes
 * the source's place only after the encoding has succeeded. The CMadeSound for that MP3 belongs to
 * the caller, so it has to outlive the replacement. The last function stands apart from these
 * runs: it cuts a decoder's output down to one readable reason.
 */
#include "authoring/project/SoundToolPrograms.h"

#include "authoring/project/MadeSound.h"
#include "authoring/project/SoundToolsInternal.h"
#include "platform/Corvex.h"
#include "platform/ProcessRunner.h"
#include "platform/SafeFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <sys/statvfs.h>

namespace SoundToolsInternal {

// strerror answers in the locale's encoding, hence the local 8-bit conversion, which also copies
// the text out of a buffer that later calls may overwrite.
QString SystemText(int nErrno) {
    return QString::fromLocal8Bit(std::strerror(nErrno));
}

QString CannotWriteText(const QString& strFolder, int nErrno) {
    return QCoreApplication::translate("SoundTools", "cannot write in %1: %2")
        .arg(strFolder, SystemText(nErrno));
}

// A relative name is resolved against the current folder and so starts with "/": "-b.mp3" becomes
// "/dir/-b.mp3", which is not mistaken for an option.
QString ToolFileArgument(const QString& strFile) {
    return QFileInfo(strFile).absoluteFilePath();
}

// A result of FindTool with a slash counts as present without a further look; a bare name must be
// found on the PATH.
bool ToolIsMissing(const QString& strName) {
    const QString strTool = FindTool(strName);
    return !strTool.contains(u'/') && QStandardPaths::findExecutable(strTool).isEmpty();
}

QString MissingToolText(const QString& strName) {
    return QCoreApplication::translate(
               "SoundTools", "%1 was not found (install it, or put it in the program folder)")
        .arg(strName);
}

// Causes are tried from the most specific to the general one. An empty strTempFolder skips the
// test for a full disk.
QString ToolFailedText(const QString& strName, const CapturedOutput& output,
                       const QString& strTempFolder) {
    if (!output.bStarted)
        return MissingToolText(strName);
    struct statvfs st {};
    // Free blocks and free inodes both count: with 500 blocks but 0 inodes left no new file can be
    // created. When statvfs itself fails, the general message is used.
    if (!strTempFolder.isEmpty() &&
        ::statvfs(QFile::encodeName(strTempFolder).constData(), &st) == 0 &&
        (st.f_bavail == 0 || st.f_favail == 0))
        return QCoreApplication::translate("SoundTools", "the temporary folder %1 is full")
            .arg(strTempFolder);
    if (strName == QStringLiteral("lame"))
        return QCoreApplication::translate("SoundTools", "lame could not encode the sound");
    return QCoreApplication::translate("SoundTools", "mp3gain could not normalise the sound");
}

CapturedOutput RunNormaliser(const QString& strFile, int nOffset) {
    const QStringList args{QStringLiteral("/r"), QStringLiteral("/c"), QStringLiteral("/d"),
                           QString::number(nOffset), ToolFileArgument(strFile)};
    return RunAndCapture(FindTool(QStringLiteral("mp3gain")), args, Corvex::GetAppFilePath());
}

// On success pMp3 holds the finished MP3. pOutput and pReason may be null; pOutput stays untouched
// when the temporary file cannot be created.
bool EncodeToTemporary(const QString& strFile, const QString& strKbps, const QString& strKhz,
                       QString* pOutput, QString* pReason, CMadeSound* pMp3) {
    const QString strTempFolder = Corvex::GetAppTempPath();
    if (!pMp3->Create(QStringLiteral("covert.tmp"), QStringLiteral(".mp3"))) {
        if (pReason)
            *pReason = CannotWriteText(strTempFolder, errno);
        return false;
    }
    const QString strTemp = pMp3->Path();
    const QStringList args{QStringLiteral("--noreplaygain"),
                           QStringLiteral("-m"),
                           QStringLiteral("s"),
                           QStringLiteral("-m"),
                           QStringLiteral("d"),
                           QStringLiteral("-b"),
                           strKbps,
                           QStringLiteral("--resample"),
                           strKhz,
                           ToolFileArgument(strFile),
                           strTemp};
    const CapturedOutput output =
        RunAndCapture(FindTool(QStringLiteral("lame")), args, Corvex::GetAppFilePath());
    // Handed over before the result is judged, so the caller has lame's messages after a failure
    // too.
    if (pOutput)
        *pOutput = output.strText;
    // lame can leave a partial file behind when it fails; only a finished encoding counts.
    const QFileInfo temp(strTemp);
    if (output.bStarted && output.nExitCode == 0 && temp.isFile() && temp.size() > 0)
        return true;
    // Worded before Release, so that the free space is measured before anything happens to the
    // temporary file.
    if (pReason)
        *pReason = ToolFailedText(QStringLiteral("lame"), output, strTempFolder);
    pMp3->Release();
    return false;
}

} // namespace SoundToolsInternal

using namespace SoundToolsInternal;

QString RunMp3Gain(const QString& strFile, int nOffset) {
    return RunNormaliser(strFile, nOffset).strText;
}

// Returns lame's output whether or not it succeeded; pReplaced alone tells that strFile now holds
// the new MP3.
QString RunLame(const QString& strFile, const QString& strKbps, const QString& strKhz,
                bool* pReplaced) {
    if (pReplaced)
        *pReplaced = false;
    QString strOutput;
    CMadeSound mp3;
    if (EncodeToTemporary(strFile, strKbps, strKhz, &strOutput, nullptr, &mp3)) {
        const bool bReplaced = static_cast<bool>(ReplaceFile(mp3.Path(), strFile));
        if (pReplaced)
            *pReplaced = bReplaced;
    }
    return strOutput;
}

// Takes the last line: "[mp3 @ 0x55d6] file:/a/b.mp3: Invalid data" with the input "/a/b.mp3"
// gives "Invalid data". Empty output gives an empty reason.
QString DecoderReason(const QString& strOutput, const QString& strInput) {
    const QStringList lines = strOutput.split(u'\n', Qt::SkipEmptyParts);
    QString strLast = lines.isEmpty() ? QString() : lines.back().trimmed();
    // "[mp3 @ 0x55d6...] " names a part of the decoder and where it sits in memory.
    static const QRegularExpression part(QStringLiteral("^(\\[[^\\]]* @ 0x[0-9a-fA-F]+\\] *)+"));
    strLast.remove(part);
    // The input as the decoder was given it ("file:/path: ", "pipe:0: ").
    const QString prefixes[] = {QStringLiteral("file:") + strInput + QStringLiteral(": "),
                                strInput + QStringLiteral(": "), QStringLiteral("pipe:0: ")};
    for (const QString& strPrefix : prefixes) {
        // With an empty strInput the second prefix is just ": ", two characters long, and is
        // passed over.
        if (strPrefix.size() > 2 && strLast.startsWith(strPrefix))
            strLast = strLast.mid(strPrefix.size());
    }
    // Shortens a path left inside the message: "Error opening /a/b.mp3" becomes "Error opening
    // b.mp3".
    if (!strInput.isEmpty())
        strLast.replace(strInput, QFileInfo(strInput).fileName());
    return strLast;
}
