// The choice list's system sounds: 4 when the pointer comes onto an option, 3 when one is chosen.
#include <gtest/gtest.h>

#include "engine/dispatcher.h"
#include "screens/choices.h"
#include "sound/sound_fixture.h"

namespace {

using ChoiceSound = SoundFixture;

TEST_F(ChoiceSound, HoverPlaysOnlyWhenTheOptionChangesToOneAndAChoicePlaysToo) {
    start();
    screens::ChoiceState& c = e().choices;
    e().dispatch.gameMode = engine::kModeChoice;
    c.shownCount = 2;
    c.boxes[0].x0 = 0, c.boxes[0].y0 = 0, c.boxes[0].x1 = 100, c.boxes[0].y1 = 40;
    c.boxes[1].x0 = 0, c.boxes[1].y0 = 60, c.boxes[1].x1 = 100, c.boxes[1].y1 = 100;
    c.depths[0].targets[1] = 77;
    auto played = [&] { return e().sound.nextSystemSound; };   // system sounds take turns over four handles
    struct Step {
        int x, y;
        int hovered;
        int soundsSoFar;
    };
    const Step steps[] = {
        {10, 10, 1, 1},   // onto option 1
        {20, 20, 1, 1},   // still option 1: no sound
        {10, 50, 0, 1},   // between the plates: no sound
        {10, 70, 2, 2},   // onto option 2
    };
    for (const Step& s : steps) {
        e().dispatch.mouseX = s.x, e().dispatch.mouseY = s.y;
        screens::choiceHover(e());
        EXPECT_EQ(c.hovered, s.hovered) << s.x << "," << s.y;
        EXPECT_EQ(played(), s.soundsSoFar) << s.x << "," << s.y;
    }
    screens::choiceClick(e(), engine::kRightButton);   // no cancel option: not the choice's
    EXPECT_EQ(e().dispatch.gameMode, engine::kModeChoice);
    screens::choiceClick(e(), engine::kLeftButton);
    EXPECT_EQ(played(), 3);
    EXPECT_EQ(e().interp.slots[0].position, 77);
    EXPECT_EQ(e().dispatch.gameMode, engine::kModeScenario);
    EXPECT_EQ(c.shownCount, 0);
}

}  // namespace
