// vorn-cli under limits that the shell sets: too little memory for what it reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#ifdef VORN_CLI_READS_PICTURES
#include <QImage>
#endif

#include "address_sanitizer.h"
#include "cli_bank.h"
#include "cli_run.h"
#include "cli_run_shell.h"
#include "temp_folder.h"

namespace vorn {
namespace {

using testing::CliRun;
using testing::kAddressSanitizer;
using testing::kBank;
using testing::Quote;
using testing::RunCli;
using testing::TempFolder;

// The shell's limit on the address space of what it runs, in kilobytes.
std::string AddressSpaceLimit(std::size_t kilobytes) {
    return "ulimit -v " + std::to_string(kilobytes);
}

// The smallest address space, to a megabyte, in which vorn-cli lints a bank of three records.
std::size_t SmallestAddressSpaceKb(const TempFolder& folder) {
    folder.Write("small.dat", kBank);
    std::size_t fails = 1 << 10, works = 4 << 20;
    while (works - fails > (1 << 10)) {
        const std::size_t middle = (fails + works) / 2;
        const CliRun run = RunCli(folder, {"lint", "--bank", "small.dat"}, "", VORN_CLI,
                                  AddressSpaceLimit(middle));
        (run.status == 1 && run.err.empty() ? works : fails) = middle;
    }
    return works;
}

// Running out of memory ends each command that reads a bank with the reason on standard error
// and status 1, and nothing written.
TEST(Cli, RunningOutOfMemoryIsAMessageAndStatusOne) {
    if (kAddressSanitizer) GTEST_SKIP() << "AddressSanitizer's own allocator ends the program";
    TempFolder folder;
    std::string bytes;
    for (int i = 1; i <= 800000; ++i) {
        const std::string number = std::to_string(i);
        bytes += "\"q" + number + "\",\"a\",\"q" + number + "\"\r\n";
    }
    folder.Write("vorn.dat", bytes);  // 20 MB
    const std::size_t limitKb = SmallestAddressSpaceKb(folder) + (8 << 10);
    const std::vector<std::vector<std::string>> commands = {
        {"lint"}, {"stats"}, {"load"}, {"merge", "--output", "out.dat", "vorn.dat", "vorn.dat"}};
    for (const auto& args : commands) {
        const CliRun run = RunCli(folder, args, "", VORN_CLI, AddressSpaceLimit(limitKb));
        EXPECT_EQ(run.status, 1) << args[0];
        EXPECT_EQ(run.err, "vorn-cli " + args[0] + ": vorn.dat: " + std::strerror(ENOMEM) + "\n");
        EXPECT_FALSE(std::filesystem::exists(folder.Path("out.dat")));
        // With the memory it needs, the same command works.
        const CliRun unlimited = RunCli(folder, args);
        EXPECT_EQ(unlimited.status, 0) << args[0];
        EXPECT_EQ(unlimited.err, "") << args[0];
    }
}

#ifdef VORN_CLI_READS_PICTURES
// Memory running out while a picture is prepared is said, never an empty reading with status 0.
TEST(Cli, RecognizeRunningOutOfMemoryFails) {
    if (kAddressSanitizer) GTEST_SKIP() << "AddressSanitizer's own allocator ends the program";
    TempFolder folder;
    folder.Write("vorn.dat", kBank);
    QImage striped(4000, 4000, QImage::Format_Grayscale8);
    for (int y = 0; y < striped.height(); ++y) {
        std::fill_n(striped.scanLine(y), striped.width(), y % 3 == 0 ? 0 : 255);
    }
    ASSERT_TRUE(striped.save(QString::fromStdString(folder.Path("big.png")), "PNG"));
    const std::string limited = folder.Write(
        "limited.sh", "#!/bin/sh\nulimit -v 200000\nexec " + Quote(VORN_CLI) + " \"$@\"\n");
    std::filesystem::permissions(limited, std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
    const CliRun run = RunCli(folder, {"recognize", "big.png"}, "", limited);
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("vorn-cli recognize: "), std::string::npos) << run.err;
}
#endif

}  // namespace
}  // namespace vorn
