// Confirmation panels, the system-menu strip and the window menu.
// Handlers not built yet record their call in the engine's pending-call list.
#pragma once

#include <cstdint>

struct Engine;

namespace screens {

// The configurable right-click action and the strip; true when consumed.
bool systemMenuPress(Engine& engine, int32_t bits);
void systemMenuHover(Engine& engine);
void closeSystemMenuStrip(Engine& engine);
void panelClick(Engine& engine);
void panelHover(Engine& engine);
// Opens a confirmation panel of the given kind with its message.
void openConfirmPanel(Engine& engine, int32_t kind);
// Adds the window menu's items (windowed mode only).
void buildWindowMenu(Engine& engine);

}  // namespace screens
