// An engine on the headless kit (800 x 600) whose picture archive holds
// pictures of known colours, for the picture cache, the layers and the composer.
#pragma once

#include <memory>
#include <string>

#include "data/archive_set.h"
#include "data/sample_pictures.h"
#include "engine/install_settings.h"
#include "engine/engine_fixture.h"
#include "graphics/frame_composition.h"
#include "graphics/layers.h"
#include "graphics/picture_cache.h"
#include "kit/text_encoding.h"
#include "script/compiled_script.h"
#include "script/g_bank.h"
#include "script/s_bank.h"
#include "data/game_folder.h"

namespace scene {

inline kit::Image solid(int w, int h, uint32_t color) {
    kit::Image image = kit::makeImage(w, h);
    std::fill(image.pixels.begin(), image.pixels.end(), color);
    return image;
}

// Black with a white 10 x 10 square centred on (400, 300): where the zoom puts that point.
inline kit::Image target() {
    kit::Image image = solid(800, 600, kit::bgra(0, 0, 0));
    kit::fillBox(image, 395, 295, 405, 305, kit::bgra(255, 255, 255));
    return image;
}

constexpr uint32_t kBackground = kit::bgra(10, 20, 30);
constexpr uint32_t kRed = kit::bgra(200, 0, 0), kGreen = kit::bgra(0, 200, 0), kBlue = kit::bgra(0, 0, 200);
constexpr uint32_t kYellow = kit::bgra(250, 250, 0);

// The archive is made once for all tests: packing takes a moment.
inline const std::string& gameDir() {
    // A static folder (not a leaked one) is removed when the test program ends.
    static GameFolder folderKept;
    static GameFolder* folder = [] {
        GameFolder* f = &folderKept;
        std::string list;
        auto add = [&](const std::string& name, const kit::Image& image) {
            std::vector<uint8_t> bytes;
            kit::encodePng(image, bytes);
            list += " " + f->write("src/" + name + ".png", bytes);
        };
        add("BG1", solid(800, 600, kBackground));
        add("RED", solid(300, 200, kRed));
        add("GREEN", solid(300, 200, kGreen));
        add("BLUE", solid(300, 200, kBlue));
        add("PART", solid(10, 10, kYellow));
        add("FACE", solid(20, 10, kit::bgra(1, 2, 3)));
        add("SABC", solid(800, 600, kit::bgra(9, 9, 9)));   // a picture whose name reads as a colour
        add("TARGET", target());
        add("OBJ", solid(40, 40, kit::bgra(100, 0, 100)));
        add("RULE", samples::leftToRight(800, 600));        // transition masks: one of the screen's size, one smaller
        add("SMALLRULE", samples::leftToRight(200, 150));
        for (int i = 0; i < 60; ++i) add("P" + std::to_string(i), solid(1, 1, kit::bgra(uint8_t(i), 50, 60)));
        for (int i = 0; i < 6; ++i) add("HUGE" + std::to_string(i), solid(1200, 1200, kit::bgra(1, 1, 1)));
        f->tool("pack pictures " + f->path("ob_gra.orb") + list + " > /dev/null");
        return f;
    }();
    return folder->dir;
}

class SceneFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        data::openAllArchives(e().archives, gameDir(), "");
        engine::rederiveLayoutValues(e());
        e().banks.S[script::kRefreshRate] = 60;
        e().sets.spriteSets = {"#CHARA", "RED,0,0", "PART,10,20", "", "FACE,30,40", "#END"};
        e().sets.backgroundSets = {"#ROOM", "BG1", "PART,100,50", "PART,-5,-5", "#END"};
    }
    uint32_t pixel(int x, int y) { return kit::kitBackBuffer(e().kit).pixels[y * kit::kitBackBufferWidth(e().kit) + x] & 0xFFFFFF; }
    static uint32_t rgb(uint32_t c) { return c & 0xFFFFFF; }
    void compose() { graphics::composeFrame(e()); }
    int32_t& S(int i) { return e().banks.S[i]; }
    std::vector<std::string> errors() {
        std::vector<std::string> out;
        for (const auto& err : e().errors.errors) out.push_back(kit::cp932ToUtf8(err.text));   // readable in the tests
        return out;
    }
    bool reported(const std::string& part) {
        for (const std::string& t : errors())
            if (t.find(part) != std::string::npos) return true;
        return false;
    }
    // A command as the interpreter hands it over: values, and texts beside them.
    void run(uint8_t opcode, std::vector<int32_t> values, std::vector<std::string> texts = {}) {
        script::Command c;
        c.opcode = opcode;
        c.values = std::move(values);
        c.texts = std::move(texts);
        c.texts.resize(c.values.size());
        graphics::runPictureCommand(e(), c);
    }
    void spr(std::vector<std::string> names, int32_t transition = 0) {
        std::vector<int32_t> v{transition, int32_t(names.size())};
        std::vector<std::string> t{"", ""};
        for (const std::string& n : names) {
            v.push_back(n == "<none>" ? -1 : 1);
            t.push_back(n == "<none>" ? "" : n);
        }
        run(script::kOpSpr, v, t);
    }
};

}  // namespace scene
