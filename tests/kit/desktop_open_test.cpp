// Addresses handed to the desktop's opener: which ones open, and that the
// opener gets the address as one argument without a shell in between.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "kit/desktop_open.h"
#include "kit/kit.h"
#include "test_support.h"

namespace {

struct AddressCase {
    const char* address;
    bool opens;
};

TEST(DesktopOpen, OnlyWebPagesAndMailAddressesOpen) {
    const AddressCase cases[] = {
        {"http://example.org/", true},
        {"https://example.org/a?b=c&d=e", true},
        {"HTTPS://EXAMPLE.ORG", true},
        {"mailto:someone@example.org", true},
        {"http://", false},                    // nothing after the scheme
        {"mailto:", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},                      // would read as an option of the opener
        {"/usr/bin/xterm", false},
        {"example.org", false},
        {"http://a.org/\nrm", false},           // control bytes
        {"", false},
    };
    for (const AddressCase& c : cases) EXPECT_EQ(kit::isOpenableAddress(c.address), c.opens) << c.address;
}

TEST(DesktopOpen, HeadlessRecordsTheAddressAndRefusesOthers) {
    kit::Kit k;
    kit::kitCreate(k, kit::BackendKind::Headless);
    k.opener.program = "/nonexistent/opener";   // never started headless
    EXPECT_EQ(kit::kitOpenAddress(k, "https://example.org/page"), kit::OpenResult::Opened);
    EXPECT_EQ(kit::kitOpenAddress(k, "file:///etc/passwd"), kit::OpenResult::Refused);
    ASSERT_EQ(k.opener.handed.size(), 1u);
    EXPECT_EQ(k.opener.handed[0], "https://example.org/page");
}

// The opener is a script that writes its argument count and arguments to a
// file; shell syntax in the address must arrive as plain text and run nothing.
TEST(DesktopOpen, TheOpenerGetsExactlyOneArgumentAndNoShellRunsIt) {
    testing_support::TempDir dir;
    std::string out = (dir.path / "args.txt").string();
    std::string marker = (dir.path / "ran").string();
    std::string opener = (dir.path / "opener.sh").string();
    {
        std::ofstream f(opener);
        f << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" << out << ".tmp\"\nmv \"" << out << ".tmp\" \"" << out
          << "\"\n";
    }
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    std::string address = "https://example.org/a b;touch " + marker + "&$(touch " + marker + ")";
    ASSERT_TRUE(kit::spawnDetached(opener, address));
    for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(testing_support::readText(out), "1\n" + address + "\n");
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(DesktopOpen, AMissingOpenerIsAFailureNotACrash) {
    EXPECT_FALSE(kit::spawnDetached("/nonexistent/opener", "https://example.org/"));
}

}  // namespace
