// The backend with a real SDL2 window. The back buffer is uploaded to one
// streaming texture that SDL scales to the window; the window menu is drawn
// as a bar above the game area.
// A kit::Backend (kit/kit.h) made by makeSdlBackend.
#include <SDL.h>
#include <SDL_opengl.h>
#include <dlfcn.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "kit/kit.h"
#include "kit/gpu_probe.h"
#include "kit/linear_scale.h"
#include "kit/menu_font.h"
#include "kit/scan_codes.h"
#include "kit/sound_mixer.h"
#include "kit/text_encoding.h"

namespace kit {

namespace {

int32_t buttonBit(uint8_t sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 4;
    case SDL_BUTTON_X1: return 8;
    case SDL_BUTTON_X2: return 16;
    }
    return 0;
}

// ALSA prints every step of a failed look-up (eight lines when a machine has no
// sound card) through its library-wide error handler. SDL loads libasound by
// its soname, so the same library loaded here takes a handler that says nothing;
// the one line that matters is ours.
void quietAlsaError(const char*, int, const char*, int, const char*, ...) {}
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);

// Loads libasound (when it is installed) and silences or restores its messages.
void* silenceAlsa(void* alsa, bool quiet) {
    if (!alsa) alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return nullptr;
    auto setHandler = reinterpret_cast<int (*)(AlsaErrorHandler)>(::dlsym(alsa, "snd_lib_error_set_handler"));
    if (setHandler) setHandler(quiet ? quietAlsaError : nullptr);
    return alsa;
}

// The back buffer's pixels as the window takes them: its bytes are blue,
// green, red and a fourth that the window ignores. Without alpha the texture
// is copied, not blended, and a window of the same format takes plain rows.
constexpr Uint32 kPictureFormat = SDL_PIXELFORMAT_RGB888;

class SdlBackend final : public Backend {
public:
    ~SdlBackend() override {
        if (audio_ != 0) SDL_CloseAudioDevice(audio_);   // its thread stops before the mixer goes
        release();
        if (alsa_) ::dlclose(alsa_);
    }

    bool open(Kit& kit) override {
        if (!initVideo()) {
            kit.startError = std::string("no display was found (") + SDL_GetError() + ")";
            return false;
        }
        if (invisibleWithoutAsking()) {
            kit.startError = std::string("no display was found (SDL offers only its invisible \"") +
                             SDL_GetCurrentVideoDriver() + "\" window)";
            return false;
        }
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        int32_t w, h;
        kitNormalClientSize(kit, w, h);
        // A hi-DPI display gives a drawable at its real pixel size, so the picture is scaled once, sharply.
        Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI | (kit.window.resizable ? SDL_WINDOW_RESIZABLE : 0);
        std::string caption = cp932ToUtf8(kit.window.caption);
        window_ = SDL_CreateWindow(caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
        if (!window_) return failed(kit, "cannot open a window");
        renderer_ = createRenderer();
        if (!renderer_) return failed(kit, "cannot draw into the window");
        SDL_RendererInfo info;
        softwareRenderer_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        if (!makeTexture(kit)) return failed(kit, "cannot make the window's picture");
        requested_ = {w, h};
        kit.window.clientFromWindow = true;
        readClientSize(kit);
        font_ = loadMenuFont();
        barHeight_ = menuBarHeight(kit.menu);
        SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
        // Text entry (and an input method's window) only while the engine has a text field open.
        SDL_StopTextInput();
        kit.input.active = true;
        return true;
    }

    void close(Kit& kit) override {
        closeAudio(kit);
        release();
    }

    // The device asks for 16-bit stereo at the mix rate; SDL converts if the hardware differs.
    // Without a device the game plays on without sound, and says so once.
    bool openAudio(Kit& kit, Mixer& mixer) override {
        alsa_ = silenceAlsa(alsa_, true);
        audioUser_ = {&mixer, kit.clock.originNs};
        bool opened = openAudioDevice();
        silenceAlsa(alsa_, false);
        if (!opened)
            std::fprintf(stderr, "orbe: no sound device could be opened (%s); playing without sound\n", SDL_GetError());
        return opened;
    }

    // SDL asks for a buffer when the device has room for it and plays it after
    // what it still holds, which SDL does not report for a device fed by a
    // callback; the buffer is taken as heard from the moment it is asked for
    // (true of SDL's disk driver), so with a sound card that holds one more, a
    // clock that follows the sound runs up to one buffer (21 ms) ahead of it.
    bool openAudioDevice() {
        if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        SDL_AudioSpec want{}, have{};
        want.freq = kMixRate;
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = kAudioDeviceFrames;
        want.callback = [](void* user, Uint8* stream, int len) {
            const AudioUser& u = *static_cast<const AudioUser*>(user);
            int64_t nowNs = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                std::chrono::steady_clock::now().time_since_epoch())
                                .count();
            mixerRender(*u.mixer, reinterpret_cast<int16_t*>(stream), size_t(len) / 4, (nowNs - u.clockOriginNs) / 1000);
        };
        want.userdata = &audioUser_;
        audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (audio_ == 0) {
            std::string why = SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            SDL_SetError("%s", why.c_str());
            return false;
        }
        SDL_PauseAudioDevice(audio_, 0);
        return true;
    }

    void closeAudio(Kit&) override {
        if (audio_ == 0) return;
        SDL_CloseAudioDevice(audio_);   // returns after the callback has finished
        audio_ = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void applyWindow(Kit& kit) override {
        if (!window_) return;
        mustDraw_ = true;
        std::string caption = cp932ToUtf8(kit.window.caption);
        SDL_SetWindowTitle(window_, caption.c_str());
        if (kit.window.mode != WindowMode::Normal) return;
        SDL_SetWindowResizable(window_, kit.window.resizable ? SDL_TRUE : SDL_FALSE);
        resizeToScale(kit);
    }

    // Desktop full screen keeps the display's resolution: the back buffer is
    // scaled to it instead, so other windows stay where they are and a crash
    // leaves the desktop as it was. The maximised mode is a borderless window
    // over the usable desktop. The taskbar (panel) belongs to the desktop here
    // and is never hidden or shown by the game.
    int32_t applyWindowMode(Kit& kit) override {
        if (!window_) return 0;
        mustDraw_ = true;
        const WindowMode mode = kit.window.mode;
        if (mode == WindowMode::FullScreen) {
            if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return -1;
            expectDesktopSizes();
            readClientSize(kit);
            return 0;
        }
        if (SDL_SetWindowFullscreen(window_, 0) != 0) return -1;
        if (mode == WindowMode::Maximised) {
            SDL_Rect usable;
            if (SDL_GetDisplayUsableBounds(displayIndex(), &usable) != 0) return -1;
            SDL_SetWindowResizable(window_, SDL_FALSE);
            SDL_SetWindowBordered(window_, SDL_FALSE);
            expectDesktopSizes();
            SDL_SetWindowSize(window_, usable.w, usable.h);
            SDL_SetWindowPosition(window_, usable.x, usable.y);
        } else {
            SDL_SetWindowBordered(window_, SDL_TRUE);
            SDL_SetWindowResizable(window_, kit.window.resizable ? SDL_TRUE : SDL_FALSE);
            expectDesktopSizes();
            resizeToScale(kit);
            SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED_DISPLAY(displayIndex()),
                                  SDL_WINDOWPOS_CENTERED_DISPLAY(displayIndex()));
        }
        readClientSize(kit);
        return 0;
    }

    void displayModes(std::vector<DisplayMode>& modes) override {
        modes.clear();
        if (!initVideo()) return;
        int display = displayIndex();
        int count = SDL_GetNumDisplayModes(display);
        for (int i = 0; i < count; ++i) {
            SDL_DisplayMode m;
            if (SDL_GetDisplayMode(display, i, &m) != 0) continue;
            // True colour kept in four bytes a pixel counts as 32 bits, as the engine asks for it.
            modes.push_back(DisplayMode{m.w, m.h, static_cast<int32_t>(SDL_BYTESPERPIXEL(m.format) * 8)});
        }
    }

    // Scripted pointer events join the window system's own in SDL's queue.
    void injectPointer(Kit&, PointerAction action, int32_t button, int32_t x, int32_t y) override {
        if (!window_) return;
        SDL_Event e{};
        if (action == PointerAction::Move) {
            e.type = SDL_MOUSEMOTION;
            e.motion.windowID = SDL_GetWindowID(window_);
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.type = action == PointerAction::Press ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.windowID = SDL_GetWindowID(window_);
            e.button.button = button == 2 ? SDL_BUTTON_RIGHT : button == 4 ? SDL_BUTTON_MIDDLE : SDL_BUTTON_LEFT;
            e.button.state = action == PointerAction::Press ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }

    // Not one of the sizes the kit asked for, so the resize reads as the player's.
    void resizeLikePlayer(Kit&, int32_t width, int32_t height) override {
        if (window_) SDL_SetWindowSize(window_, width, height);
    }

    void pollEvents(Kit& kit) override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) handle(kit, e);
    }

    bool captureWindow(Kit&, Image& out) override {
        if (!renderer_) return false;
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return false;
        Image image = makeImage(w, h, false);
        if (image.pixels.empty()) return false;
        // The presented frame is read back before the next one is drawn.
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, image.pixels.data(), w * 4) != 0)
            return false;
        out = std::move(image);
        return true;
    }

    void present(Kit& kit) override {
        if (!renderer_) return;
        int32_t bar = menuBarHeight(kit.menu);
        if (bar != barHeight_) {
            barHeight_ = bar;
            if (kit.window.mode == WindowMode::Normal) resizeToScale(kit);
            mustDraw_ = true;
        }
        const Image& back = kit.backBufferPixels;
        if (back.width != textureWidth_ || back.height != textureHeight_ || kit.window.filter != textureFilter_) {
            if (!makeTexture(kit)) return;
            mustDraw_ = true;
        }
        readClientSize(kit);
        bool whole = mustDraw_;
        if (showsAlready(kit)) return;
        PresentRect fit = kitPresentRect(kit);
        SDL_Rect game{fit.x, fit.y, fit.width, fit.height};
        if (!whole && copyBoxHere(kit, game, bar)) {
            SDL_RenderPresent(renderer_);
            return;
        }
        fillBars(game);
        if (!copyScaledHere(kit, fit, game)) {
            uploadPicture(kit, whole);
            SDL_RenderCopy(renderer_, texture_, nullptr, &game);
            surfaceGame_ = game;
        } else {
            textureCurrent_ = false;
            surfaceGame_ = {};
        }
        if (bar > 0) drawBar(kit);
        SDL_RenderPresent(renderer_);
    }

    // SDL's software renderer draws into the window's own surface, which
    // keeps the last frame: when only a box of an unscaled picture changed
    // (a click-wait icon's frame, a glyph fading in) and the bar looks as it
    // did, copying that box is the whole frame. Other renderers keep no such
    // picture, so they copy everything.
    bool copyBoxHere(Kit& kit, const SDL_Rect& game, int32_t bar) {
        const Image& back = kit.backBufferPixels;
        const PixelBox& box = kit.frameCommands.lastPresentChanged;
        bool sameGame = game.x == surfaceGame_.x && game.y == surfaceGame_.y && game.w == surfaceGame_.w &&
                        game.h == surfaceGame_.h && game.w == back.width && game.h == back.height;
        bool sameBar = bar == 0 || (barTextureCurrent_ && barImage_.width == kit.window.clientWidth &&
                                    menuLooksTheSame(barDrawn_, kit.menu));
        if (!softwareRenderer_ || !textureCurrent_ || !sameGame || !sameBar || kit.frameCommands.lastPresentUnchanged ||
            box.empty() || int64_t(box.x2 - box.x1) * (box.y2 - box.y1) >= int64_t(back.pixels.size()))
            return false;
        uploadPicture(kit, false);
        SDL_Rect from{box.x1, box.y1, box.x2 - box.x1, box.y2 - box.y1};
        SDL_Rect to{game.x + box.x1, game.y + box.y1, from.w, from.h};
        SDL_RenderCopy(renderer_, texture_, &from, &to);
        return true;
    }

    // The back buffer into the texture: only the box the last present changed
    // when the texture holds the frame before it (a click-wait icon's frame
    // sends a few hundred pixels, not the screen).
    void uploadPicture(const Kit& kit, bool whole) {
        const Image& back = kit.backBufferPixels;
        const PixelBox& box = kit.frameCommands.lastPresentChanged;
        if (!whole && textureCurrent_ && !kit.frameCommands.lastPresentUnchanged && !box.empty()) {
            SDL_Rect r{box.x1, box.y1, box.x2 - box.x1, box.y2 - box.y1};
            SDL_UpdateTexture(texture_, &r, back.pixels.data() + size_t(box.y1) * back.width + box.x1, back.width * 4);
        } else {
            SDL_UpdateTexture(texture_, nullptr, back.pixels.data(), back.width * 4);
        }
        textureCurrent_ = true;
    }

    // True when the pixels inside box equal those shown (outside it the kit changed nothing).
    bool boxShown(const Image& back, const PixelBox& box) const {
        for (int32_t y = box.y1; y < box.y2; ++y) {
            size_t at = size_t(y) * back.width + box.x1;
            if (std::memcmp(shown_.data() + at, back.pixels.data() + at, size_t(box.x2 - box.x1) * 4) != 0) return false;
        }
        return true;
    }

    // True when the window already shows this frame. Sending an unchanged
    // frame again costs a software GL stack (Xvfb, no GPU) milliseconds every
    // refresh, most of an idle game's time. A frame the kit did not draw again
    // is known to be unchanged; one it drew is compared with the one shown.
    // The window is drawn again after any window event (exposed, resized,
    // shown) and at least once a second.
    bool showsAlready(const Kit& kit) {
        bool sameMenu = menuLooksTheSame(shownMenu_, kit.menu);
        const Image& back = kit.backBufferPixels;
        const std::vector<uint32_t>& pixels = back.pixels;
        // A frame the kit drew over a box alone differs from the one shown only inside it.
        const PixelBox& box = kit.frameCommands.lastPresentChanged;
        bool inPart = !mustDraw_ && shown_.size() == pixels.size() && !kit.frameCommands.lastPresentUnchanged &&
                      !box.empty() && int64_t(box.x2 - box.x1) * (box.y2 - box.y1) < int64_t(pixels.size());
        bool same = !mustDraw_ && sameMenu && ++presentsSinceDraw_ < kRedrawPresents && shown_.size() == pixels.size() &&
                    (kit.frameCommands.lastPresentUnchanged ||
                     (inPart ? boxShown(back, box)
                             : std::memcmp(shown_.data(), pixels.data(), pixels.size() * sizeof(uint32_t)) == 0));
        if (same) return true;
        if (inPart) {
            for (int32_t y = box.y1; y < box.y2; ++y) {
                size_t at = size_t(y) * back.width + box.x1;
                std::memcpy(shown_.data() + at, pixels.data() + at, size_t(box.x2 - box.x1) * 4);
            }
        } else {
            shown_ = pixels;
        }
        shownMenu_ = kit.menu;
        mustDraw_ = false;
        presentsSinceDraw_ = 0;
        return false;
    }

    void showMessageBox(Kit&, const std::string& caption, const std::string& text) override {
        std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(), window_);
    }

    void desktopSize(int32_t& width, int32_t& height, int32_t& workAreaHeight) override {
        width = 1920;
        height = 1080;
        workAreaHeight = 1040;
        if (!initVideo()) return;
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(displayIndex(), &mode) == 0) {
            width = mode.w;
            height = mode.h;
            workAreaHeight = mode.h;
        }
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(displayIndex(), &usable) == 0) workAreaHeight = usable.h;
    }

    void describeWindow(Kit& kit, int32_t& width, int32_t& height, std::string& caption) override {
        if (!window_) {
            kitNormalClientSize(kit, width, height);
            caption = cp932ToUtf8(kit.window.caption);
            return;
        }
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        width = w;
        height = h;
        caption = SDL_GetWindowTitle(window_);
    }

    void warpPointer(Kit&, int32_t windowX, int32_t windowY) override {
        if (window_) SDL_WarpMouseInWindow(window_, windowX, windowY);
    }

    void enableTextInput(Kit&, bool on) override {
        if (on)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }

    int32_t refreshRate() override {
        SDL_DisplayMode mode;
        if (window_ && SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
        return 60;
    }

private:
    bool failed(Kit& kit, const char* what) {
        kit.startError = std::string(what) + " (" + SDL_GetError() + ")";
        return false;
    }

    // Without a display SDL falls back to a window nobody sees ("offscreen",
    // "dummy"); a player would stare at nothing, so that counts as no display
    // unless SDL_VIDEODRIVER asked for it by name.
    static bool invisibleWithoutAsking() {
        const char* driver = SDL_GetCurrentVideoDriver();
        if (!driver || (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0)) return false;
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        return !asked || std::strstr(asked, driver) == nullptr;
    }

    // The GPU's renderer when there is a GPU. A GL that rasterizes on the
    // processor itself (llvmpipe under Xvfb or without a driver) spends
    // several times the processor time of SDL's own blitter on this one
    // scaled copy, so then SDL's software renderer draws the window, straight
    // into the window system's shared memory (no GL under the window's
    // surface either). Without a graphics device node no GL can be anything
    // else, so GL is not even loaded: the window opens sooner and the process
    // stays smaller. SDL_RENDER_DRIVER, when set, chooses instead.
    SDL_Renderer* createRenderer() {
        bool chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
        SDL_Renderer* r = chosen || hasGpuDevice()
                              ? SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
                              : nullptr;
        if (r && !chosen && rasterizesOnTheProcessor(r)) {
            SDL_DestroyRenderer(r);
            r = nullptr;
        }
        if (r) return r;
        if (!SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION)) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        return SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }

    // True for a GL renderer whose GL is a software rasterizer. The renderer's
    // context is current on this thread right after its creation.
    static bool rasterizesOnTheProcessor(SDL_Renderer* r) {
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(r, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0) return false;
        using GetString = const unsigned char* (*)(unsigned int);
        auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        const unsigned char* name = getString ? getString(GL_RENDERER) : nullptr;
        if (!name) return false;
        const char* text = reinterpret_cast<const char*>(name);
        for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
            if (std::strstr(text, soft)) return true;
        return false;
    }

    bool initVideo() {
        if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
        return SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    }

    // SDL's software renderer stretches smoothly at several times the cost of
    // a copy, so there the kit scales the picture itself, straight into a
    // texture of the window's size; a GPU scales for nothing, and sharp
    // scaling is a cheap stretch anyway. False when SDL is to scale.
    bool copyScaledHere(Kit& kit, const PresentRect& fit, const SDL_Rect& game) {
        const Image& back = kit.backBufferPixels;
        if (!softwareRenderer_ || kit.window.filter != ScaleFilter::Linear || fit.width <= 0 || fit.height <= 0 ||
            (fit.width == back.width && fit.height == back.height))
            return false;
        if (!scaledTexture_ || scaledWidth_ != fit.width || scaledHeight_ != fit.height) {
            if (scaledTexture_) SDL_DestroyTexture(scaledTexture_);
            scaledTexture_ = SDL_CreateTexture(renderer_, kPictureFormat, SDL_TEXTUREACCESS_STREAMING,
                                               fit.width, fit.height);
            scaledWidth_ = fit.width;
            scaledHeight_ = fit.height;
        }
        void* pixels = nullptr;
        int pitch = 0;
        if (!scaledTexture_ || SDL_LockTexture(scaledTexture_, nullptr, &pixels, &pitch) != 0) return false;
        scaleLinear(scaler_, back.pixels.data(), back.width, back.height, back.width, static_cast<uint32_t*>(pixels),
                    fit.width, fit.height, pitch / 4);
        SDL_UnlockTexture(scaledTexture_);
        SDL_RenderCopy(renderer_, scaledTexture_, nullptr, &game);
        return true;
    }

    // What the picture leaves uncovered is black (the menu bar is drawn over its strip).
    void fillBars(const SDL_Rect& game) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        SDL_Rect bars[4] = {{0, 0, w, game.y},
                            {0, game.y + game.h, w, h - game.y - game.h},
                            {0, game.y, game.x, game.h},
                            {game.x + game.w, game.y, w - game.x - game.w, game.h}};
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        for (const SDL_Rect& bar : bars)
            if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(renderer_, &bar);
    }

    int displayIndex() const {
        int index = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
        return index < 0 ? 0 : index;
    }

    bool makeTexture(Kit& kit) {
        if (texture_) SDL_DestroyTexture(texture_);
        const Image& back = kit.backBufferPixels;
        texture_ = SDL_CreateTexture(renderer_, kPictureFormat, SDL_TEXTUREACCESS_STREAMING, back.width,
                                     back.height);
        textureWidth_ = texture_ ? back.width : 0;
        textureHeight_ = texture_ ? back.height : 0;
        textureFilter_ = kit.window.filter;
        if (texture_)
            SDL_SetTextureScaleMode(texture_, kit.window.filter == ScaleFilter::Sharp ? SDL_ScaleModeNearest
                                                                                     : SDL_ScaleModeLinear);
        return texture_ != nullptr;
    }

    // The client size in window units and the drawable's pixels per unit, as the window has them now.
    void readClientSize(Kit& kit) {
        int w = 0, h = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(window_, &w, &h);
        if (w <= 0 || h <= 0) return;
        kit.window.clientWidth = w;
        kit.window.clientHeight = h;
        if (renderer_ && SDL_GetRendererOutputSize(renderer_, &pw, &ph) == 0 && pw > 0)
            kit.window.pixelRatio = static_cast<double>(pw) / w;
    }

    void resizeToScale(Kit& kit) {
        int32_t w, h;
        kitNormalClientSize(kit, w, h);
        requested_ = {w, h};
        SDL_SetWindowSize(window_, w, h);
    }

    // The sizes the kit's own changes of mode may report, late, as window events.
    void expectDesktopSizes() {
        expectedSizes_.clear();
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(displayIndex(), &mode) == 0) expectedSizes_.push_back({mode.w, mode.h});
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(displayIndex(), &usable) == 0) expectedSizes_.push_back({usable.w, usable.h});
    }

    // A size change the kit did not ask for is the player dragging the frame.
    void windowResized(Kit& kit, int32_t w, int32_t h) {
        readClientSize(kit);
        std::pair<int32_t, int32_t> size{w, h};
        if (size == requested_) return;
        for (const auto& expected : expectedSizes_)
            if (size == expected) return;
        expectedSizes_.clear();
        kitWindowResizedByPlayer(kit, w, h);
    }

    void handle(Kit& kit, const SDL_Event& e) {
        switch (e.type) {
        case SDL_QUIT: kit.input.closeRequested = true; break;
        case SDL_WINDOWEVENT:
            mustDraw_ = true;
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) kit.input.closeRequested = true;
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) kit.input.active = true;
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) kit.input.active = false;
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) windowResized(kit, e.window.data1, e.window.data2);
            break;
        case SDL_MOUSEMOTION: kitPointerEvent(kit, PointerAction::Move, 0, e.motion.x, e.motion.y); break;
        case SDL_MOUSEBUTTONDOWN:
            kitPointerEvent(kit, PointerAction::Press, buttonBit(e.button.button), e.button.x, e.button.y);
            break;
        case SDL_MOUSEBUTTONUP:
            kitPointerEvent(kit, PointerAction::Release, buttonBit(e.button.button), e.button.x, e.button.y);
            break;
        case SDL_MOUSEWHEEL:
            kit.input.wheel += e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            int32_t code = scanCodeFromSdl(e.key.keysym.scancode);
            if (code > 0) kit.input.keys[code] = e.type == SDL_KEYDOWN ? 1 : 0;
            TextEventKind kind;
            bool repeatable = code == kBackspaceScanCode;   // a held Backspace goes on deleting
            if (e.type == SDL_KEYDOWN && (!e.key.repeat || repeatable) && kitTextKey(code, kind))
                kitRecordTextEvent(kit, kind);
            break;
        }
        case SDL_TEXTINPUT: kitRecordTextEvent(kit, TextEventKind::Typed, e.text.text); break;
        case SDL_TEXTEDITING: kitRecordTextEvent(kit, TextEventKind::Editing, e.edit.text); break;
        case SDL_DROPFILE:
            if (e.drop.file) {
                kit.input.droppedFiles.emplace_back(e.drop.file);
                SDL_free(e.drop.file);
            }
            break;
        default: break;
        }
    }

    // The bar is drawn in window units and stretched over the drawable's pixels,
    // so its items sit where the window system's clicks say. Its labels are
    // rendered again only when the bar looks different: a click-wait icon's
    // frame must not set every label's outline again.
    void drawBar(Kit& kit) {
        int32_t width = kit.window.clientWidth;
        if (barImage_.width != width) {
            barImage_ = makeImage(width, kMenuBarHeight, false);
            if (barTexture_) SDL_DestroyTexture(barTexture_);
            barTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width,
                                            kMenuBarHeight);
            barTextureCurrent_ = false;
        }
        if (!barTexture_ || barImage_.pixels.empty()) return;
        if (!barTextureCurrent_ || !menuLooksTheSame(barDrawn_, kit.menu)) {
            drawMenuBar(font_.get(), kit.menu, barImage_);
            SDL_UpdateTexture(barTexture_, nullptr, barImage_.pixels.data(), barImage_.width * 4);
            barDrawn_ = kit.menu;
            barTextureCurrent_ = true;
        }
        double ratio = kit.window.pixelRatio;
        SDL_Rect dst{0, 0, static_cast<int>(std::lround(width * ratio)),
                     static_cast<int>(std::lround(kMenuBarHeight * ratio))};
        SDL_RenderCopy(renderer_, barTexture_, nullptr, &dst);
    }

    void release() {
        if (barTexture_) SDL_DestroyTexture(barTexture_);
        if (scaledTexture_) SDL_DestroyTexture(scaledTexture_);
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        barTexture_ = texture_ = scaledTexture_ = nullptr;
        barImage_ = {};
        barTextureCurrent_ = false;
        surfaceGame_ = {};
        renderer_ = nullptr;
        window_ = nullptr;
        if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    // About 21 ms per callback at 48 kHz: short enough for effects to start promptly.
    static constexpr int kAudioDeviceFrames = 1024;
    SDL_AudioDeviceID audio_ = 0;
    // What the audio thread needs: the mixer, and the kit clock's origin to stamp each buffer with.
    struct AudioUser {
        Mixer* mixer = nullptr;
        int64_t clockOriginNs = 0;
    } audioUser_;
    void* alsa_ = nullptr;   // libasound, kept loaded while its error handler is ours
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    SDL_Texture* barTexture_ = nullptr;
    Image barImage_;
    MenuBar barDrawn_;                 // the bar barTexture_ holds
    bool barTextureCurrent_ = false;   // false until drawn, and after the texture is made again
    std::shared_ptr<MenuFont> font_;
    int32_t barHeight_ = 0;
    SDL_Texture* scaledTexture_ = nullptr;   // the picture scaled by the kit (software renderer)
    int32_t scaledWidth_ = 0;
    int32_t scaledHeight_ = 0;
    LinearScaler scaler_;
    bool softwareRenderer_ = false;
    int32_t textureWidth_ = 0;
    int32_t textureHeight_ = 0;
    ScaleFilter textureFilter_ = ScaleFilter::Linear;
    std::pair<int32_t, int32_t> requested_{0, 0};            // the normal window's size last asked for
    std::vector<std::pair<int32_t, int32_t>> expectedSizes_;   // desktop sizes a change of mode may report
    // What the window shows now, to leave an unchanged frame alone.
    static constexpr int32_t kRedrawPresents = 60;   // drawn again at least this often (once a second)
    std::vector<uint32_t> shown_;
    MenuBar shownMenu_;   // the bar as the window shows it
    int32_t presentsSinceDraw_ = 0;
    bool mustDraw_ = true;
    bool textureCurrent_ = false;   // texture_ holds the frame shown (not so after a scaled present)
    SDL_Rect surfaceGame_{};         // where the window's surface holds the whole unscaled picture; empty when not
};

}  // namespace

std::unique_ptr<Backend> makeSdlBackend() { return std::make_unique<SdlBackend>(); }

}  // namespace kit
