// The S variables the engine gives a meaning to, by number.
#pragma once

namespace script {

constexpr int kTextColour = 30;  // S30: default text colour (0xAARRGGBB)

}  // namespace script
