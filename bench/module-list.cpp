// module-list [RUNS]: listing the modules of a pen whose module list is about 700 KB with
// Count=256 (the most the library reads), through CTaliInfo::GetModule and GetModuleIndex as the
// install dialog does. Prints the median time of each call over RUNS runs (5 by default).

#include "pen/PenList.h"
#include "pen/TaliInfo.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// 256 modules and enough short other lines to reach about 700 KB: the cost of a lookup that scans
// grows with the number of lines.
QByteArray ModuleList() {
    QByteArray text = "[Modules]\r\nCount=256\r\nCurrent=255\r\n";
    for (int i = 0; i < 256; ++i)
        text += QByteArray("Name[") + QByteArray::number(i) + "]=MODULE" + QByteArray::number(i) +
                "\r\nKey[" + QByteArray::number(i) + "]=KEY" + QByteArray::number(i) + "\r\nType[" +
                QByteArray::number(i) + "]=1\r\n";
    while (text.size() < 700 * 1024)
        text += "Pad=0\r\n";
    return text;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    const int nRuns = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    QTemporaryDir dir;
    PenSettings settings;
    settings.nSpecial = 9;
    settings.strModules = QStringLiteral("A:1");
    const QString strRoot = dir.path() + QStringLiteral("/pen/");
    if (const Result made = MakePen(strRoot, settings); !made) {
        std::fprintf(stderr, "module-list: %s\n", qPrintable(made.strError));
        return 1;
    }
    QFile list(strRoot + QStringLiteral("SWITCH.DAT"));
    const QByteArray bytes = ModuleList();
    if (!list.open(QIODevice::WriteOnly | QIODevice::Truncate) || list.write(bytes) != bytes.size())
        return 1;
    list.close();

    std::vector<double> listing, index;
    for (int run = 0; run < nRuns; ++run) {
        QString strList;
        QElapsedTimer timer;
        timer.start();
        const int nCurrent = CTaliInfo::GetModule(strRoot, strList, 0, 0);
        listing.push_back(timer.nsecsElapsed() / 1e9);
        timer.restart();
        const QString strKey = CTaliInfo::GetModuleIndex(strRoot, 255);
        index.push_back(timer.nsecsElapsed() / 1e9);
        if (nCurrent != 255 || strList.count(u'|') != 255 || strKey != QStringLiteral("KEY255")) {
            std::fprintf(stderr, "module-list: wrong answer\n");
            return 1;
        }
    }
    std::printf("module list of %lld bytes, 256 modules, %d runs\n",
                static_cast<long long>(bytes.size()), nRuns);
    std::printf("GetModule      median %.4f s\n", Median(listing));
    std::printf("GetModuleIndex median %.4f s\n", Median(index));
    return 0;
}
