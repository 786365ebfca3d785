#include "platform/ansi/ansi_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/replay/session_script.h"

namespace qbx::platform {
namespace {

std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

const std::string SYNC_BEGIN = "\x1b[?2026h";
const std::string SYNC_END = "\x1b[?2026l";

TEST(SgrForAttribute, MapsWindowsColourBitsToAnsi) {
    struct Case {
        int attribute;
        const char* sgr;
    } cases[] = {
        {7, "\x1b[0m"},      // the plain colour: the terminal's own
        {4, "\x1b[0;31m"},   // Windows red is bit 2, ANSI red index 1
        {1, "\x1b[0;34m"},   // and blue the other way round
        {6, "\x1b[0;33m"},   // dark yellow
        {12, "\x1b[0;91m"},  // intensity: bright
        {13, "\x1b[0;95m"},
        {8, "\x1b[0;90m"},  // grey
        {0, "\x1b[0;30m"},
        {15, "\x1b[0;97m"},
        {0x17, "\x1b[0;37;44m"},  // white on blue keeps its white
        {0x70, "\x1b[0;30;47m"},
        {0xCE, "\x1b[0;93;101m"},  // bright yellow on bright red
        {7 | REVERSE_VIDEO, "\x1b[0;7m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attribute);
        EXPECT_EQ(sgr_for_attribute(c.attribute), c.sgr);
    }
}

// The main menu's head, as the game draws it after a clear.
void menu(AnsiScreen& out) {
    out.clear_screen();
    out.set_attribute(14);
    out.write("新");
    out.set_attribute(7);
    out.write("·");
    out.set_attribute(4);
    out.write("奇葩\n");
    out.set_attribute(8);
    out.write("请选择想要游玩的章节:\n");
    out.set_attribute(7);
}

class AnsiScreenTest : public ::testing::Test {
protected:
    TerminalEncoding encoding_{"UTF-8"};
    AnsiScreen out_{encoding_, {24, 80}};
};

TEST_F(AnsiScreenTest, TheFirstFrameClearsAndPaintsWhatIsThereInOneSynchronizedWrite) {
    out_.set_synchronized_output(true);
    menu(out_);
    std::string frame = out_.take_frame();
    EXPECT_EQ(frame.find(SYNC_BEGIN + "\x1b[0m\x1b[2J"), 0u);
    EXPECT_NE(frame.find("\x1b[93m" + utf8(u8"新") + "\x1b[0m" + utf8(u8"·")), std::string::npos);
    EXPECT_EQ(frame.rfind(SYNC_END), frame.size() - SYNC_END.size());
    EXPECT_EQ(out_.take_frame(), "");
}

// From the menu with an A after it, the cursor just after the A.
TEST_F(AnsiScreenTest, SendsOnlyWhatChanged) {
    struct Case {
        const char* what;
        bool cursor_visible;
        void (*change)(AnsiScreen&);
        std::string frame;
    } cases[] = {
        {"the same screen again", false, [](AnsiScreen& out) { menu(out), out.write("A"); }, ""},
        {"the same screen again, cursor shown", true, [](AnsiScreen& out) { menu(out), out.write("A"); }, ""},
        {"one narrated glyph: its bytes only", false, [](AnsiScreen& out) { out.write("好"); }, utf8(u8"好")},
        {"half a glyph: nothing", false, [](AnsiScreen& out) { out.write("\xBA"); }, ""},
        {"one place further down", false, [](AnsiScreen& out) { out.write("\n\nB"); }, "\x1b[5HB"},
        {"typed escape sequences go out as text", false, [](AnsiScreen& out) { out.write("\x1b[?1049l"); },
         "^[[?1049l"},
        {"two places: synchronized", false,
         [](AnsiScreen& out) {
             menu(out);
             out.write("A\n\nB");
             out.set_attribute(12);
             out.write("\n好");
         },
         SYNC_BEGIN + "\x1b[5HB\r\n\x1b[91m" + utf8(u8"好") + SYNC_END},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AnsiScreen out(encoding_, {24, 80});
        out.set_synchronized_output(true);
        out.set_cursor_visible(c.cursor_visible);
        menu(out);
        out.write("A");
        out.take_frame();
        c.change(out);
        EXPECT_EQ(out.take_frame(), c.frame);
    }
}

// Fewer bytes for the same screen: what each frame must hold, and what it
// must not, from a screen of `before` to one of `after`.
TEST_F(AnsiScreenTest, SendsTheCheapestSequencesForAChange) {
    struct Case {
        const char* what;
        void (*before)(AnsiScreen&);
        void (*after)(AnsiScreen&);
        std::vector<std::string> holds;
        std::vector<std::string> lacks;
    } cases[] = {
        {"a colour without a reset first",
         [](AnsiScreen& out) { out.write("A"); },
         [](AnsiScreen& out) {
             out.write("A");
             out.set_attribute(12);
             out.write("B");
         },
         {"\x1b[91mB"},
         {"\x1b[0;91m"}},
        {"only the background off",
         [](AnsiScreen& out) {
             out.set_attribute(0x1E);
             out.write("A");
         },
         [](AnsiScreen& out) {
             out.set_attribute(0x1E);
             out.write("A");
             out.set_attribute(0x0E);
             out.write("B");
         },
         {"\x1b[49mB"},
         {"\x1b[0"}},
        {"rows emptied at the bottom: one erase for all of them",
         [](AnsiScreen& out) { out.write("top\nsecond\nthird\nfourth\n"); },
         [](AnsiScreen& out) { out.write("top\n"); },
         {"\x1b[J"},
         {"\x1b[K"}},
        {"a row moved left a glyph: two columns deleted where it starts",
         [](AnsiScreen& out) { out.write("墙  墙墙墙      墙墙墙  墙墙墙墙\n"); },
         [](AnsiScreen& out) { out.write("墙墙墙墙      墙墙墙  墙墙墙墙墙\n"); },
         {"\x1b[2P"},
         {"\x1b[K"}},
        {"never a glyph shifted onto the cursor's cell, where kitty drops it",
         [](AnsiScreen& out) { out.write("  墙a墙b墙c墙d墙e墙f\n"); },
         [](AnsiScreen& out) { out.write("墙a墙b墙c墙d墙e墙f\n"); },
         {},
         {"\x1b[2P"}},
        {"no brackets where the terminal did not say it has them",
         [](AnsiScreen& out) { out.write("A\n\nB"); },
         [](AnsiScreen& out) { out.write("C\n\nD"); },
         {"C", "D"},
         {SYNC_BEGIN}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AnsiScreen out(encoding_, {24, 80});
        out.set_cursor_visible(false);
        c.before(out);
        out.take_frame();
        out.set_attribute(7);
        out.clear_screen();
        c.after(out);
        std::string frame = out.take_frame();
        for (const std::string& part : c.holds) EXPECT_NE(frame.find(part), std::string::npos) << frame;
        for (const std::string& part : c.lacks) EXPECT_EQ(frame.find(part), std::string::npos) << frame;
    }
}

// Rows whose cells all moved left a glyph (the pipe run's track under its
// unchanged head): deleted at the row's start where deletes are cheap, and
// where the terminal did not say which it is; written again where they are
// dear, never by a scroll-left (dearer still in xterm).
TEST_F(AnsiScreenTest, RowsMovedLeftAreShiftedTheWayTheTerminalDoesCheaply) {
    const std::string deleted = "\x1b[2P";
    struct Case {
        TerminalKind kind;
        std::vector<std::string> holds;
        std::vector<std::string> lacks;
    } cases[] = {
        {TerminalKind::unknown, {deleted, "\n"}, {}},
        {TerminalKind::kitty, {deleted, "\n"}, {}},
        {TerminalKind::tmux, {deleted, "\n"}, {}},
        // Line feeds and carriage returns cost xterm more than moves by escape sequence.
        {TerminalKind::xterm, {utf8(u8"墙")}, {deleted, " @", "\n", "\r"}},
        {TerminalKind::xterm_js, {utf8(u8"墙"), "\n"}, {deleted, " @"}},
    };
    const char* track[] = {"墙  墙墙墙      墙墙墙  墙墙墙墙", "墙墙墙  墙墙墙      墙墙  墙",
                           "墙墙  墙墙墙墙  墙墙墙墙墙    墙", "墙      墙墙墙  墙墙墙  墙  墙墙"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(terminal_kind_name(c.kind)));
        AnsiScreen out(encoding_, {24, 80});
        out.suit(c.kind);
        out.set_cursor_visible(false);
        out.write("累计里程:1\n");
        for (int row = 0; row < 4; ++row) out.write(std::string(track[row]) + "\n");
        out.take_frame();
        out.clear_screen();
        out.write("累计里程:2\n");
        for (int row = 0; row < 4; ++row) out.write(std::string(track[row]).substr(2) + "墙\n");
        std::string frame = out.take_frame();
        for (const std::string& part : c.holds) EXPECT_NE(frame.find(part), std::string::npos) << printable(frame);
        for (const std::string& part : c.lacks) EXPECT_EQ(frame.find(part), std::string::npos) << printable(frame);
    }
}

// The cells a glyph leaves at a row's end: erased where erasing is cheap,
// written as blanks where an erase costs more than a few blanks (xterm
// clears the whole rest of the row for one); a long tail is erased
// everywhere.
TEST_F(AnsiScreenTest, ARowsTailIsErasedOrWrittenTheWayTheTerminalDoesCheaply) {
    const std::string erase = "\x1b[K";
    const std::string short_tail = "ABCD墙", long_tail = "ABCD" + std::string(12, 'x') + "墙墙墙墙墙墙墙墙墙墙墙墙";
    struct Case {
        TerminalKind kind;
        const std::string& before;
        bool erased;
    } cases[] = {
        {TerminalKind::unknown, short_tail, true},   {TerminalKind::tmux, short_tail, true},
        {TerminalKind::kitty, short_tail, false},    {TerminalKind::xterm, short_tail, false},
        {TerminalKind::xterm_js, short_tail, false}, {TerminalKind::kitty, long_tail, true},
        {TerminalKind::xterm, long_tail, true},      {TerminalKind::xterm_js, long_tail, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(terminal_kind_name(c.kind)) + " " + c.before);
        AnsiScreen out(encoding_, {24, 80});
        out.suit(c.kind);
        out.set_cursor_visible(false);
        out.write(c.before + "\nZ");
        out.take_frame();
        out.clear_screen();
        out.write("ABCD\nZ");
        std::string frame = out.take_frame();
        EXPECT_EQ(frame.find(erase) != std::string::npos, c.erased) << printable(frame);
        if (!c.erased) {
            EXPECT_NE(frame.find("  "), std::string::npos) << printable(frame);
        }
    }
}

// A frame that changes several places, on terminals that said they have
// synchronized output: bracketed, except where the terminal draws a frame
// written at once only when it has all of it (the page's widget, kitty),
// and there too when the frame is large.
TEST_F(AnsiScreenTest, FramesAreBracketedWhereTheTerminalCouldDrawThemHalfDone) {
    struct Case {
        TerminalKind kind;
        bool large;
        bool bracketed;
    } cases[] = {
        {TerminalKind::unknown, false, true}, {TerminalKind::xterm, false, true},
        {TerminalKind::tmux, false, true},    {TerminalKind::kitty, false, false},
        {TerminalKind::kitty, true, true},    {TerminalKind::xterm_js, false, false},
        {TerminalKind::xterm_js, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(terminal_kind_name(c.kind)) + (c.large ? " large" : " small"));
        // A window big enough for a frame over the size that is always bracketed.
        AnsiScreen out(encoding_, {40, 100});
        out.suit(c.kind);
        out.set_synchronized_output(true);
        out.set_cursor_visible(false);
        out.write("A\n\nB");
        out.take_frame();
        out.clear_screen();
        if (c.large) {
            std::string row;
            for (int glyph = 0; glyph < 49; ++glyph) row += glyph % 2 ? "好" : "坏";
            for (int rows = 0; rows < 39; ++rows) out.write(row + "\n");
        } else {
            out.write("C\n\nD");
        }
        const std::string frame = out.take_frame();
        EXPECT_EQ(frame.find(SYNC_BEGIN) == 0 && frame.rfind(SYNC_END) == frame.size() - SYNC_END.size(), c.bracketed)
            << printable(frame);
        EXPECT_EQ(frame.find(SYNC_BEGIN) != std::string::npos, c.bracketed) << printable(frame);
    }
}

// What the player typed is only ever text on the screen, also when the
// screen is painted again after a stop.
TEST_F(AnsiScreenTest, ATypedLineIsPaintedAgainAsText) {
    menu(out_);
    out_.take_frame(true);
    out_.echoed("\x1b[?1049l", 8);
    out_.resize({24, 80});  // as after a stop
    std::string frame = out_.take_frame();
    EXPECT_EQ(frame.find("\x1b[?1049l"), std::string::npos);
    EXPECT_NE(frame.find("^[[?1049l"), std::string::npos);
}

}  // namespace
}  // namespace qbx::platform
