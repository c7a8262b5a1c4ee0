// The S variables the engine gives a meaning to, by number. Code reads
// banks.S[script::kName], never a bare index.
#pragma once

namespace script {

constexpr int kPlayState = 1;             // S1: 0 title, 1 in a game, 2 scene replay
constexpr int kLoopDuckTenths = 2;        // S2: looping effects lose this many tenths while a voice plays
constexpr int kVoiceXFirst = 6;           // S6: voices try the name with an "X" in front first
constexpr int kRefreshRate = 16;          // S16: display refresh rate in Hz
constexpr int kMusicPlayOnce = 17;        // S17: music plays once instead of looping
constexpr int kCurrentMusic = 808;        // S808: the music number playing
constexpr int kRequestedMusic = 851;      // S851: the music number last asked for

}  // namespace script
