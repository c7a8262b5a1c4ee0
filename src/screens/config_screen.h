// The configuration screen.
// Handlers not built yet record their call in the engine's pending-call list.
#pragma once

#include <cstdint>

struct Engine;

namespace screens {

void openConfigScreen(Engine& engine, bool fromMenu);
void configScreenClick(Engine& engine);
void configScreenRelease(Engine& engine);
void configScreenHover(Engine& engine);
void configScreenFrame(Engine& engine);
// Closes the screen; cancel drops the changes.
void closeConfigScreen(Engine& engine, bool cancel);

}  // namespace screens
