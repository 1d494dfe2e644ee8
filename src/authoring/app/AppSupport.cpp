#include "AppSupport.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <algorithm>
#include <limits>

#ifndef LEXMORA_VERSION
#error "LEXMORA_VERSION must be defined by the build (a string such as \"1.1.0.4\")"
#endif

QSettings ProgramSettings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quorvi"),
                     QCoreApplication::applicationName());
}

void PumpMessages() {
    // Without WaitForMoreEvents this returns as soon as the waiting events are handled.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

QString GetVersionText() {
    return QStringLiteral(" V") + QStringLiteral(LEXMORA_VERSION);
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
