/*
 * Plays scripts to a terminal that stands in for the player, and checks what the calling side gets
 * back and what is kept of its screen. Blocking calls such as wait_key and read_line use up script
 * lines in order, while key_held looks at the timed line that covers the present moment. The clock
 * moves here by sleep_ms alone, so every expected string and time is exact. Tests of held keys
 * call wait_key first, because the timed lines count from that key press.
 */
#include "platform/replay/virtual_terminal.h"

#include "support/test_support.h"

namespace qbx::test {
namespace {

using platform::ScriptEnd;
using platform::ScriptMismatch;
using platform::SessionSyntaxError;
using platform::VirtualTerminal;

// Polls W at every 50 ms frame after one key press, as the pipe run does.
std::string frames(VirtualTerminal& t, int count) {
    std::string seen;
    for (int i = 0; i < count; ++i) {
        // The sleep comes before the poll, so the first character tells of 50 ms after the key
        // press and the eighth of 400 ms.
        t.sleep_ms(50);
        seen += t.key_held('W') ? 'W' : '.';
    }
    return seen;
}

TEST(VirtualTerminal, TimedLinesCoverTheFramesAfterTheirStart) {
    // A timed line covers its end but not its start. In the first script the hold ends at 50 ms,
    // the idle at 150 ms and the second hold at 250 ms, so the polls at 50, 200 and 250 ms see W.
    struct Case {
        const char* script;
        const char* seen;
    } cases[] = {
        {"key x\nhold w 50\nidle 100\nhold w 100\n", "W..WW..."},
        {"key w\n", "WWWWWWWW"},          // a key stays held through sleeps
        {"key w for 120\n", "WW......"},  // ... unless it is let go
        {"tap w\n", "........"},
        {"key w\nidle 50\nhold w 50\n", ".W......"},  // the held key goes at the first sleep
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        VirtualTerminal t(c.script);
        t.wait_key();
        EXPECT_EQ(frames(t, 8), c.seen);
    }
}

TEST(VirtualTerminal, APauseSkipsTimedLinesLeft) {
    VirtualTerminal t("key x\nhold w 500\nkey a\n");
    t.wait_key();
    t.sleep_ms(50);
    EXPECT_TRUE(t.key_held('W'));
    // The hold has 450 ms left. The wait passes over it and takes key a, which also replaces W as
    // the held key.
    t.wait_key();
    EXPECT_TRUE(t.key_held('A'));
    EXPECT_FALSE(t.key_held('W'));
}

TEST(VirtualTerminal, MismatchesNameTheLine) {
    VirtualTerminal t("# a comment\nkey x\nline hello\n");
    t.wait_key();
    try {
        t.wait_key();
        FAIL() << "no mismatch";
    } catch (const ScriptMismatch& e) {
        EXPECT_STREQ(e.what(), "line 3: expected key or tap, found line");
    }
    std::string line;
    ASSERT_TRUE(t.read_line(line));
    EXPECT_EQ(line, "hello");
    EXPECT_THROW(t.read_line(line), ScriptEnd);
}

TEST(VirtualTerminal, RejectsBadLines) {
    for (const char* bad : {"key\n", "key shift\n", "hold w\n", "idle soon\n", "jump 3\n"}) {
        SCOPED_TRACE(bad);
        // The constructor itself throws, so a bad line shows before any call asks for input.
        EXPECT_THROW(VirtualTerminal t(bad), SessionSyntaxError);
    }
}

TEST(VirtualTerminal, EndOfInputStaysAndLinesEcho) {
    // Session files are UTF-8, whatever this source's literals are.
    VirtualTerminal t(reinterpret_cast<const char*>(u8"line 甲 b\neof\n"));
    std::string line;
    ASSERT_TRUE(t.read_line(line));
    EXPECT_EQ(line, "甲 b");  // typed text reaches the game as GBK
    EXPECT_FALSE(t.read_line(line));
    // Asking twice shows that eof is not used up; a script that just runs out throws ScriptEnd
    // instead.
    EXPECT_FALSE(t.read_line(line));
    EXPECT_EQ(t.screen(), "甲 b\n");
}

TEST(VirtualTerminal, DumpsWhenBlockingAndBeforeAChangedScreenIsCleared) {
    VirtualTerminal t("clock 100\nkey x\n");
    t.set_attribute(12);
    t.write("红 \n");
    t.set_attribute(7);
    t.write("白");
    t.set_attribute(0x1E);
    t.write("黄  ");
    t.clear_screen();
    t.clear_screen();  // nothing new: no dump
    t.sleep_ms(1500);
    t.wait_key();
    t.event("exit 1");
    t.finish();
    EXPECT_GBK_EQ(t.transcript(),
                  "--- 1 clear 0ms\n红\n白黄\n"
                  "--- 2 pause 1500ms\n"
                  "! exit 1\n"
                  "--- 3 end 1500ms\n");
    // The script's 100 seconds plus 1500 ms, cut to whole seconds.
    EXPECT_EQ(t.clock_seconds(), 101);
}

// A story, a key wait in real time, three frames, and the screen after
// real time ends.
std::string real_time_stretch(bool summarise) {
    VirtualTerminal t("key x\n");
    if (summarise) t.summarise_real_time();
    t.write("story");
    t.set_real_time(true);
    // Real time is already on, yet the story is dumped even in a summary, since it was written
    // before. Frame 0 is dumped by the key wait, so clearing it later adds nothing. That leaves
    // frames 1 and 2 to be counted.
    t.clear_screen();
    t.write("frame 0");
    t.wait_key();
    for (int frame = 1; frame <= 3; ++frame) {
        t.clear_screen();
        t.write("frame " + std::to_string(frame));
        t.sleep_ms(50);
    }
    t.set_real_time(false);
    t.clear_screen();
    t.write("ending");
    t.finish();
    return t.transcript();
}

TEST(VirtualTerminal, ASummaryCountsRealTimeScreensInsteadOfDumpingThem) {
    EXPECT_EQ(real_time_stretch(false),
              "--- 1 clear 0ms\nstory\n"
              "--- 2 pause 0ms\nframe 0\n"
              "--- 3 clear 50ms\nframe 1\n"
              "--- 4 clear 100ms\nframe 2\n"
              "--- 5 clear 150ms\nframe 3\n"
              "--- 6 end 150ms\nending\n");
    EXPECT_EQ(real_time_stretch(true),
              "--- 1 clear 0ms\nstory\n"
              "--- 2 pause 0ms\nframe 0\n"
              "... 2 real-time screens not shown\n"
              "--- 3 clear 150ms\nframe 3\n"  // the last frame, once real time is over
              "--- 4 end 150ms\nending\n");
}

TEST(VirtualTerminal, ColourMarksOnlyWhereTheAttributeChanges) {
    VirtualTerminal t("");
    t.write("a");
    t.set_attribute(12);
    // Each row is marked afresh against 7, so the second row repeats {12} although the attribute
    // is the same as in the first.
    t.write("bc\nd");
    t.set_attribute(7);
    t.write("e\n");
    EXPECT_EQ(t.screen_colors(), "a{12}bc\n{12}d{7}e\n");
}

TEST(VirtualTerminal, AMessageBoxWantsEnter) {
    VirtualTerminal box_closed("key enter\n");
    box_closed.message_box("敬请期待", "该功能暂未实现,敬请期待!");
    EXPECT_GBK_HAS(box_closed.transcript(), "! box 敬请期待 | 该功能暂未实现,敬请期待!\n--- 1 box 0ms\n");
    VirtualTerminal box_open("key x\n");
    EXPECT_THROW(box_open.message_box("a", "b"), ScriptMismatch);
}

}  // namespace
}  // namespace qbx::test
