#include "platform/posix/screen_output.h"

#include <gtest/gtest.h>

#include <string>

namespace qbx::platform {
namespace {

std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

const std::string SYNC_BEGIN = "\x1b[?2026h";
const std::string SYNC_END = "\x1b[?2026l";
const std::string CLEAR = "\x1b[H\x1b[2J";
std::string frame(const std::string& inside) { return SYNC_BEGIN + inside + SYNC_END; }

TEST(SgrForAttribute, MapsWindowsColourBitsToAnsi) {
    struct Case {
        int attribute;
        const char* sgr;
    } cases[] = {
        {7, "\x1b[0m"},            // the plain colour: the terminal's own
        {4, "\x1b[0;31m"},         // Windows red is bit 2, ANSI red index 1
        {1, "\x1b[0;34m"},         // and blue the other way round
        {6, "\x1b[0;33m"},         // dark yellow
        {12, "\x1b[0;91m"},        // intensity: bright
        {13, "\x1b[0;95m"},
        {8, "\x1b[0;90m"},         // grey
        {0, "\x1b[0;30m"},
        {15, "\x1b[0;97m"},
        {0x17, "\x1b[0;37;44m"},   // white on blue keeps its white
        {0x70, "\x1b[0;30;47m"},
        {0xCE, "\x1b[0;93;101m"},  // bright yellow on bright red
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attribute);
        EXPECT_EQ(sgr_for_attribute(c.attribute), c.sgr);
    }
}

class ScreenOutputTest : public ::testing::Test {
protected:
    TerminalEncoding encoding_{"UTF-8"};
    ScreenOutput out_{encoding_};
};

TEST_F(ScreenOutputTest, HoldsEverythingBackForOneFrame) {
    EXPECT_EQ(out_.take_frame(), "");
    out_.set_attribute(12);
    out_.write("红");
    out_.set_attribute(7);
    out_.write("\nA");
    EXPECT_EQ(out_.take_frame(), frame("\x1b[0;91m" + utf8(u8"红") + "\x1b[0m\r\nA"));
    EXPECT_EQ(out_.take_frame(), "");
}

TEST_F(ScreenOutputTest, ColourIsSentOnlyWhenTextUsesIt) {
    out_.set_attribute(12);
    out_.set_attribute(14);
    out_.set_attribute(7);  // colorclear right after a colour: nothing to send
    out_.write("x");
    out_.set_attribute(14);
    out_.clear_screen();  // a clear fills with the current background
    EXPECT_EQ(out_.take_frame(), frame("x\x1b[0;93m" + CLEAR));
}

TEST_F(ScreenOutputTest, RepaintRestoresTheScreenUnderABox) {
    out_.write("old");
    out_.set_attribute(0x1F);
    out_.clear_screen();
    out_.write("A");
    out_.set_attribute(10);
    out_.write("B");
    out_.echoed("typed");
    out_.set_cursor_visible(false);
    out_.take_frame();

    out_.overlay("BOX");
    EXPECT_EQ(out_.take_frame(), frame("BOX"));
    out_.repaint();
    EXPECT_EQ(out_.take_frame(),
              frame("\x1b[0;97;44m" + CLEAR + "A\x1b[0;92mB" + "typed\r\n" + "\x1b[?25l"));
    // The box left its own colours: the next text sets the colour again.
    out_.write("C");
    EXPECT_EQ(out_.take_frame(), frame("\x1b[0;92mC"));
}

}  // namespace
}  // namespace qbx::platform
