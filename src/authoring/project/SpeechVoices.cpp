#include "authoring/project/SpeechVoices.h"

#include "platform/ProcessRunner.h"

#include <QCoreApplication>

#include <algorithm>

const QStringList& SpeechVoices() {
    // Mandarin is chosen by what the installed espeak-ng makes of a Chinese text: a voice that
    // switches to English rules ("(en)" in its phonemes) reads pinyin digits aloud. Without
    // espeak-ng, or when no candidate passes, "cmn" stays, the name older versions speak with.
    static const QStringList kVoices = [] {
        QString strMandarin = QStringLiteral("cmn");
        for (const char* pVoice : {"cmn-latn-pinyin", "cmn", "zh"}) {
            const QString strVoice = QLatin1String(pVoice);
            const CapturedOutput output =
                RunAndCapture(FindTool(QStringLiteral("espeak-ng")),
                              {QStringLiteral("-x"), QStringLiteral("-q"), QStringLiteral("-v"),
                               strVoice, QStringLiteral("--"), QStringLiteral("你好")});
            if (output.nExitCode == 0 && output.strText.contains(u'\'') &&
                !output.strText.contains(u'(')) {
                strMandarin = strVoice;
                break;
            }
        }
        return QStringList{strMandarin, QStringLiteral("yue"), QStringLiteral("en")};
    }();
    return kVoices;
}

QString SpeechVoiceNamed(const QString& strName) {
    const QStringList& voices = SpeechVoices();
    const QString strLower = strName.trimmed().toLower();
    if (strLower == u"cmn" || strLower == u"zh" || strLower == u"mandarin")
        return voices[0];
    if (strLower == u"cantonese")
        return voices[1];
    if (strLower == u"english")
        return voices[2];
    for (const QString& strVoice : voices) {
        if (strVoice.toLower() == strLower)
            return strVoice;
    }
    return QString();
}

QString VoiceForLocale(const QLocale& locale, int nLanguage) {
    const QStringList& voices = SpeechVoices();
    switch (locale.language()) {
    case QLocale::C:
        return voices[nLanguage == 0 ? 0 : nLanguage == 1 ? 1 : 2];
    case QLocale::Cantonese:
        return voices[1];
    case QLocale::Chinese:
        // Hong Kong and Macao speak Cantonese; mainland China, Singapore and Taiwan Mandarin.
        return locale.territory() == QLocale::HongKong || locale.territory() == QLocale::Macao
                   ? voices[1]
                   : voices[0];
    default:
        return voices[2];
    }
}

QString VoiceForLanguage(int nLanguage) {
    return VoiceForLocale(QLocale::system(), nLanguage);
}

QString SpeechProblem(const QString& strText, const QString& strVoice, int nSpeed) {
    // Control characters alone (a stray key) are no text either: nothing of them is spoken.
    if (std::none_of(strText.begin(), strText.end(),
                     [](QChar c) { return c.isPrint() && !c.isSpace(); }))
        return QCoreApplication::translate("SoundTools", "the text is empty");
    if (strText.toUtf8().size() > kLongestSpeech)
        return QCoreApplication::translate("SoundTools", "the text is longer than %1 bytes")
            .arg(kLongestSpeech);
    if (!SpeechVoices().contains(strVoice))
        // The names users type, whichever voice the installed synthesiser speaks Mandarin with.
        return QCoreApplication::translate("SoundTools", "unknown voice \"%1\" (%2)")
            .arg(strVoice, QStringLiteral("cmn, yue, en"));
    if (nSpeed < kSlowestSpeech || nSpeed > kFastestSpeech)
        return QCoreApplication::translate("SoundTools",
                                           "the speed must be %1 to %2 words a minute")
            .arg(kSlowestSpeech)
            .arg(kFastestSpeech);
    return {};
}
