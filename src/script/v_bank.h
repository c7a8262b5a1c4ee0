// The script variables (V bank) that the engine itself gives a meaning to.
// Every other V variable belongs to the game's scripts.
#pragma once

namespace script {

constexpr int kDictionaryResult = 100;   // V100: 1 DICT met a registered entry, 2 a new one
constexpr int kThirdTraining = 200;      // V200: the status screen's third training is offered
constexpr int kFirstLevel = 201;         // V201-V203: the status screen's three levels (0-10)
constexpr int kLevels = 3;
constexpr int kLastTraining = 204;       // V204: the training picked last (1-3)

}  // namespace script
