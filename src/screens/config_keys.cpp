// The configuration screen from the keyboard. Tab and the down arrow move a
// focus to the next control in reading order (top to bottom, then left to
// right), Shift+Tab and the up arrow to the one before; Enter and Space press
// the focused control; the left and right arrows move a focused slider by a
// step. The focus shows as the pointer's highlight does, and the pointer
// takes over again as soon as it moves.
#include <algorithm>
#include <vector>

#include "engine/dispatcher.h"
#include "engine/engine.h"
#include "kit/kit.h"
#include "screens/config_controls.h"
#include "screens/config_screen.h"

namespace screens {

namespace {

constexpr int32_t kKeyTab = 15, kKeyRightShift = 54, kKeyLeft = 203, kKeyRight = 205;

// The controls a key can reach on the page shown, in reading order.
std::vector<int> focusOrder(const Engine& e) {
    std::vector<int> order;
    for (int k = 0; k < kConfigControls; ++k)
        if (controlExists(e, k) && controlOnShownPage(e, k)) order.push_back(k);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const SettingsRect &ra = configControl(e, a).rect, &rb = configControl(e, b).rect;
        return ra.y1 != rb.y1 ? ra.y1 < rb.y1 : ra.x1 < rb.x1;
    });
    return order;
}

void moveFocus(Engine& e, int32_t step) {
    ConfigScreenView& v = e.configView;
    std::vector<int> order = focusOrder(e);
    if (order.empty()) return;
    auto at = std::find(order.begin(), order.end(), v.hovered - 1);
    int32_t count = int32_t(order.size());
    int32_t index = at == order.end() ? (step > 0 ? 0 : count - 1)
                                      : (int32_t(at - order.begin()) + step + count) % count;
    v.hovered = order[size_t(index)] + 1;
    v.part = kConfigBody;
    v.keyFocus = true;
    v.keyFocusPointerX = e.dispatch.mouseX;
    v.keyFocusPointerY = e.dispatch.mouseY;
}

bool shiftHeld(Engine& e) {
    uint8_t keys[kit::kKeyCount];
    kit::kitKeyStates(e.kit, keys);
    return keys[engine::kKeyLeftShift] != 0 || keys[kKeyRightShift] != 0;
}

}  // namespace

bool configScreenKey(Engine& e, int32_t code) {
    ConfigScreenView& v = e.configView;
    if (v.inputBlock > 0 || v.fonts.open) return false;
    int k = v.hovered - 1;
    bool focused = v.keyFocus && k >= 0;
    switch (code) {
    case kKeyTab: moveFocus(e, shiftHeld(e) ? -1 : 1); return true;
    case engine::kKeyDown: moveFocus(e, 1); return true;
    case engine::kKeyUp: moveFocus(e, -1); return true;
    case kKeyLeft:
    case kKeyRight:
        if (!focused) return false;
        if (sliderSetting(k) >= 0) setSliderFromPointer(e, k, code == kKeyLeft ? kConfigLeftStep : kConfigRightStep);
        return true;
    case engine::kKeyEnter:
    case engine::kKeyPadEnter:
    case engine::kKeySpace:
        if (!focused) return false;
        if (sliderSetting(k) < 0) pressControl(e, k, kConfigBody);
        return true;
    default: return false;
    }
}

bool keyFocusKept(Engine& e) {
    ConfigScreenView& v = e.configView;
    if (v.keyFocus && e.dispatch.mouseX == v.keyFocusPointerX && e.dispatch.mouseY == v.keyFocusPointerY) return true;
    v.keyFocus = false;
    return false;
}

}  // namespace screens
