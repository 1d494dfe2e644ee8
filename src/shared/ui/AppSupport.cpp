#include "shared/ui/AppSupport.h"

#include "platform/Corvex.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QProgressBar>
#include <algorithm>
#include <limits>

QSettings ProgramSettings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quorvi"),
                     QCoreApplication::applicationName());
}

QString ProgramIconFile(const QString& strName) {
    const QString strIcon = Corvex::GetAppDataPath() + strName;
    if (!QFileInfo::exists(strIcon))
        QFile::copy(QStringLiteral(":/icons/") + strName, strIcon);
    return strIcon;
}

QPixmap ReadBuiltInPng(const QString& strPath) {
    QImageReader reader(strPath, "png");
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

QIcon ProgramIcon(const QString& strName) {
    const QPixmap pixmap = ReadBuiltInPng(QStringLiteral(":/icons/") + strName);
    return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}

void PumpMessages() {
    // Without WaitForMoreEvents this returns as soon as the waiting events are handled.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void WaitMilliseconds(int nMilliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < nMilliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents,
                                        nMilliseconds - static_cast<int>(timer.elapsed()));
}

QString GetVersionText() {
    return QStringLiteral(" V") + QCoreApplication::applicationVersion();
}

void CopyProgressRoutine(std::int64_t nTotal, std::int64_t nCopied, QProgressBar* pBar) {
    if (pBar && nTotal != 0) {
        const std::int64_t nPosition = nCopied * 100 / nTotal;
        // A bar takes an int; a position beyond it is out of the bar's range anyway.
        const std::int64_t nClamped = std::clamp<std::int64_t>(
            nPosition, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        pBar->setValue(static_cast<int>(nClamped));
        // The copy runs on the window's thread, so paint now rather than when it is over.
        pBar->repaint();
        if (QWidget* pWindow = pBar->window(); pWindow && pWindow != pBar)
            pWindow->repaint();
    }
    PumpMessages();
}
