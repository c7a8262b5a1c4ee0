#include "engine/frame_loop.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "debug/debug_logs.h"
#include "engine/dispatcher.h"
#include "engine/engine.h"
#include "engine/startup.h"
#include "kit/files.h"
#include "kit/png_io.h"
#include "screens/save_data.h"
#include "screens/screen_mode.h"
#include "screens/system_menu.h"
#include "screens/window_menu.h"
#include "sound/sound_channels.h"

namespace engine {

namespace {

void takeScreenshots(Engine& e, int32_t frame) {
    for (const ScreenshotRequest& shot : e.options.screenshots) {
        if (shot.frame != frame) continue;
        if (kit::writePngFile(kit::kitBackBuffer(e.kit), shot.path)) continue;
        std::fprintf(stderr, "orbe: cannot write the screenshot %s\n", shot.path.c_str());
        e.clock.exitStatus = kExitOutputNotWritten;
    }
}

// Whether a file was there and when it was last written: the sound output is
// written at the kit's shutdown, which reports nothing, so the run compares
// the file before and after to know whether it was written.
struct FileMark {
    bool exists = false;
    std::filesystem::file_time_type written{};
};

FileMark markFile(const std::string& path) {
    std::error_code ec;
    FileMark mark;
    mark.written = std::filesystem::last_write_time(path, ec);
    mark.exists = !ec && std::filesystem::is_regular_file(path, ec);
    return mark;
}

void checkAudioOut(Engine& e, const FileMark& before) {
    const std::string& path = e.options.audioOutPath;
    if (path.empty()) return;
    FileMark after = markFile(path);
    if (after.exists && (!before.exists || after.written != before.written)) return;
    std::fprintf(stderr, "orbe: cannot write the sound output %s\n", path.c_str());
    e.clock.exitStatus = kExitOutputNotWritten;
}

// A run ended before its first frame without a failure: say why.
void sayWhyNoGame(Engine& e, const char* why) {
    std::error_code ec;
    std::string dir = std::filesystem::current_path(ec).string();
    std::fprintf(stderr, "orbe: %s in %s; nothing to play (run orbe in a game folder, or give --game DIR)\n", why,
                 dir.c_str());
}

bool screenSizeShowable(const InstallSettings& s) {
    return s.screenWidth > 0 && s.screenHeight > 0 && s.screenWidth <= kMaxScreenSide &&
           s.screenHeight <= kMaxScreenSide;
}

// The start ends before the window opens, with status 1.
bool refuseStart(Engine& e, const std::string& why) {
    std::fprintf(stderr, "orbe: %s\n", why.c_str());
    e.clock.exitStatus = kExitStartFailed;
    kit::kitReleaseInstanceLock(e.kit);
    return false;
}

void configureWindow(Engine& e) {
    InstallSettings& s = e.settings;
    e.kit.window.width = s.screenWidth;
    e.kit.window.height = s.screenHeight;
    kit::kitSetResizable(e.kit, s.windowSizeMode != 1);
    e.clock.windowScale = 1.0;
    if (s.windowSizeMode == 0) {
        int32_t w, h, workArea;
        kit::kitDesktopSize(e.kit, w, h, workArea);
        e.clock.windowScale = startWindowScale(s.windowSizeMode, s.screenHeight, workArea);
        if (e.clock.windowScale != 1.0) kit::kitSetWindowScale(e.kit, e.clock.windowScale);
    }
    kit::kitSetCaption(e.kit, s.windowCaption);
    screens::applyScaleFilter(e);
}

// Shows the window's first (black) picture once before the game starts. The
// game does not wait 200 ms on it: the kit's window is on the screen as soon
// as it is made, and that wait only delayed the game's own first picture.
void startupPresent(Engine& e) { kit::kitPresent(e.kit); }

}  // namespace

bool runFrame(Engine& e) {
    kit::kitBeginFrame(e.kit, e.clock.frameCounter);
    e.clock.frameStartTime = kit::kitNowMs(e.kit);
    perFrameStep(e);
    if (kit::kitProcessMessages(e.kit) == -1) return false;
    e.clock.framesToSkip = framesToSkipFor(kit::kitNowMs(e.kit) - e.clock.frameStartTime);
    kit::kitPresent(e.kit);
    takeScreenshots(e, e.clock.frameCounter);
    ++e.clock.frameCounter;
    return true;
}

void shutdownEngine(Engine& e) {
    debug::writeDebugLogs(e);
    if (e.settings.screenMode == screens::kScreenFull) {
        screens::switchScreenMode(e, screens::kScreenWindow);
        // The next start opens in full screen again.
        kit::settingsWriteInt(e.kit.settings, gameKeySection(e.settings), "CFG_SCR", 1);
    }
    screens::saveGame(e, 0);
    // The taskbar is the desktop's own on this platform; nothing to show again.
    takeScreenshots(e, -1);
    kit::kitDescribeWindow(e.kit, e.windowReport.width, e.windowReport.height, e.windowReport.caption);
    sound::shutDownSound(e);
    kit::kitShutdown(e.kit);
}

bool startEngine(Engine& e) {
    int32_t workArea = 0;
    kit::kitDesktopSize(e.kit, e.clock.desktopWidth, e.clock.desktopHeight, workArea);
    // Headless runs may run side by side; a second windowed copy ends at once.
    bool windowed = e.kit.kind == kit::BackendKind::Sdl;
    if (windowed && !kit::kitAcquireInstanceLock(e.kit, kInstanceLockName)) {
        const std::string& lock = e.kit.instanceLockPath;
        if (kit::pathKind(lock) == kit::PathKind::Regular)
            std::fprintf(stderr, "orbe: another copy of orbe is already running in a window (it holds %s); ending\n",
                         lock.c_str());
        else
            std::fprintf(stderr, "orbe: cannot make the single-instance lock %s; ending\n", lock.c_str());
        return false;
    }
    if (readInstallSettings(e) != 0) {
        // Only a missing _CONFIG.ORB ends quietly; one that is there but does
        // not read (a FIFO, a folder, no permission) is a failed start.
        kit::PathKind config = kit::pathKind(kit::resolvePath(kConfigFileName));
        if (config == kit::PathKind::Regular)
            return refuseStart(e, std::string(kConfigFileName) + " cannot be read");
        if (config != kit::PathKind::None)
            return refuseStart(e, std::string(kConfigFileName) + " is not a regular file");
        sayWhyNoGame(e, "there is no _CONFIG.ORB");
        kit::kitReleaseInstanceLock(e.kit);
        return false;
    }
    const InstallSettings& s = e.settings;
    if (!screenSizeShowable(s))
        return refuseStart(e, "_CONFIG.ORB asks for a screen of " + std::to_string(s.screenWidth) + " x " +
                                  std::to_string(s.screenHeight) + " pixels; the engine shows 1 to " +
                                  std::to_string(kMaxScreenSide) + " pixels a side");
    configureWindow(e);
    screens::buildWindowMenu(e);
    if (!runStartup(e)) {
        // Only the kit's start ends the sequence early; without a window say how to play anyway.
        bool windowed = e.kit.kind == kit::BackendKind::Sdl;
        std::string why = e.kit.startError.empty() ? "the kit did not start" : e.kit.startError;
        return refuseStart(e, why + (windowed ? "; run with --headless to play without a window" : ""));
    }
    e.started = true;
    // Drawing is in software from CPU-side masters: the kit never loses surfaces,
    // so there is no surface-restore callback to register.
    startupPresent(e);
    return true;
}

void stopEngine(Engine& e) {
    shutdownEngine(e);
    kit::kitReleaseInstanceLock(e.kit);
}

int32_t runEngine(Engine& e) {
    FileMark audioOutBefore = markFile(e.options.audioOutPath);
    if (!startEngine(e)) return e.clock.exitStatus;
    while (e.clock.quitRequested == 0) {
        if (e.options.frameLimit >= 0 && e.clock.frameCounter >= e.options.frameLimit) break;
        if (!runFrame(e)) break;
    }
    stopEngine(e);
    checkAudioOut(e, audioOutBefore);
    // --verbose printed every error as it came; otherwise the author hears of them here.
    if (!e.errors.verbose) std::fputs(debug::errorSummary(e).c_str(), stderr);
    return e.clock.exitStatus;
}

}  // namespace engine
