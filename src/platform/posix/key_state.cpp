#include "platform/posix/key_state.h"

#include "platform/terminal.h"

namespace qbx::platform {
namespace {

bool in_table(int vk) { return vk > 0 && vk < 128; }

}  // namespace

// Leaves interrupted_ set, so a Ctrl+C outlasts a loss of focus.
void KeyState::release_all() {
    down_.clear();
    ctrl_by_modifier_ = false;
    tapped_at_ = make_never();
}

void KeyState::apply(const KeyEvent& e, std::int64_t now_ms) {
    if (is_keystroke(e) && e.vk == 'C' && e.ctrl) interrupted_ = true;
    switch (e.kind) {
        case KeyEvent::press:
        case KeyEvent::repeat:
            if (e.vk) down_[e.code] = e.vk;
            if (e.vk != VK_CTRL) ctrl_by_modifier_ = e.ctrl;
            break;
        case KeyEvent::release:
            down_.erase(e.code);
            // The Ctrl key's own release ends what its modifier bit said.
            ctrl_by_modifier_ = e.vk != VK_CTRL && e.ctrl;
            break;
        case KeyEvent::tap:
            // Such a terminal repeats only the key pressed last: once another
            // key arrives, a key before it can no longer be told from one let go.
            tapped_at_ = make_never();
            if (in_table(e.vk)) tapped_at_[e.vk] = now_ms;
            if (e.ctrl) tapped_at_[VK_CTRL] = now_ms;
            break;
        case KeyEvent::focus_out:  // releases made elsewhere are never reported
            release_all();
            break;
        default: break;
    }
}

bool KeyState::held(int vk, std::int64_t now_ms) const {
    if (vk == VK_CTRL && ctrl_by_modifier_) return true;
    for (const auto& [code, down_vk] : down_)
        if (down_vk == vk) return true;
    // With a 60 ms hold, a tap at 1000 reads as held through 1059; NEVER fails this test without
    // overflowing the subtraction.
    return in_table(vk) && now_ms - tapped_at_[vk] < hold_ms_;
}

}  // namespace qbx::platform
