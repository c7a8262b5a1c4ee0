// The G variables (the player's settings) that the engine gives a meaning to, by number.
#pragma once

namespace script {

constexpr int kEffectsOff = 62;           // G62: effects off (shorter moves, no transitions)
constexpr int kSmallPictureCache = 64;    // G64: halve the picture cache's budget

}  // namespace script
