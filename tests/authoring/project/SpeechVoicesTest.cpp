// The voices texts are spoken in, checked by what the installed espeak-ng makes of a text with
// the voice the program chose: the phonemes it prints (-x) switch to no other language and hold
// the syllables of the text.
#include "authoring/project/SpeechVoices.h"
#include "platform/ProcessRunner.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

// What espeak-ng prints as the phonemes of the text in the voice.
QString Phonemes(const QString& strVoice, const QString& strText) {
    const CapturedOutput output =
        RunAndCapture(QStringLiteral("espeak-ng"),
                      {QStringLiteral("-x"), QStringLiteral("-q"), QStringLiteral("-v"), strVoice,
                       QStringLiteral("--"), strText});
    EXPECT_EQ(output.nExitCode, 0) << output.strText.toStdString();
    return output.strText;
}

} // namespace

TEST(SpeechVoicesTest, EachVoiceSpeaksItsLanguage) {
    const struct {
        const char* pTyped; // as a user names the voice
        const char* pText;
        QStringList syllables; // as espeak-ng writes them for the language
    } kCases[] = {
        {"cmn", "你好", {"n'i35", "X'Au214"}},
        {"cmn", "我们去公园", {"w'o21", "m@44n", "k'ong55", "'y&35n"}},
        {"CMN", "今天我们学习十个新的汉字", {"th'iE55n", "S;'i35", "X'a51n"}},
        {"yue", "你好", {"n'ei5", "h'ou2"}},
        {"yue", "今日我哋學十個新嘅中文字", {"g'a1m", "h'o6k", "z'ung1"}},
        {"en", "Today we learn ten new words", {"t@d'eI", "l'3:n", "w'3:dz"}},
    };
    for (const auto& test : kCases) {
        SCOPED_TRACE(test.pText);
        const QString strVoice = SpeechVoiceNamed(QLatin1String(test.pTyped));
        ASSERT_TRUE(SpeechVoices().contains(strVoice)) << strVoice.toStdString();
        const QString strPhonemes = Phonemes(strVoice, QString::fromUtf8(test.pText));
        // "(en)" and the like mark a switch to another language's rules.
        EXPECT_FALSE(strPhonemes.contains(u'(')) << strPhonemes.toStdString();
        for (const QString& strSyllable : test.syllables)
            EXPECT_TRUE(strPhonemes.contains(strSyllable))
                << strSyllable.toStdString() << " in " << strPhonemes.toStdString();
    }
    EXPECT_EQ(SpeechVoiceNamed(QStringLiteral("xx")), QString());
    EXPECT_EQ(SpeechVoiceNamed(SpeechVoices()[0]), SpeechVoices()[0]);
}

TEST(SpeechVoicesTest, TheDefaultVoiceFollowsTheLocale) {
    const QString strMandarin = SpeechVoiceNamed(QStringLiteral("cmn"));
    const QString strCantonese = SpeechVoiceNamed(QStringLiteral("yue"));
    const QString strEnglish = SpeechVoiceNamed(QStringLiteral("en"));
    const struct {
        const char* pLocale;
        int nLanguage; // the window's: 0 Simplified, 1 Traditional Chinese, 2 English
        QString strVoice;
    } kCases[] = {
        {"zh_CN", 2, strMandarin},  {"zh_SG", 2, strMandarin},  {"zh_TW", 2, strMandarin},
        {"zh_HK", 0, strCantonese}, {"zh_MO", 2, strCantonese}, {"en_US", 0, strEnglish},
        {"de_DE", 1, strEnglish},   {"C", 0, strMandarin},      {"C", 1, strCantonese},
        {"C", 2, strEnglish},
    };
    for (const auto& test : kCases) {
        SCOPED_TRACE(std::string(test.pLocale) + " " + std::to_string(test.nLanguage));
        EXPECT_EQ(VoiceForLocale(QLocale(QLatin1String(test.pLocale)), test.nLanguage),
                  test.strVoice);
    }
}
