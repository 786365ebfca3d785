/*
 * Checks how one console key event is sorted into a keystroke, an interrupt or something to
 * ignore, from whether the key went down, its key code, its character and the modifier state.
 */
#include "platform/windows/key_event.h"

#include <gtest/gtest.h>

namespace qbx::platform {
namespace {

using namespace console_keys;

TEST(ClassifyKeyEvent, PressesEndAWaitModifiersAndReleasesDoNot) {
    // Ctrl+C must be known by key code and Ctrl state, since one layout sends character 0 for it.
    // AltGr arrives as left Ctrl with right Alt, so Alt has to rule the interrupt out. A pasted
    // character has key code 0 and still counts as a keystroke.
    struct Case {
        const char* name;
        ConsoleKeyEvent event;
        ConsoleKey expected;
    } cases[] = {
        {"letter", {true, 'S', u's', 0}, ConsoleKey::keystroke},
        {"letter released", {false, 'S', u's', 0}, ConsoleKey::ignored},
        {"enter", {true, 0x0D, u'\r', 0}, ConsoleKey::keystroke},
        {"Ctrl alone", {true, CONTROL, 0, LEFT_CTRL}, ConsoleKey::ignored},
        {"right Shift alone", {true, 0xA1, 0, 0}, ConsoleKey::ignored},
        {"Alt alone", {true, MENU, 0, LEFT_ALT}, ConsoleKey::ignored},
        {"Caps Lock", {true, CAPITAL, 0, 0}, ConsoleKey::ignored},
        {"Windows key", {true, LWIN, 0, 0}, ConsoleKey::ignored},
        {"Ctrl+Z", {true, 'Z', u'\x1a', LEFT_CTRL}, ConsoleKey::keystroke},
        {"Ctrl+C", {true, 'C', u'\x03', LEFT_CTRL}, ConsoleKey::interrupt},
        {"right Ctrl+C", {true, 'C', u'\x03', RIGHT_CTRL}, ConsoleKey::interrupt},
        {"Ctrl+C, layout without ETX", {true, 'C', 0, LEFT_CTRL}, ConsoleKey::interrupt},
        {"Ctrl+C released", {false, 'C', u'\x03', LEFT_CTRL}, ConsoleKey::ignored},
        {"AltGr+C", {true, 'C', u'\u00a9', LEFT_CTRL | RIGHT_ALT}, ConsoleKey::keystroke},
        {"plain C", {true, 'C', u'c', 0}, ConsoleKey::keystroke},
        {"pasted character", {true, 0, u'\u6211', 0}, ConsoleKey::keystroke},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(classify_key_event(c.event), c.expected);
    }
}

}  // namespace
}  // namespace qbx::platform
