// The recording commands of lexmora-cli against a private sound server.
#include "CliRun.h"
#include "PulseServer.h"

#include <gtest/gtest.h>

TEST(RecordCommandsTest, DevicesListsTheSourcesWithTheirLinesAndVolume) {
    CPulseServer server;
    START_PULSE_SERVER_OR_SKIP(server);
    const CliRun run = RunCli({QStringLiteral("devices")});
    ASSERT_EQ(run.nExit, 0) << run.strErr.toStdString();
    const QStringList lines = run.strOut.split(u'\n', Qt::SkipEmptyParts);
    // Two devices (the sine and the FIFO source, not the output's monitor), each with one line.
    ASSERT_EQ(lines.size(), 4) << run.strOut.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("0: "))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("(volume 100%)"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("    ")));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("1: ")));

    EXPECT_EQ(RunCli({QStringLiteral("devices"), QStringLiteral("extra")}).nExit, 2);
}

TEST(RecordCommandsTest, DevicesWithoutAServerSaysSo) {
    qputenv("PULSE_SERVER", "unix:/nonexistent/native");
    const CliRun run = RunCli({QStringLiteral("devices")});
    EXPECT_EQ(run.nExit, 1);
    EXPECT_TRUE(run.strErr.contains(QStringLiteral("no sound server"))) << run.strErr.toStdString();
}
