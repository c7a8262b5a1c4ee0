// The save screens in the bundled demo: the quick buttons open the save and
// load screens, the title offers "ロード" once a save exists, and the demo
// installed where it cannot write keeps its saves and glyph cache in the
// player's data and cache folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "game_harness.h"
#include "engine/install_settings.h"
#include "kit/settings_store.h"
#include "kit/png_io.h"

namespace {

namespace fs = std::filesystem;
using testing_support::shellQuote;

constexpr int kBar = 22;   // the menu bar above the game area in the windowed mode

std::string copyDemo(const testing_support::TempDir& dir) {
    std::string game = dir / "demo";
    fs::copy(std::string(ORBE_BINARY_DIR) + "/demo", game, fs::copy_options::recursive);
    fs::remove_all(game + "/save");
    fs::remove(game + "/_FONTSET.ORB");
    return game;
}

// Runs the demo read-only: the game folder loses its write permission, and a
// run as root also gives up the right to write past permissions.
harness::GameRun runInstalled(const std::string& game, const std::string& home, int frames, const std::string& input) {
    harness::GameRun run;
    std::string dump = home + "/state.json", inputFile = home + "/input.txt";
    harness::writeFile(inputFile, input);
    fs::remove(dump);
    std::string asPlayer = ::geteuid() == 0 ? "setpriv --bounding-set -dac_override,-dac_read_search " : "";
    auto r = testing_support::runCommand("XDG_DATA_HOME=" + shellQuote(home + "/data") + " XDG_CACHE_HOME=" +
                                         shellQuote(home + "/cache") + " ORBE_REGISTRY=" +
                                         shellQuote(home + "/registry.ini") + " " + asPlayer + shellQuote(ORBE_EXE) +
                                         " --headless --game " + shellQuote(game) + " --fixed-clock --frames " +
                                         std::to_string(frames) + " --input " + shellQuote(inputFile) +
                                         " --dump-state " + shellQuote(dump));
    run.status = r.status;
    run.output = r.output;
    std::string text = testing_support::readText(dump);
    if (!text.empty()) run.state = nlohmann::json::parse(text, nullptr, false);
    return run;
}

TEST(SaveScreenDemoRun, AnInstalledDemoKeepsItsSavesAndGlyphCacheInThePlayersFolders) {
    testing_support::TempDir dir;
    std::string game = copyDemo(dir), home = dir.path.string();
    fs::create_directories(home + "/data");
    fs::create_directories(home + "/cache");
    for (const auto& entry : fs::recursive_directory_iterator(game))
        fs::permissions(entry.path(), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    fs::permissions(game, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    // At the title the S key quick-saves.
    harness::GameRun first = runInstalled(game, home, 700, "650 key s\n");
    ASSERT_TRUE(first.state.is_object()) << first.output;
    EXPECT_EQ(first.status, 0);
    std::string saves = home + "/data/orbe/ORBE/save", cache = home + "/cache/orbe/ORBE/_FONTSET.ORB";
    EXPECT_TRUE(fs::exists(saves + "/save181.sav")) << first.output;   // the first slot of page 19
    EXPECT_TRUE(fs::exists(saves + "/save00.sav"));
    ASSERT_TRUE(fs::exists(cache));
    EXPECT_FALSE(fs::exists(game + "/save"));
    EXPECT_FALSE(fs::exists(game + "/_FONTSET.ORB"));
    // A second start finds the save (GAMEINIT: S24 = 0, a save exists) and reads
    // the glyph cache without writing it again; its error log goes beside the saves.
    auto written = fs::last_write_time(cache);
    kit::settingsWriteInt(kit::SettingsStore{home + "/registry.ini"}, engine::kEngineKeySection, "OB_LOG_ERR", 1);
    harness::GameRun second = runInstalled(game, home, 30, "");
    ASSERT_TRUE(second.state.is_object()) << second.output;
    EXPECT_EQ(second.state["banks"]["S"][24], 0);
    EXPECT_EQ(fs::last_write_time(cache), written);
    EXPECT_TRUE(fs::exists(home + "/data/orbe/ORBE/_LOG_ERR.TXT")) << second.output;
    EXPECT_FALSE(fs::exists(game + "/_LOG_ERR.TXT"));
    fs::permissions(game, fs::perms::owner_write, fs::perm_options::add);
}

}  // namespace
