/*
 * Runs a Kit from creation to shutdown and carries input, time and frames between the engine and
 * its backend. kitCreate picks the backend and starts the clock, and kitStart makes the back
 * buffer and opens the window. From then on kitBeginFrame applies the scripted input due for a
 * frame, and kitPresent shows the picture, paces it and moves movies and sound along. Pointer
 * positions are mapped between window and back buffer through kitPresentRect. Scripted clicks and
 * key taps last one frame: they are noted in pending lists that the next kitBeginFrame undoes.
 */
#include "kit/kit.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>

#include "kit/movie.h"
#include "kit/sound.h"
#include "kit/text_encoding.h"

namespace kit {

namespace {

// The steady clock does not jump when the system time is set; only differences between two
// readings mean anything.
int64_t realNowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// ORBE_DISPLAY_SCALE: window units per game pixel at scale 1.0 (1 when unset or not a number in range).
double displayScaleFromEnvironment() {
    const char* text = std::getenv("ORBE_DISPLAY_SCALE");
    if (!text || !*text) return 1.0;
    char* end = nullptr;
    double v = std::strtod(text, &end);
    // The text must be a number to its last character, so "2x" gives 1.0. A NaN fails both
    // comparisons and gives 1.0 as well.
    return *end == '\0' && v >= kMinDisplayScale && v <= kMaxDisplayScale ? v : 1.0;
}

}  // namespace

// The menu bar is added unscaled. A 640 x 480 game at scale 1.5 and display scale 1, with a bar of
// 20, needs 960 x 740.
void kitNormalClientSize(const Kit& kit, int32_t& width, int32_t& height) {
    double units = kit.window.currentScale * kit.window.displayScale;
    width = static_cast<int32_t>(std::lround(kit.window.width * units));
    height = static_cast<int32_t>(std::lround(kit.window.height * units)) + menuBarHeight(kit.menu);
}

namespace {

// In a normal window the size follows from the scale until the window has reported one of its own
// (clientFromWindow); in the other modes the stored client size holds.
void clientSize(const Kit& kit, int32_t& width, int32_t& height) {
    if (kit.window.mode == WindowMode::Normal && !kit.window.clientFromWindow) {
        kitNormalClientSize(kit, width, height);
        return;
    }
    width = kit.window.clientWidth;
    height = kit.window.clientHeight;
}

// The back buffer's size; before the kit starts, the game screen's.
void bufferSize(const Kit& kit, int32_t& width, int32_t& height) {
    // kitSetGraphicsMode can give the buffer a size other than the window's, so the buffer itself
    // is asked once it exists.
    bool made = !kit.backBufferPixels.pixels.empty();
    width = made ? kit.backBufferPixels.width : kit.window.width;
    height = made ? kit.backBufferPixels.height : kit.window.height;
}

// Window units to drawable pixels: at a pixelRatio of 2, 10 units are 20 pixels.
int32_t toPixels(const Kit& kit, int32_t units) {
    return static_cast<int32_t>(std::lround(units * kit.window.pixelRatio));
}

}  // namespace

PresentRect kitPresentRect(const Kit& kit) {
    int32_t w, h, bw, bh;
    clientSize(kit, w, h);
    bufferSize(kit, bw, bh);
    // The picture is fitted into what the menu bar leaves. With a ratio of 2, a client height of
    // 500 and a bar of 20, that is 1000 - 40 = 960 pixels.
    int32_t bar = toPixels(kit, menuBarHeight(kit.menu));
    return fitBackBuffer(toPixels(kit, w), toPixels(kit, h) - bar, bar, bw, bh, kit.window.filter);
}

void kitMouseFromWindow(Kit& kit, int32_t windowX, int32_t windowY) {
    int32_t bw, bh;
    bufferSize(kit, bw, bh);
    drawableToBuffer(kitPresentRect(kit), bw, bh, toPixels(kit, windowX), toPixels(kit, windowY), kit.input.mouseX,
                     kit.input.mouseY);
    // The menu bar lies above the game area: negative y there, one window unit a step.
    int32_t bar = menuBarHeight(kit.menu);
    // With a bar of 20, windowY 5 becomes -15. kitMovePointer undoes this by adding the bar again.
    if (windowY < bar) kit.input.mouseY = windowY - bar;
}

void kitPointerEvent(Kit& kit, PointerAction action, int32_t button, int32_t windowX, int32_t windowY) {
    kitMouseFromWindow(kit, windowX, windowY);
    if (action == PointerAction::Release) {
        // button is a bit mask as in InputState::buttons. A release counts wherever the pointer
        // is, so a button pressed over the game and let go over the menu bar does not stay down.
        kit.input.buttons &= ~button;
    } else if (action == PointerAction::Press) {
        // A press on the menu bar never reaches the engine's buttons: the left one goes to the
        // menu and the others are dropped.
        if (windowY >= menuBarHeight(kit.menu))
            kit.input.buttons |= button;
        else if (button == 1)
            menuClickAt(kit.menu, windowX, windowY);
    }
}

void kitWindowResizedByPlayer(Kit& kit, int32_t width, int32_t height) {
    if (kit.window.mode != WindowMode::Normal) return;   // only a framed window has a frame to drag
    int32_t gameH = height - menuBarHeight(kit.menu);
    double unit = kit.window.displayScale > 0 ? kit.window.displayScale : 1.0;
    if (width <= 0 || gameH <= 0) return;
    double sx = width / (kit.window.width * unit);
    double sy = gameH / (kit.window.height * unit);
    // The smaller ratio keeps the whole screen visible. A 640 x 480 game at display scale 1,
    // dragged to 1280 x 720 below the menu bar, has ratios 2.0 and 1.5 and gets 1.5.
    double scale = std::min(sx, sy);
    // Only currentScale follows the player; window.scale keeps the value that was asked for.
    // Differences of rounding size are ignored.
    if (std::fabs(scale - kit.window.currentScale) > 1e-6) kit.window.currentScale = scale;
}

int32_t kitSetGraphicsMode(Kit& kit, int32_t width, int32_t height) {
    if (width <= 0 || height <= 0 || width > kMaxBackBufferSide || height > kMaxBackBufferSide) return -1;
    // Asking for the present size again succeeds without clearing the picture.
    if (kit.backBufferPixels.width == width && kit.backBufferPixels.height == height &&
        !kit.backBufferPixels.pixels.empty())
        return 0;
    Image buffer = makeImage(width, height, false);
    // The new buffer is made before anything is touched, so a failure leaves the old one in use.
    if (buffer.pixels.empty()) return -1;
    // Draws recorded so far belong to the old buffer and have to be carried out before it is
    // replaced.
    kitFlushDraws(kit);
    kit.backBufferPixels = std::move(buffer);
    // Nothing recorded for the old size is known to be in the new buffer.
    kit.frameCommands.pending.clear();
    kit.frameCommands.held.clear();
    kit.frameCommands.heldValid = false;
    kit.frameCommands.drawnSincePresent = true;
    kitClearBackBuffer(kit, bgra(0, 0, 0));
    return 0;
}

int32_t kitSetWindowMode(Kit& kit, WindowMode mode) {
    WindowMode old = kit.window.mode;
    // Set before the backend is asked, since applyWindowMode reads the mode from the kit. If the
    // backend refuses, the old mode is put back and applied again so that window and field agree.
    kit.window.mode = mode;
    if (!kit.backend) return 0;
    int32_t result = kit.backend->applyWindowMode(kit);
    if (result != 0) {
        kit.window.mode = old;
        kit.backend->applyWindowMode(kit);
    }
    return result;
}

void kitSetScaleFilter(Kit& kit, ScaleFilter filter) {
    kit.window.filter = filter;
    if (kit.started) kit.backend->applyWindow(kit);
}

std::vector<DisplayMode> kitDisplayModes(Kit& kit) {
    std::vector<DisplayMode> modes;
    if (kit.backend) kit.backend->displayModes(modes);
    return modes;
}

void kitMovePointer(Kit& kit, int32_t x, int32_t y) {
    // The engine sees the new position at once, without waiting for the backend to report a move.
    kit.input.mouseX = x;
    kit.input.mouseY = y;
    if (!kit.started || !kit.backend) return;
    int32_t bw, bh, px, py;
    bufferSize(kit, bw, bh);
    bufferToDrawable(kitPresentRect(kit), bw, bh, x, y, px, py);
    double ratio = kit.window.pixelRatio > 0 ? kit.window.pixelRatio : 1.0;
    // Rounding up keeps the pointer from landing short of the target. At a ratio of 1.5, pixel 4
    // becomes unit 3, which maps to pixel 5; rounding down would give unit 2 and pixel 3.
    auto toUnits = [ratio](int32_t v) { return static_cast<int32_t>(std::ceil(v / ratio)); };
    int32_t bar = menuBarHeight(kit.menu);
    kit.backend->warpPointer(kit, toUnits(px), y < 0 ? y + bar : toUnits(py));
}

namespace {

// A scripted pointer event for the window system's own path; a click lets go at the next frame.
void sendToWindow(Kit& kit, const InputEvent& event, int32_t bit) {
    if (!kit.backend) return;
    kit.backend->injectPointer(kit, bit ? PointerAction::Press : PointerAction::Move, bit, event.x, event.y);
    if (!bit) return;
    InputEvent release = event;
    // A pointer event has no use for scanCode, so here it carries the button bit, which
    // kitBeginFrame passes on with the release.
    release.scanCode = bit;
    kit.pendingWindowReleases.push_back(release);
}

void pressButton(Kit& kit, const InputEvent& event, int32_t bit) {
    kitMouseFromWindow(kit, event.x, event.y);
    // A left click on the menu acts at once and sets no button, so there is nothing to release
    // later.
    if (event.y < menuBarHeight(kit.menu) && bit == 1) {
        menuClickAt(kit.menu, event.x, event.y);
        return;
    }
    kit.input.buttons |= bit;
    kit.pendingReleaseButtons.push_back(bit);
}

void recordTextKey(Kit& kit, int32_t scanCode) {
    TextEventKind kind;
    if (kitTextKey(scanCode, kind)) kitRecordTextEvent(kit, kind);
}

void applyEvent(Kit& kit, const InputEvent& event) {
    switch (event.verb) {
    case InputVerb::Click: pressButton(kit, event, 1); break;
    case InputVerb::RightClick: pressButton(kit, event, 2); break;
    case InputVerb::Move: kitMouseFromWindow(kit, event.x, event.y); break;
    case InputVerb::Press: kitPointerEvent(kit, PointerAction::Press, 1, event.x, event.y); break;
    case InputVerb::Release: kitPointerEvent(kit, PointerAction::Release, 1, event.x, event.y); break;
    case InputVerb::Wheel: kit.input.wheel += event.x; break;
    case InputVerb::Key:
        // A tap is down for this frame and let go by the next kitBeginFrame, while KeyDown holds
        // until a KeyUp.
        kit.input.keys[event.scanCode] = 1;
        kit.pendingReleaseKeys.push_back(event.scanCode);
        recordTextKey(kit, event.scanCode);
        break;
    case InputVerb::KeyDown:
        kit.input.keys[event.scanCode] = 1;
        recordTextKey(kit, event.scanCode);
        break;
    case InputVerb::KeyUp: kit.input.keys[event.scanCode] = 0; break;
    case InputVerb::Text: kitRecordTextEvent(kit, TextEventKind::Typed, event.text); break;
    case InputVerb::Drop: kit.input.droppedFiles.push_back(event.text); break;
    case InputVerb::Close: kit.input.closeRequested = true; break;
    case InputVerb::WindowMove: sendToWindow(kit, event, 0); break;
    case InputVerb::WindowClick: sendToWindow(kit, event, 1); break;
    case InputVerb::WindowRightClick: sendToWindow(kit, event, 2); break;
    case InputVerb::WindowSize:
        if (kit.backend) kit.backend->resizeLikePlayer(kit, event.x, event.y);
        break;
    }
}

}  // namespace

namespace {

// Screens come and go with full-screen pictures of several megabytes. By
// default the C library hands each one to the system when it is freed and
// asks for fresh pages at the next, so every opening pays for clearing and
// mapping them again. Kept in the heap, the freed pages serve the next
// picture as they are.
void keepLargeBuffersForReuse() {
#if defined(__GLIBC__)
    // mallopt settings hold for the whole process, so a second Kit need not repeat them.
    static bool done = false;
    if (done) return;
    done = true;
    // A 1920 x 1080 picture takes 8,294,400 bytes, well under these 32 MiB, so it comes from the
    // heap instead of a mapping of its own. The trim threshold then lets up to 256 MiB of free
    // memory stay at the heap's top.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);   // the largest value the library takes
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
#endif
}

}  // namespace

void kitCreate(Kit& kit, BackendKind kind) {
    keepLargeBuffersForReuse();
    kit.kind = kind;
    // The hook flushes the recorded draws before a drawable changes, so they are carried out with
    // the old contents. It reaches the kit through the raw address in changeUser, so a Kit must
    // not move after kitCreate.
    kit.renderer.drawables.beforeChange = [](void* user) { flushDraws(*static_cast<Kit*>(user)); };
    kit.renderer.drawables.changeUser = &kit;
    kit.backend = kind == BackendKind::Sdl ? makeSdlBackend() : makeHeadlessBackend();
    kit.clock.originNs = realNowNs();
    kit.window.displayScale = displayScaleFromEnvironment();
    if (kit.settings.path.empty()) kit.settings.path = defaultSettingsPath();
}

// Time now stands still between frames: kitPresent adds stepMs each time, so with a step of 16
// kitNowMs reads 48 after three presents.
void kitUseFixedClock(Kit& kit, int32_t stepMs) {
    kit.clock.fixed = true;
    kit.clock.stepMs = stepMs;
    kit.clock.virtualMs = 0;
}

int32_t kitNowMs(Kit& kit) {
    if (kit.clock.fixed) return static_cast<int32_t>(kit.clock.virtualMs);
    return static_cast<int32_t>((realNowNs() - kit.clock.originNs) / 1000000);
}

int64_t kitNowUs(Kit& kit) {
    if (kit.clock.fixed) return kit.clock.virtualMs * 1000;
    return (realNowNs() - kit.clock.originNs) / 1000;
}

int32_t kitStartSeed(Kit& kit) {
    if (kit.clock.fixed) return 0;   // deterministic runs
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // Seconds since local midnight: 09:05:07 gives 32400 + 300 + 7 = 32707.
    return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

LocalTime kitLocalTime(Kit& kit) {
    // Under the fixed clock every run sees the same moment, so saved captions repeat.
    if (kit.clock.fixed) return LocalTime{2024, 5, 1, 9, 5, 7};
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // std::tm counts years from 1900 and months from 0.
    return LocalTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

int32_t kitRefreshRate(Kit& kit) { return kit.backend ? kit.backend->refreshRate() : 60; }

bool kitStart(Kit& kit) {
    if (kit.started) return true;
    // The buffer and the scale are set before the backend opens, because the window's size and the
    // pointer mapping are worked out from them. If opening fails, started stays false and kitStart
    // can be called again.
    kit.backBufferPixels = makeImage(kit.window.width, kit.window.height, false);
    if (kit.backBufferPixels.pixels.empty()) {
        kit.startError = "cannot make a back buffer of " + std::to_string(kit.window.width) + " x " +
                         std::to_string(kit.window.height) + " pixels";
        return false;
    }
    kitClearBackBuffer(kit, bgra(0, 0, 0));
    kit.window.currentScale = kit.window.scale;
    if (!kit.backend || !kit.backend->open(kit)) return false;
    kit.started = true;
    int32_t hz = kitRefreshRate(kit);
    // 60 Hz gives 16,666,666 ns a frame; a rate of 0 or less counts as 60.
    kit.clock.framePeriodNs = 1000000000LL / (hz > 0 ? hz : 60);
    // Zero lies in the past, so the first present is due at once.
    kit.clock.nextPresentNs = 0;
    return true;
}

// Also works on a kit that never started: only closing the backend depends on started, and the
// temporary directory is removed either way.
void kitShutdown(Kit& kit) {
    kitDeleteAllMovies(kit);
    kitCloseSoundOutput(kit);
    if (kit.started && kit.backend) kit.backend->close(kit);
    kit.started = false;
    removeTempDirectory(kit.temp);
}

void kitSetCaption(Kit& kit, const std::string& captionCp932) {
    kit.window.caption = captionCp932;
    if (kit.started) kit.backend->applyWindow(kit);
}

void kitSetResizable(Kit& kit, bool resizable) {
    kit.window.resizable = resizable;
    if (kit.started) kit.backend->applyWindow(kit);
}

void kitSetWindowScale(Kit& kit, double scale) {
    if (scale <= 0) return;
    // scale is what the engine asked for and currentScale what is in force; a resize by the player
    // changes only the second.
    kit.window.scale = scale;
    kit.window.currentScale = scale;
    if (kit.started) kit.backend->applyWindow(kit);
}

double kitWindowScale(const Kit& kit) { return kit.window.currentScale; }

void kitDescribeWindow(Kit& kit, int32_t& width, int32_t& height, std::string& captionUtf8) {
    kit.backend->describeWindow(kit, width, height, captionUtf8);
}

void kitDesktopSize(Kit& kit, int32_t& width, int32_t& height, int32_t& workAreaHeight) {
    kit.backend->desktopSize(width, height, workAreaHeight);
}

bool kitCaptureWindow(Kit& kit, Image& out) {
    // Recorded draws are carried out first so that the capture includes them.
    kitFlushDraws(kit);
    return kit.started && kit.backend->captureWindow(kit, out);
}

int32_t kitProcessMessages(Kit& kit) {
    if (kit.started) kit.backend->pollEvents(kit);
    // The request is not cleared here, so later calls keep returning -1 until something resets the
    // flag.
    return kit.input.closeRequested ? -1 : 0;
}

// Returns how long to sleep and books the next slot. In milliseconds, with a period of 16 and a
// present due at 100: at 90 it waits 10 and books 116; at 130 it waits 0 and books 146.
int64_t kitPresentWaitNs(Clock& clock, int64_t nowNs) {
    if (clock.fixed || clock.framePeriodNs <= 0) return 0;
    int64_t due = std::max(clock.nextPresentNs, nowNs);
    // A late present starts a new rhythm instead of hurrying to catch up.
    clock.nextPresentNs = due + clock.framePeriodNs;
    return due - nowNs;
}

void kitPresent(Kit& kit) {
    settleFrame(kit);
    if (kit.started) kit.backend->present(kit);
    ++kit.presentCount;
    if (kit.clock.fixed) {
        // Time moves on before movies and sound are advanced, so they already see the new frame's
        // time.
        kit.clock.virtualMs += kit.clock.stepMs;
    } else if (kit.started) {
        int64_t wait = kitPresentWaitNs(kit.clock, realNowNs());
        if (wait > 0) std::this_thread::sleep_for(std::chrono::nanoseconds(wait));
    }
    kitAdvanceMovies(kit);
    kitAdvanceSound(kit);
}

void kitMessageBox(Kit& kit, const std::string& captionCp932, const std::string& textCp932) {
    std::string caption = cp932ToUtf8(captionCp932);
    std::string text = cp932ToUtf8(textCp932);
    // Recorded before the box is shown, so the text is on the list even while the backend waits
    // for an answer.
    kit.messageBoxes.push_back(text);
    kit.backend->showMessageBox(kit, caption, text);
}

void kitSetInputScript(Kit& kit, std::vector<InputEvent> events) {
    // The events must be in frame order, as parseInputScript leaves them: kitBeginFrame stops at
    // the first one that lies ahead.
    kit.inputScript = std::move(events);
    kit.inputScriptNext = 0;
}

void kitBeginFrame(Kit& kit, int32_t frame) {
    if (frame == kit.inputFrame) return;   // already applied (the start-up looks at frame 0's keys)
    kit.inputFrame = frame;
    // Last frame's releases come before this frame's events. Otherwise clicks on frames 5 and 6
    // would end with the second press wiped out by the first one's release.
    for (int32_t bit : kit.pendingReleaseButtons) kit.input.buttons &= ~bit;
    for (int32_t code : kit.pendingReleaseKeys) kit.input.keys[code] = 0;
    kit.pendingReleaseButtons.clear();
    kit.pendingReleaseKeys.clear();
    std::vector<InputEvent> releases;
    // The list is taken out before the loop, so releases noted from here on wait for the next
    // frame.
    releases.swap(kit.pendingWindowReleases);
    for (const InputEvent& r : releases)
        if (kit.backend) kit.backend->injectPointer(kit, PointerAction::Release, r.scanCode, r.x, r.y);
    // Comparing with <= applies events of skipped frames late instead of losing them.
    while (kit.inputScriptNext < kit.inputScript.size() && kit.inputScript[kit.inputScriptNext].frame <= frame)
        applyEvent(kit, kit.inputScript[kit.inputScriptNext++]);
}

void kitMousePosition(const Kit& kit, int32_t& x, int32_t& y) {
    x = kit.input.mouseX;
    y = kit.input.mouseY;
}

int32_t kitMouseButtons(const Kit& kit) { return kit.input.buttons; }

// Reading empties the counter, so each notch is reported once.
int32_t kitTakeWheel(Kit& kit) {
    int32_t w = kit.input.wheel;
    kit.input.wheel = 0;
    return w;
}

// out256 must have room for kKeyCount bytes.
void kitKeyStates(const Kit& kit, uint8_t* out256) { std::copy(kit.input.keys.begin(), kit.input.keys.end(), out256); }

bool kitWindowActive(const Kit& kit) { return kit.input.active; }

bool kitLatestDroppedFile(const Kit& kit, std::string& path) {
    // The path stays on the list after being read; kitClearDroppedFiles removes it.
    if (kit.input.droppedFiles.empty()) return false;
    path = kit.input.droppedFiles.back();
    return true;
}

bool kitHasDroppedFiles(const Kit& kit) { return !kit.input.droppedFiles.empty(); }

void kitClearDroppedFiles(Kit& kit) { kit.input.droppedFiles.clear(); }

// The lock is held on the open file, not by the file's existence, so a file left behind by an
// earlier run does not block a new one. False means that another holder has the lock or that the
// file cannot be opened.
bool kitAcquireInstanceLock(Kit& kit, const std::string& name) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string dir = runtime && *runtime ? runtime : "/tmp";
    kit.instanceLockPath = dir + "/" + name;
    // O_CLOEXEC keeps a program started from this one from inheriting the descriptor and holding
    // the lock on.
    int fd = ::open(kit.instanceLockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // LOCK_NB makes a second instance fail at once instead of waiting for the first to end.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    // The descriptor has to stay open, since closing it would give up the lock.
    kit.instanceLockFd = fd;
    return true;
}

void kitReleaseInstanceLock(Kit& kit) {
    if (kit.instanceLockFd < 0) return;
    ::flock(kit.instanceLockFd, LOCK_UN);
    ::close(kit.instanceLockFd);
    // Back to -1, so a second release does nothing and cannot close a descriptor number reused
    // elsewhere.
    kit.instanceLockFd = -1;
}

}  // namespace kit
