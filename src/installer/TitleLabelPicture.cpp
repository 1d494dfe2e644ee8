/*
 * Supplies the label picture, from a file beside the program or from the built-in resource, and
 * draws a number on a copy of it. Load falls through to BuiltIn whenever the file cannot be
 * opened, is too large or does not decode.
 */
#include "installer/TitleLabelPicture.h"

#include "pen/TaliInfo.h"
#include "platform/SafeFile.h"

#include <QFile>
#include <QFont>
#include <QPainter>

// Q_INIT_RESOURCE must not be used inside a namespace, hence this function at global scope.
static void LoadInstallerResources() {
    Q_INIT_RESOURCE(installer);
}

QImage CTitleLabelPicture::BuiltIn() {
    LoadInstallerResources();
    return QImage(QStringLiteral(":/installer/stitle.bmp"), "BMP");
}

QImage CTitleLabelPicture::Load(const QString& strProgramFolder) {
    // Fixed names beside the program are found without regard to letter case.
    const QString strFile =
        CTaliInfo::FindOnPen(strProgramFolder, QStringLiteral("Language/stitle.bmp"));
    QFile file;
    if (OpenPlainFile(file, strFile, QIODevice::ReadOnly) && file.size() <= kMaxFileSize) {
        const QImage picture = QImage::fromData(file.read(kMaxFileSize), "BMP");
        if (!picture.isNull())
            return picture;
    }
    return BuiltIn();
}

QImage CTitleLabelPicture::WithNumber(const QImage& picture, const QString& strNumber) {
    // QPainter cannot draw on a palette image, which a BMP may be, so the copy is converted first;
    // the caller's picture stays without a number.
    QImage copy = picture.convertToFormat(QImage::Format_RGB32);
    QPainter painter(&copy);
    // "Arial" (its metric stand-in here) with a character cell 40 pixels high, bold.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(35);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.drawText(NumberRect(), Qt::AlignLeft | Qt::AlignTop, strNumber);
    return copy;
}
