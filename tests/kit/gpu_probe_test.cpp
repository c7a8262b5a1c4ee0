// Which device folders count as having a graphics device (a fake /dev each).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "kit/gpu_probe.h"
#include "test_support.h"

TEST(GpuProbe, DeviceNodesDecide) {
    struct Case {
        std::vector<std::string> entries;
        bool gpu;
    } cases[] = {
        {{}, false},                                      // no /dev/dri at all (a container, Xvfb)
        {{"dri/by-path/pci-0000:00:02.0-card"}, false},   // only links' folder
        {{"null", "tty0", "fb0"}, false},
        {{"dri/card0"}, true},
        {{"dri/renderD128"}, true},
        {{"nvidia0", "nvidiactl"}, true},
        {{"dxg"}, true},
    };
    for (const Case& c : cases) {
        testing_support::TempDir dev;
        std::string listed;
        for (const std::string& e : c.entries) {
            std::filesystem::path p = dev.path / e;
            std::filesystem::create_directories(p.parent_path());
            std::ofstream(p.string()).put('\n');
            listed += e + " ";
        }
        EXPECT_EQ(kit::hasGpuDevice(dev.path.string()), c.gpu) << listed;
    }
    EXPECT_FALSE(kit::hasGpuDevice("/no/such/folder"));
}
