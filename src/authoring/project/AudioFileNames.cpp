#include "authoring/project/AudioFileNames.h"

const QStringList& AudioFileExtensions() {
    static const QStringList kExtensions{
        QStringLiteral("mp3"), QStringLiteral("wav"),  QStringLiteral("flac"),
        QStringLiteral("ogg"), QStringLiteral("oga"),  QStringLiteral("opus"),
        QStringLiteral("m4a"), QStringLiteral("aac"),  QStringLiteral("mp4"),
        QStringLiteral("aif"), QStringLiteral("aiff"), QStringLiteral("aifc"),
        QStringLiteral("wma"), QStringLiteral("webm"), QStringLiteral("mka"),
        QStringLiteral("amr"), QStringLiteral("3gp"),  QStringLiteral("caf"),
        QStringLiteral("au"),  QStringLiteral("wv")};
    return kExtensions;
}

bool IsAudioFileName(const QString& strName) {
    const qsizetype nDot = strName.lastIndexOf(u'.');
    return nDot >= 0 && AudioFileExtensions().contains(strName.mid(nDot + 1).toLower());
}

bool IsMp3FileName(const QString& strName) {
    return strName.endsWith(QStringLiteral(".mp3"), Qt::CaseInsensitive);
}

QString AudioFilePatterns() {
    QStringList patterns;
    for (const QString& strExtension : AudioFileExtensions())
        patterns.append(QStringLiteral("*.") + strExtension);
    return patterns.join(u' ');
}
