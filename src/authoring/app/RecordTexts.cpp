/*
 * Turns the outcome of a capture or a stored take into the sentence the user reads. The functions
 * keep no state, so the recording window and the script window can both call them and show the
 * same wording. Apart from the catalogue text behind RecordText, the sentences are translated in
 * the context "CRecordPanel", whichever window asks. The two switches have no default branch; a
 * value outside their enumeration falls through to an empty string.
 */
#include "authoring/app/RecordTexts.h"

#include "authoring/audio/PulseWait.h"
#include "authoring/project/ProjectFolder.h"
#include "shared/LanguageCatalogue.h"

#include <QCoreApplication>

// The key is read as Latin-1 but the default as UTF-8, so a default may hold letters beyond
// Latin-1.
QString RecordText(const char* pKey, const char* pDefault) {
    return GetLanguageText(QStringLiteral("Record"), QString::fromLatin1(pKey),
                           QString::fromUtf8(pDefault));
}

QString NoServerText() {
    return QCoreApplication::translate(
        "CRecordPanel", "No sound server can be reached: there is nothing to record from.");
}

QString CaptureEndText(CSoundIn::End end) {
    switch (end) {
    case CSoundIn::End::ServerGone:
        return QCoreApplication::translate(
            "CRecordPanel",
            "The sound server went away: nothing is recorded until a device works again.");
    case CSoundIn::End::DeviceFailed:
        return QCoreApplication::translate(
            "CRecordPanel",
            "The capture device failed: nothing is recorded until a device works again.");
    case CSoundIn::End::NoSound:
        return QCoreApplication::translate("CRecordPanel",
                                           "The capture device sent no sound for a second: nothing "
                                           "is recorded until a device works again.");
    case CSoundIn::End::TakeUnwritable:
        return QCoreApplication::translate(
            "CRecordPanel",
            "The take could not be written: nothing is recorded until a device works again.");
    }
    return QString();
}

QString NoAnswerText() {
    // The seconds come from the constant itself, so the sentence follows when the limit is
    // changed.
    return QCoreApplication::translate(
               "CRecordPanel",
               "The sound server did not answer within %1 seconds: nothing can be recorded.")
        .arg(kServerReplySeconds);
}

// strTarget is used for Exists and CannotWrite alone, and strDone for Stored alone; a caller that
// has ruled those results out may pass empty strings.
QString TakeStoredText(TakeStored result, const QString& strTarget, const QString& strDone) {
    switch (result) {
    case TakeStored::Stored:
        return strDone;
    case TakeStored::OidLimit:
        return RecordText("Text[3]", "OID Limit");
    case TakeStored::NotEncoded:
        return QCoreApplication::translate(
            "CRecordPanel", "The take could not be encoded to MP3; nothing was stored.");
    case TakeStored::Exists:
        return QCoreApplication::translate("CRecordPanel",
                                           "%1 exists and was kept; the take was not stored.")
            .arg(strTarget);
    case TakeStored::CannotWrite:
        return QCoreApplication::translate("CRecordPanel",
                                           "%1 cannot be written; the take was not stored.")
            .arg(strTarget);
    case TakeStored::CaptureEnded:
        return QCoreApplication::translate(
            "CRecordPanel", "The capture ended before the take did; nothing was stored.");
    case TakeStored::NoSound:
        return QCoreApplication::translate(
            "CRecordPanel", "Nothing was captured after the take started; nothing was stored.");
    }
    return QString();
}

QString NoCaptureText() {
    return QCoreApplication::translate("CRecordPanel",
                                       "No capture device is open: nothing can be recorded.");
}

QString DeviceUnopenedText() {
    return QCoreApplication::translate(
        "CRecordPanel", "The capture device cannot be opened: nothing can be recorded.");
}

// strReason goes in front as it is, so it has to be a whole sentence with its full stop, as
// CaptureEndText gives it.
QString TakeNotStoredText(const QString& strReason) {
    return QCoreApplication::translate("CRecordPanel", "%1 The take was not stored.")
        .arg(strReason);
}

QString OidRangeText() {
    return QCoreApplication::translate("CRecordPanel", "The OID must be a number from 1 to %1.")
        .arg(ProjectFolder::kLastOid);
}

QString LevelExtremesText(int nLowest, int nHighest) {
    // A level above the middle line has its sign, so that the two never read as one number.
    auto signedLevel = [](int nLevel) {
        // Zero gets no sign, and a negative number brings its own: -40 and 35 are shown as "-40%
        // to +35%".
        return nLevel > 0 ? QStringLiteral("+%1").arg(nLevel) : QString::number(nLevel);
    };
    //: The lowest and the highest level captured, in percent of full scale.
    return QCoreApplication::translate("CRecordPanel", "%1% to %2%")
        .arg(signedLevel(nLowest), signedLevel(nHighest));
}

QString LevelExtremesTip() {
    return QCoreApplication::translate(
        "CRecordPanel",
        "The lowest and the highest level captured, in percent of full scale. Reset starts them "
        "anew.");
}
