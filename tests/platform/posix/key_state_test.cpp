/*
 * Drives KeyState with key events at made-up times and checks what it answers, so no test has to
 * sleep. Each table row starts with a fresh KeyState, applies its events in order and asks one
 * question. The rows mix two kinds of input: reported presses, which hold a key until a release or
 * a loss of focus, and taps, which stand for bare bytes and hold a key only for a limited window.
 * set_real_time() chooses the length of that window.
 */
#include "platform/posix/key_state.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/terminal.h"

namespace qbx::platform {
namespace {

using K = KeyEvent;

// The time is handed to apply() along with the event. Within a row times never go backwards, and
// the poll comes after the last of them.
struct At {
    K event;
    std::int64_t ms;
};

// `code` tells physical keys apart while `vk` is what gets polled, so both Ctrl keys share one vk.
// The last two fields say whether the key is itself Ctrl and whether Ctrl was down with it.
K press(int code, int vk, bool ctrl = false) { return K{K::press, code, vk, vk == VK_CTRL, ctrl}; }
K release(int code, int vk, bool ctrl = false) { return K{K::release, code, vk, vk == VK_CTRL, ctrl}; }
// A byte does not tell which physical key sent it, so the vk serves as the code too. A vk of 0 is
// a key nobody polls.
K tap(int vk, bool ctrl = false) { return K{K::tap, vk, vk, false, ctrl}; }

// The two codes must differ: letting go of one Ctrl must not release the other.
constexpr int LEFT_CTRL = 57442;
constexpr int RIGHT_CTRL = 57448;
// The rows polled at 131 ms need this to be more than 31. Otherwise a D tapped at 100 would have
// run out by itself, and the row would not show that the next byte let it go.
constexpr std::int64_t HOLD = KeyState::TAP_HOLD_MS;

// A row whose name starts with "..." continues the case above it. In the auto-repeat row the poll
// comes HOLD + 10 ms after the first tap but only HOLD - 30 after the second, so it passes only if
// a repeat restarts the window.
TEST(KeyState, HeldKeysFollowTheEvents) {
    struct Case {
        const char* what;
        std::vector<At> events;
        int vk;
        std::int64_t poll_ms;
        bool held;
        // clang-format off
    } cases[] = {
        {"pressed", {{press('a', 'A'), 0}}, 'A', 5000, true},
        {"pressed and let go before the poll", {{press('a', 'A'), 0}, {release('a', 'A'), 10}}, 'A', 11, false},
        {"another key let go", {{press('a', 'A'), 0}, {release('b', 'B'), 10}}, 'A', 11, true},
        {"one Ctrl of two let go",
         {{press(LEFT_CTRL, VK_CTRL), 0}, {press(RIGHT_CTRL, VK_CTRL), 1}, {release(LEFT_CTRL, VK_CTRL), 2}},
         VK_CTRL, 3, true},
        {"both Ctrl let go",
         {{press(LEFT_CTRL, VK_CTRL), 0}, {press(RIGHT_CTRL, VK_CTRL), 1}, {release(LEFT_CTRL, VK_CTRL), 2},
          {release(RIGHT_CTRL, VK_CTRL), 3}},
         VK_CTRL, 4, false},
        // The Ctrl key's own press was missed (pressed before the game had focus).
        {"Ctrl known from a letter's modifiers", {{press('z', 'Z', true), 0}}, VK_CTRL, 1, true},
        {"... until a key comes without it", {{press('z', 'Z', true), 0}, {release('z', 'Z'), 1}}, VK_CTRL, 2, false},
        {"... or Ctrl itself is let go",
         {{press('z', 'Z', true), 0}, {release(LEFT_CTRL, VK_CTRL, true), 1}}, VK_CTRL, 2, false},
        {"focus lost: releases elsewhere are never seen",
         {{press('a', 'A'), 0}, {press(LEFT_CTRL, VK_CTRL), 0}, {K{K::focus_out}, 5}}, VK_CTRL, 6, false},
        {"tap: held just after it came", {{tap('W'), 100}}, 'W', 100 + HOLD - 1, true},
        {"tap: gone after the window", {{tap('W'), 100}}, 'W', 100 + HOLD, false},
        {"tap: an auto-repeat keeps it", {{tap('W'), 100}, {tap('W'), 140}}, 'W', 100 + HOLD + 10, true},
        {"tapped Ctrl+Z holds Ctrl", {{tap('Z', true), 100}}, VK_CTRL, 101, true},
        {"tapped Ctrl+Z holds Z", {{tap('Z', true), 100}}, 'Z', 101, true},
        {"a tap of no polled key holds nothing", {{tap(0), 100}}, 'A', 101, false},
        // Only the key pressed last auto-repeats: a key before it reads as let go.
        {"tap: another key's byte lets it go", {{tap('D'), 100}, {tap('A'), 130}}, 'D', 131, false},
        {"... and holds the new one", {{tap('D'), 100}, {tap('A'), 130}}, 'A', 131, true},
        {"... even a byte of no polled key", {{tap('D'), 100}, {tap(0), 130}}, 'D', 131, false},
        {"a letter without Ctrl lets a tapped Ctrl go", {{tap('Z', true), 100}, {tap('Z'), 130}}, VK_CTRL, 131, false},
        {"Ctrl+S after Ctrl+D keeps Ctrl", {{tap('D', true), 100}, {tap('S', true), 130}}, VK_CTRL, 131, true},
        {"... but not D", {{tap('D', true), 100}, {tap('S', true), 130}}, 'D', 131, false},
        {"a reported press is kept through bytes", {{press('d', 'D'), 100}, {tap('A'), 130}}, 'D', 131, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeyState keys;
        // Events alone do not make a tap run out; the time passed to held() below does that.
        for (const At& at : c.events) keys.apply(at.event, at.ms);
        EXPECT_EQ(keys.held(c.vk, c.poll_ms), c.held);
    }
}

// A key held down in a terminal without releases arrives as a byte, then
// after the repeat delay as a byte every repeat interval.
TEST(KeyState, RealTimeBridgesSlowRepeats) {
    // The rows set limits on both windows. With the last byte at 280, a poll at 360 is 80 ms later
    // and must still find the key held in real time, while a poll at 345, 65 ms later, must find
    // it up in menus.
    constexpr std::int64_t REAL_TIME = KeyState::REAL_TIME_HOLD_MS;
    struct Case {
        const char* what;
        bool real_time;
        std::vector<std::int64_t> bytes_ms;
        std::int64_t poll_ms;
        bool held;
    } cases[] = {
        {"a tap lasts two frames", true, {100}, 100 + REAL_TIME - 1, true},
        {"... and no longer", true, {100}, 100 + REAL_TIME, false},
        {"90 ms repeats stay held", true, {100, 190, 280}, 360, true},
        {"... which menus read as let go", false, {100, 190, 280}, 345, false},
        {"a released key is up within two frames", true, {100, 140, 180}, 180 + REAL_TIME, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeyState keys;
        keys.set_real_time(c.real_time);
        for (std::int64_t ms : c.bytes_ms) keys.apply(tap('W'), ms);
        EXPECT_EQ(keys.held('W', c.poll_ms), c.held);
    }
    // Turning real time off again must bring back the short window, not leave the long one in
    // force.
    KeyState keys;
    keys.set_real_time(true);
    keys.set_real_time(false);
    keys.apply(tap('W'), 0);
    EXPECT_FALSE(keys.held('W', HOLD)) << "back to the menus' window";
}

// A repeat counts like a press, and so does a bare byte. A release does not, although it carries
// the same key and the same Ctrl flag.
TEST(KeyState, OnlyAPressOfCtrlCInterrupts) {
    struct Case {
        const char* what;
        K event;
        bool interrupts;
    } cases[] = {
        {"Ctrl+C pressed", press('c', 'C', true), true},
        {"Ctrl+C auto-repeat", K{K::repeat, 'c', 'C', false, true}, true},
        {"Ctrl+C byte", tap('C', true), true},
        {"C released with Ctrl down", release('c', 'C', true), false},
        {"C alone", press('c', 'C'), false},
        {"Ctrl+Z", press('z', 'Z', true), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeyState keys;
        keys.apply(c.event, 0);
        EXPECT_EQ(keys.interrupted(), c.interrupts);
    }
}

}  // namespace
}  // namespace qbx::platform
