// The backend without a window: frames stay in memory, input comes only from
// the input script, message boxes go to standard error.
// A kit::Backend (kit/kit.h) made by makeHeadlessBackend.
#include <cstdio>
#include <cstring>

#include "kit/kit.h"
#include "kit/text_encoding.h"

namespace kit {

namespace {

// The desktop a headless run pretends to have.
constexpr int32_t kHeadlessDesktopWidth = 1920;
constexpr int32_t kHeadlessDesktopHeight = 1080;
constexpr int32_t kHeadlessTaskbarHeight = 40;

class HeadlessBackend final : public Backend {
public:
    bool open(Kit&) override { return true; }
    void close(Kit&) override {}
    // The window takes the size asked for again (the engine gave a scale back, for example).
    void applyWindow(Kit& kit) override { kit.window.clientFromWindow = false; }
    void pollEvents(Kit&) override {}
    // The frame shown is kept for screenshots; a frame the kit drew over a box
    // alone is copied over that box.
    void present(Kit& kit) override {
        const FrameCommands& f = kit.frameCommands;
        if (f.lastPresentUnchanged) return;
        const Image& back = kit.backBufferPixels;
        const PixelBox& box = f.lastPresentChanged;
        bool sameSize = kit.lastFrame.width == back.width && kit.lastFrame.height == back.height &&
                        kit.lastFrame.pixels.size() == back.pixels.size();
        if (!sameSize || box.empty() || (box.x2 - box.x1 == back.width && box.y2 - box.y1 == back.height)) {
            kit.lastFrame = back;
            return;
        }
        for (int32_t y = box.y1; y < box.y2; ++y) {
            size_t at = size_t(y) * back.width + box.x1;
            std::memcpy(kit.lastFrame.pixels.data() + at, back.pixels.data() + at, size_t(box.x2 - box.x1) * 4);
        }
    }
    void showMessageBox(Kit&, const std::string& caption, const std::string& text) override {
        std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
    }
    void desktopSize(int32_t& width, int32_t& height, int32_t& workAreaHeight) override {
        width = kHeadlessDesktopWidth;
        height = kHeadlessDesktopHeight;
        workAreaHeight = kHeadlessDesktopHeight - kHeadlessTaskbarHeight;
    }
    void describeWindow(Kit& kit, int32_t& width, int32_t& height, std::string& caption) override {
        if (kit.window.mode == WindowMode::Normal && !kit.window.clientFromWindow) {
            kitNormalClientSize(kit, width, height);
        } else {
            width = kit.window.clientWidth;
            height = kit.window.clientHeight;
        }
        caption = cp932ToUtf8(kit.window.caption);
    }
    int32_t applyWindowMode(Kit& kit) override {
        int32_t w, h, workArea;
        desktopSize(w, h, workArea);
        kit.window.clientWidth = w;
        kit.window.clientHeight = kit.window.mode == WindowMode::Maximised ? workArea : h;
        kit.window.clientFromWindow = false;
        return 0;
    }
    // A few common modes, largest first as display lists give them.
    void displayModes(std::vector<DisplayMode>& modes) override {
        modes = {{1920, 1080, 32}, {1680, 1050, 32}, {1600, 900, 32}, {1440, 900, 32}, {1366, 768, 32},
                 {1280, 1024, 32}, {1280, 800, 32},  {1280, 720, 32},  {1024, 768, 32}, {800, 600, 32}};
    }
    // Without a window system the event goes where the window system would deliver it.
    void injectPointer(Kit& kit, PointerAction action, int32_t button, int32_t x, int32_t y) override {
        kitPointerEvent(kit, action, button, x, y);
    }
    void resizeLikePlayer(Kit& kit, int32_t width, int32_t height) override {
        if (kit.window.mode != WindowMode::Normal) return;
        kit.window.clientWidth = width;
        kit.window.clientHeight = height;
        kit.window.clientFromWindow = true;
        kitWindowResizedByPlayer(kit, width, height);
    }
};

}  // namespace

std::unique_ptr<Backend> makeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

}  // namespace kit
