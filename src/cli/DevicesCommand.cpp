/*
 * Prints the sound server's capture devices, numbered from 0, each with its volume and its input
 * lines. The device queries all sit between InitAll and UninitAll, and a failed InitAll ends the
 * run with status 1 before any of them.
 */
#include "cli/DevicesCommand.h"

#include "authoring/audio/Sondrel.h"

QString CDevicesCommand::Usage() const {
    return QStringLiteral(
        "usage: lexmora-cli devices\n"
        "\n"
        "Lists the sound server's capture devices in the order the recording window shows them,\n"
        "each with its current recording volume, and below it the device's input lines:\n"
        "\n"
        "  0: DEVICE (volume 40%)\n"
        "      LINE\n"
        "\n"
        "Exit status: 0 listed (also when there is no device), 1 no sound server, 2 wrong\n"
        "arguments.\n");
}

int CDevicesCommand::Run(const QStringList& args, QTextStream& out, QTextStream& err) {
    if (!args.isEmpty())
        return UsageError(err, QStringLiteral("no arguments are taken"));
    if (!Sondrel::InitAll()) {
        err << "lexmora-cli devices: no sound server can be reached\n";
        return 1;
    }
    // An empty list is no error: the loop prints nothing and the status is still 0.
    const QStringList devices = Sondrel::GetDevices();
    for (qsizetype i = 0; i < devices.size(); ++i) {
        out << i << ": " << devices[i] << " (volume " << Sondrel::GetInVol(devices[i]) << "%)\n";
        for (const QString& strLine : Sondrel::GetLineIn(devices[i]))
            out << "    " << strLine << '\n';
    }
    Sondrel::UninitAll();
    return 0;
}
