// The state dump written at the end of a run (--dump-state).
#pragma once

#include <string>

struct Engine;

namespace engine {

std::string stateDumpJson(const Engine& engine);
bool writeStateDump(const Engine& engine, const std::string& path);

}  // namespace engine
