#include "platform/LegacyEncoding.h"

#include <QSettings>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <mutex>

namespace {

// Guards g_override, which SetName may change while another thread asks for the name.
std::mutex g_lock;
QByteArray g_override;

// The environment variable wins over the user's settings, and GBK is used when neither names an
// encoding.
QByteArray ConfiguredName() {
    const QByteArray env = qgetenv("QUORVI_LEGACY_ENCODING");
    if (!env.isEmpty())
        return env;
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quorvi"),
                       QStringLiteral("Common"));
    const QString strName = settings.value(QStringLiteral("Text/LegacyEncoding")).toString();
    return strName.isEmpty() ? QByteArrayLiteral("GBK") : strName.toLatin1();
}

// Encodings that keep every ASCII character as its own byte: the Chinese ones of the pens' books.
bool KeepsAscii(const QByteArray& name) {
    // Encode skips the converter on the strength of this list, so a name may be added only if
    // ASCII text has the same bytes in it. Case does not matter: "gbk" matches.
    for (const char* pName : {"GBK", "GB2312", "GB18030", "Big5", "Big5-HKSCS"}) {
        if (qstricmp(name.constData(), pName) == 0)
            return true;
    }
    return false;
}

bool IsAscii(const QString& strText) {
    return std::all_of(strText.begin(), strText.end(), [](QChar c) { return c.unicode() < 0x80; });
}

bool IsValidUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The decoder does its work when the result is turned into a QString, so this variable is
    // needed although its text is not: hasError would otherwise have nothing to report.
    const QString strDecoded = decoder.decode(bytes);
    Q_UNUSED(strDecoded);
    return !decoder.hasError();
}

} // namespace

QByteArray LegacyEncoding::Name() {
    {
        std::lock_guard guard(g_lock);
        if (!g_override.isEmpty())
            return g_override;
    }
    // Read once, on the first call without an override; later changes to the environment or
    // settings are not seen. Clearing the override with an empty name returns to this value.
    static const QByteArray configured = ConfiguredName();
    return configured;
}

void LegacyEncoding::SetName(const QByteArray& name) {
    std::lock_guard guard(g_lock);
    g_override = name;
}

QString LegacyEncoding::Decode(const QByteArray& bytes) {
    QStringDecoder decoder(Name().constData());
    // With an unknown encoding name each byte becomes the character of the same number, so
    // decoding still gives a text.
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

QByteArray LegacyEncoding::Encode(const QString& strText, bool* bLossless) {
    const QByteArray name = Name();
    // Plain ASCII needs no converter where the encoding keeps it as it is: opening one takes far
    // longer than a name or a line takes to encode.
    if (KeepsAscii(name) && IsAscii(strText)) {
        if (bLossless)
            *bLossless = true;
        return strText.toLatin1();
    }
    QStringEncoder encoder(name.constData());
    // Under an unknown name the result counts as lossy even for plain ASCII, since nothing shows
    // that the bytes fit the encoding that was meant.
    if (!encoder.isValid()) {
        if (bLossless)
            *bLossless = false;
        return strText.toLatin1();
    }
    // The conversion must be finished before hasError is asked, hence the QByteArray.
    QByteArray out = encoder.encode(strText);
    if (bLossless)
        *bLossless = !encoder.hasError();
    return out;
}

bool LegacyEncoding::CanEncode(const QString& strText) {
    bool bLossless = false;
    (void)Encode(strText, &bLossless);
    return bLossless;
}

TextEncoding DetectTextEncoding(const QByteArray& bytes) {
    // The marks come first because they settle the matter; without one, valid UTF-8 is preferred
    // to the legacy encoding. Plain ASCII and empty input thus count as UTF-8.
    if (bytes.startsWith("\xFF\xFE"))
        return TextEncoding::Utf16LE;
    if (bytes.startsWith("\xFE\xFF"))
        return TextEncoding::Utf16BE;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return TextEncoding::Utf8Bom;
    return IsValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Legacy;
}

QString DecodeText(const QByteArray& bytes, TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE: {
        const qsizetype nStart =
            bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") ? 2 : 0;
        QStringDecoder decoder(encoding == TextEncoding::Utf16LE ? QStringDecoder::Utf16LE
                                                                 : QStringDecoder::Utf16BE,
                               QStringDecoder::Flag::Stateless);
        return decoder.decode(bytes.mid(nStart, (bytes.size() - nStart) & ~qsizetype(1)));
    }
    case TextEncoding::Utf8Bom:
        return QString::fromUtf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
    case TextEncoding::Utf8:
        return QString::fromUtf8(bytes);
    case TextEncoding::Legacy:
        return LegacyEncoding::Decode(bytes);
    }
    return {};
}

QByteArray EncodeText(const QString& strText, TextEncoding encoding, bool* bLegacyKept) {
    if (bLegacyKept)
        *bLegacyKept = true;
    switch (encoding) {
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE: {
        QStringEncoder encoder(encoding == TextEncoding::Utf16LE ? QStringEncoder::Utf16LE
                                                                 : QStringEncoder::Utf16BE);
        const QByteArray body = encoder.encode(strText);
        return (encoding == TextEncoding::Utf16LE ? QByteArray("\xFF\xFE")
                                                  : QByteArray("\xFE\xFF")) +
               body;
    }
    case TextEncoding::Utf8Bom:
        return QByteArray("\xEF\xBB\xBF") + strText.toUtf8();
    case TextEncoding::Utf8:
        return strText.toUtf8();
    case TextEncoding::Legacy: {
        bool bLossless = false;
        QByteArray bytes = LegacyEncoding::Encode(strText, &bLossless);
        if (bLegacyKept)
            *bLegacyKept = bLossless;
        return bLossless ? bytes : strText.toUtf8();
    }
    }
    return {};
}

QString DecodeAnyText(const QByteArray& bytes) {
    return DecodeText(bytes, DetectTextEncoding(bytes));
}
