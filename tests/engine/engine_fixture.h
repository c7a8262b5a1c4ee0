// A fresh engine on the headless kit, in the scenario with a game running.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/dispatcher.h"
#include "engine/engine.h"
#include "kit/sound.h"
#include "screens/backlog.h"
#include "screens/screen_mode.h"
#include "kit/wav_io.h"
#include "script/compiled_script.h"

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<Engine>();
        Engine& e = *engine;
        kit::kitCreate(e.kit, kit::BackendKind::Headless);
        kit::kitUseFixedClock(e.kit, 16);
        e.settings.screenWidth = e.kit.window.width = 800;
        e.settings.screenHeight = e.kit.window.height = 600;
        ASSERT_TRUE(kit::kitStart(e.kit));
        e.dispatch.gameMode = engine::kModeScenario;
        e.banks.S[1] = 1;
        e.dispatch.mouseX = e.kit.input.mouseX = 100;
        e.dispatch.mouseY = e.kit.input.mouseY = 100;
    }
    Engine& e() { return *engine; }
    int calls(const std::string& name) const {
        return static_cast<int>(std::count(engine->pendingCalls.begin(), engine->pendingCalls.end(), name));
    }
    bool called(const std::string& name) const { return calls(name) > 0; }
    // A handler ran: a built screen shows by its overlay, one not built yet by its pending call.
    bool reached(const std::string& name) const {
        if (name == "openBacklogScreen") return engine->dispatch.overlay == engine::kOverlayBacklog;
        if (name == "openBackScroll") return engine->dispatch.overlay == engine::kOverlayBackScroll;
        if (name == "openConfigScreen") return engine->dispatch.overlay == engine::kOverlayConfig;
        if (name == "openSystemMenu") return engine->systemMenu.style == screens::kMenuPopUp;
        if (name == "switchScreenMode") return engine->settings.screenMode != screens::kScreenWindow;
        return called(name);
    }
    // One recorded page, so that the back-scroll has something to show.
    void recordOnePage() { screens::recordBacklogPage(*engine, "PAGE", "", "", ","); }
    // One frame as the frame loop runs it (without the window messages).
    void frame() {
        kit::kitBeginFrame(engine->kit, engine->clock.frameCounter);
        engine->clock.frameStartTime = kit::kitNowMs(engine->kit);
        engine::perFrameStep(*engine);
        kit::kitPresent(engine->kit);
        ++engine->clock.frameCounter;
    }
    // Puts a script of the given record bodies into slot 0 (record i on line i).
    void loadRecords(const std::vector<std::vector<uint8_t>>& bodies, const std::vector<std::string>& texts = {}) {
        script::CompiledScript image;
        image.texts = texts;
        uint16_t line = 0;
        for (const auto& body : bodies) {
            image.code.push_back(static_cast<uint8_t>(line));
            image.code.push_back(static_cast<uint8_t>(line >> 8));
            image.code.push_back(static_cast<uint8_t>(body.size()));
            image.code.insert(image.code.end(), body.begin(), body.end());
            ++line;
        }
        image.code.push_back(0);
        image.lineCount = line;
        std::vector<uint8_t> bytes = script::writeCompiledScript(image);
        ASSERT_TRUE(script::loadSlotFromImage(engine->interp.slots[0], "TEST", bytes.data(), bytes.size()));
    }
    int32_t scenarioPosition() const { return engine->interp.slots[0].position; }
    // Puts a playing one-second voice on the voice channel.
    void startTestVoice() {
        kit::PcmAudio voice;
        voice.rate = 48000;
        voice.channels = 2;
        voice.samples.assign(2 * 48000, 1000);
        std::vector<uint8_t> wav = kit::writeWav(voice);
        engine->sound.voice = kit::kitLoadSoundFromBytes(engine->kit, wav.data(), wav.size());
        kit::kitPlaySound(engine->kit, engine->sound.voice, false);
    }
    // Presses the buttons for one frame and releases them in the next.
    void click(int32_t bits = engine::kLeftButton) {
        engine->kit.input.buttons = bits;
        frame();
        engine->kit.input.buttons = 0;
        frame();
    }
    std::unique_ptr<Engine> engine;
};
