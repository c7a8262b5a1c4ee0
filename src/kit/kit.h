// The kit: the engine's platform layer. One Kit value holds the window, the
// input, the clock, the back buffer, the CPU-side images, the settings store
// and the temporary directory. Two backends stand behind it: sdl (a real
// window) and headless (no window; input from a script; frames in memory).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/desktop_open.h"
#include "kit/display_mode.h"
#include "kit/files.h"
#include "kit/frame_commands.h"
#include "kit/image.h"
#include "kit/input_script.h"
#include "kit/input_state.h"
#include "kit/menu_bar.h"
#include "kit/present_geometry.h"
#include "kit/render.h"
#include "kit/settings_store.h"

namespace kit {

enum class BackendKind { Sdl, Headless };

struct Kit;
struct Mixer;
struct MovieSystem;
struct SoundSystem;

// The one interface with two implementations: how the kit meets the platform.
class Backend {
public:
    virtual ~Backend() = default;
    virtual bool open(Kit& kit) = 0;                 // make the window (or nothing, headless)
    virtual void close(Kit& kit) = 0;
    virtual void applyWindow(Kit& kit) = 0;          // caption, resizing rule or scale changed
    virtual void pollEvents(Kit& kit) = 0;           // gather pending input into kit.input
    virtual void present(Kit& kit) = 0;              // show the back buffer (and the menu bar)
    virtual void showMessageBox(Kit& kit, const std::string& captionUtf8, const std::string& textUtf8) = 0;
    virtual void desktopSize(int32_t& width, int32_t& height, int32_t& workAreaHeight) = 0;
    // The window as the platform shows it: client size and caption (UTF-8).
    virtual void describeWindow(Kit& kit, int32_t& width, int32_t& height, std::string& captionUtf8) = 0;
    virtual int32_t refreshRate() { return 60; }
    // The window's pixels as last presented (menu bar included); false without a window.
    virtual bool captureWindow(Kit&, Image&) { return false; }
    // Plays the mixer through an audio device (its thread calls mixerRender); false without one.
    virtual bool openAudio(Kit&, Mixer&) { return false; }
    virtual void closeAudio(Kit&) {}
    // Moves the system pointer to window pixels; without a window there is none to move.
    virtual void warpPointer(Kit&, int32_t /*windowX*/, int32_t /*windowY*/) {}
    // Lets the platform's text entry (and its input method) reach the window, or stops it.
    virtual void enableTextInput(Kit&, bool /*on*/) {}
    // Shows the window as kit.window.mode says; 0 on success.
    virtual int32_t applyWindowMode(Kit& kit) = 0;
    // The display's modes in the platform's order.
    virtual void displayModes(std::vector<DisplayMode>& modes) = 0;
    // A pointer event at window units, sent the way the window system sends its own.
    virtual void injectPointer(Kit& kit, PointerAction action, int32_t button, int32_t x, int32_t y) = 0;
    // Resizes the window's client area as the player dragging its frame would.
    virtual void resizeLikePlayer(Kit& kit, int32_t width, int32_t height) = 0;
};

struct Clock {
    bool fixed = false;
    int32_t stepMs = 16;       // fixed clock: each present advances the clock this much
    int64_t virtualMs = 0;
    int64_t originNs = 0;      // real clock: the moment the kit was made
    int64_t framePeriodNs = 0; // real clock: one refresh of the display (set when the kit starts)
    int64_t nextPresentNs = 0; // real clock: a present before this moment waits for it
};

// The longest back-buffer side: 16384 is the largest texture side common GPUs
// take, and it keeps a back buffer within 1 GiB.
constexpr int32_t kMaxBackBufferSide = 16384;
// The range ORBE_DISPLAY_SCALE may give.
constexpr double kMinDisplayScale = 0.5;
constexpr double kMaxDisplayScale = 8.0;

// How the window stands on the desktop.
enum class WindowMode {
    Normal,       // a framed window sized by the display scale
    FullScreen,   // the desktop's full screen at the desktop's own resolution
    Maximised,    // a borderless window over the usable desktop
};

struct WindowSettings {
    int32_t width = 640;        // game screen size
    int32_t height = 480;
    std::string caption;        // CP932 bytes
    bool resizable = true;
    double scale = 1.0;         // display scale asked for by the engine
    double currentScale = 1.0;  // display scale the window has now (the player may drag the frame)
    WindowMode mode = WindowMode::Normal;
    ScaleFilter filter = ScaleFilter::Linear;
    // Window units one game pixel takes at scale 1.0: 1 normally; ORBE_DISPLAY_SCALE
    // sets it for a dense display whose window system does not scale windows itself.
    double displayScale = 1.0;
    // The client area as the window has it now, menu bar included (window units),
    // and the drawable pixels per window unit (above 1 on a hi-DPI display).
    // A window system that reports them sets clientFromWindow; otherwise a
    // normal window has the size it was asked for.
    int32_t clientWidth = 640;
    int32_t clientHeight = 480;
    bool clientFromWindow = false;
    double pixelRatio = 1.0;
};

struct Kit {
    // The drawables' change hook points at this value, so it stays where it was made.
    Kit() = default;
    Kit(const Kit&) = delete;
    Kit& operator=(const Kit&) = delete;

    BackendKind kind = BackendKind::Headless;
    // Declared before the backend so it is destroyed after it: the backend
    // closes the audio device whose thread reads the mixer.
    std::shared_ptr<SoundSystem> sound;           // kit/sound.h
    std::shared_ptr<MovieSystem> movies;          // kit/movie.h
    std::unique_ptr<Backend> backend;
    bool started = false;
    WindowSettings window;
    Clock clock;
    InputState input;
    TextInput textInput;
    MenuBar menu;
    // The back buffer as far as its draws were carried out; read it through
    // kitBackBuffer (render.h), which carries out the recorded ones first.
    Image backBufferPixels;
    FrameCommands frameCommands;   // the back buffer's recorded draws
    Renderer renderer;          // drawables and the draw state
    Image lastFrame;            // headless: the last presented frame
    int32_t presentCount = 0;
    ImageTable images;
    SettingsStore settings;
    TempDirectory temp;
    int instanceLockFd = -1;
    std::string instanceLockPath;
    // Scripted input (headless, and optionally sdl for tests).
    std::vector<InputEvent> inputScript;
    size_t inputScriptNext = 0;
    int32_t inputFrame = -1;
    std::vector<int32_t> pendingReleaseButtons;   // button bits to release at the next frame
    std::vector<int32_t> pendingReleaseKeys;      // scan codes to release at the next frame
    std::vector<InputEvent> pendingWindowReleases;   // scripted window clicks to release at the next frame
    std::vector<std::string> messageBoxes;        // every message box shown, in UTF-8
    std::string startError;                       // why kitStart failed, in words (UTF-8)
    DesktopOpener opener;                         // addresses handed to the desktop (WEB)
};

// Makes the kit with the chosen backend; the window opens with kitStart.
void kitCreate(Kit& kit, BackendKind kind);
void kitUseFixedClock(Kit& kit, int32_t stepMs);
int32_t kitNowMs(Kit& kit);
// The same clock in microseconds (whole milliseconds under the fixed clock).
int64_t kitNowUs(Kit& kit);
// Seconds since midnight of the local time (0 under the fixed clock), to seed random numbers.
int32_t kitStartSeed(Kit& kit);
// The display's refresh rate in Hz.
int32_t kitRefreshRate(Kit& kit);
// The local date and time (a fixed moment, 2024/05/01 09:05:07, under the fixed clock).
struct LocalTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
LocalTime kitLocalTime(Kit& kit);

// Window and back buffer.
bool kitStart(Kit& kit);                       // opens the window at window.width x window.height; false
                                               // with kit.startError saying why
void kitShutdown(Kit& kit);
void kitSetCaption(Kit& kit, const std::string& captionCp932);
void kitSetResizable(Kit& kit, bool resizable);
void kitSetWindowScale(Kit& kit, double scale);
double kitWindowScale(const Kit& kit);         // the scale the window has now
// The window as the platform shows it now (headless: as it would be).
void kitDescribeWindow(Kit& kit, int32_t& width, int32_t& height, std::string& captionUtf8);
void kitDesktopSize(Kit& kit, int32_t& width, int32_t& height, int32_t& workAreaHeight);
// The window's own pixels as last presented, menu bar included (sdl only).
bool kitCaptureWindow(Kit& kit, Image& out);
// Gathers input; -1 once the window has been closed, else 0.
int32_t kitProcessMessages(Kit& kit);
// Shows the back buffer, carrying out its recorded draws first unless the
// back buffer already holds their result (the frame is then unchanged and
// the window is left alone). On the real clock presents are paced to the display's
// refresh (60 Hz when unknown): a present that returns early (no vsync) waits
// out the rest of the refresh, so an idle game does not spin. The fixed clock
// is never paced.
void kitPresent(Kit& kit);
// The pacing rule: how long a present at nowNs waits (0 when it is late, and
// always under the fixed clock); moves the clock's next due moment on.
int64_t kitPresentWaitNs(Clock& clock, int64_t nowNs);
void kitClearBackBuffer(Kit& kit, uint32_t color);
void kitMessageBox(Kit& kit, const std::string& captionCp932, const std::string& textCp932);

// Scripted input: events of frame <= frame become visible.
void kitSetInputScript(Kit& kit, std::vector<InputEvent> events);
void kitBeginFrame(Kit& kit, int32_t frame);

// Sets the mouse position from window units (the menu bar above the game area
// gives negative y), through the same fit the picture is shown with.
void kitMouseFromWindow(Kit& kit, int32_t windowX, int32_t windowY);
// A pointer event from the window system (or a scripted one sent its way).
void kitPointerEvent(Kit& kit, PointerAction action, int32_t button, int32_t windowX, int32_t windowY);
// The player resized the client area to width x height window units (menu bar included).
void kitWindowResizedByPlayer(Kit& kit, int32_t width, int32_t height);

// Screen modes. The back buffer's size (the graphics mode): 0 on success, -1
// when a buffer of that size cannot be made (the old one stays).
int32_t kitSetGraphicsMode(Kit& kit, int32_t width, int32_t height);
// Normal window, desktop full screen or borderless window over the usable desktop; 0 on success.
int32_t kitSetWindowMode(Kit& kit, WindowMode mode);
void kitSetScaleFilter(Kit& kit, ScaleFilter filter);
// The display's modes (width, height, depth) in the platform's order.
std::vector<DisplayMode> kitDisplayModes(Kit& kit);
// The client size a normal window has at the current scale (menu bar included).
void kitNormalClientSize(const Kit& kit, int32_t& width, int32_t& height);
// Where the back buffer is shown now, in drawable pixels.
PresentRect kitPresentRect(const Kit& kit);

// Moves the pointer to (x, y) as kitMousePosition gives it (the window scale and
// the menu bar already taken off): the window's pointer really moves, and the
// input copy says so at once.
void kitMovePointer(Kit& kit, int32_t x, int32_t y);

// Input as the engine reads it.
void kitMousePosition(const Kit& kit, int32_t& x, int32_t& y);
int32_t kitMouseButtons(const Kit& kit);
int32_t kitTakeWheel(Kit& kit);
void kitKeyStates(const Kit& kit, uint8_t* out256);
bool kitWindowActive(const Kit& kit);
// The most recently dropped path (UTF-8); false when none.
bool kitLatestDroppedFile(const Kit& kit, std::string& path);
bool kitHasDroppedFiles(const Kit& kit);
void kitClearDroppedFiles(Kit& kit);

// The text field: typed characters arrive as CP932 bytes, at most maxBytes of
// them (a character that would pass the limit is left out), Backspace takes the
// last character back, Enter finishes and Escape cancels. Starting empties it.
void kitStartTextInput(Kit& kit, int32_t maxBytes);
void kitStopTextInput(Kit& kit);
// Takes the text events gathered since the last call into the field.
TextInputState kitUpdateTextInput(Kit& kit);
// Gathers a text event while the field is open (the backends call this).
void kitRecordTextEvent(Kit& kit, TextEventKind kind, const std::string& utf8 = std::string());
// The text event a key press stands for while the field is open; false for other keys.
bool kitTextKey(int32_t scanCode, TextEventKind& kind);

// Single instance: a lock file ORBE_EXEC under $XDG_RUNTIME_DIR (or /tmp).
bool kitAcquireInstanceLock(Kit& kit, const std::string& name);
void kitReleaseInstanceLock(Kit& kit);

std::unique_ptr<Backend> makeHeadlessBackend();
std::unique_ptr<Backend> makeSdlBackend();

}  // namespace kit
