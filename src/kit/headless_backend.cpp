// The backend without a window: frames stay in memory, input comes only from
// the input script, message boxes go to standard error.
// A kit::Backend (kit/kit.h) made by makeHeadlessBackend.
#include <cmath>
#include <cstdio>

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
    void applyWindow(Kit&) override {}
    void pollEvents(Kit&) override {}
    void present(Kit& kit) override {
        if (!kit.frameCommands.lastPresentUnchanged) kit.lastFrame = kit.backBufferPixels;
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
        width = static_cast<int32_t>(std::lround(kit.window.width * kit.window.currentScale));
        height = static_cast<int32_t>(std::lround(kit.window.height * kit.window.currentScale)) +
                 menuBarHeight(kit.menu);
        caption = cp932ToUtf8(kit.window.caption);
    }
};

}  // namespace

std::unique_ptr<Backend> makeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

}  // namespace kit
