/*
 * Checks how writes, colour changes, clears and cursor changes gather in a ConsoleFrameBuilder
 * until take() hands them over as one frame. Text joins a run of the colour in force when it is
 * written. Taking a frame empties the runs, but the colour lasts into the next frame, and so does
 * the first byte of a glyph that still waits for its second.
 */
#include "platform/windows/console_frame.h"

#include <gtest/gtest.h>

#include <string>

namespace qbx::platform {
namespace {

TEST(ConsoleFrameBuilder, HoldsTextBackAsOneRunPerColour) {
    ConsoleFrameBuilder builder;
    builder.write("A");
    builder.set_attribute(12);
    builder.set_attribute(14);  // no text in 12: no run for it
    // Two writes with no colour change between them must come out as the single run "新·".
    builder.write("新");
    builder.write("·");
    builder.set_attribute(7);
    builder.write("\n");
    ConsoleFrame frame = builder.take();
    EXPECT_FALSE(frame.clear_with);
    EXPECT_EQ(frame.runs, (std::vector<ConsoleRun>{{7, "A"}, {14, "新·"}, {7, "\n"}}));
    EXPECT_EQ(frame.attribute, 7);
    EXPECT_FALSE(frame.cursor_visible);

    // Nothing was written since the last take(), so there are no runs, yet the colour is still
    // reported.
    ConsoleFrame next = builder.take();
    EXPECT_TRUE(next.runs.empty());
    EXPECT_EQ(next.attribute, 7);
}

TEST(ConsoleFrameBuilder, ClearDropsWhatCameBeforeAndFillsWithTheColourThen) {
    ConsoleFrameBuilder builder;
    builder.write("gone");
    builder.set_attribute(0x17);
    // The fill colour is fixed here, at 0x17; the 10 set afterwards colours just the text that
    // follows.
    builder.clear_screen();
    builder.set_attribute(10);
    builder.write("kept");
    ConsoleFrame frame = builder.take();
    EXPECT_EQ(frame.clear_with, 0x17);
    EXPECT_EQ(frame.runs, (std::vector<ConsoleRun>{{10, "kept"}}));
    EXPECT_EQ(frame.attribute, 10);
}

TEST(ConsoleFrameBuilder, LeavesTheLastColourSetEvenWithoutText) {
    ConsoleFrameBuilder builder;
    builder.set_attribute(11);  // a prompt's colour, for the echo of the typed line
    ConsoleFrame frame = builder.take();
    EXPECT_TRUE(frame.runs.empty());
    EXPECT_EQ(frame.attribute, 11);
}

TEST(ConsoleFrameBuilder, GlyphWrittenAByteAtATimeWaitsForItsTrailByte) {
    const std::string glyph = "我";
    ConsoleFrameBuilder builder;
    // Half a glyph must not go out as a run, and take() must not lose it either, or the second
    // write could not complete the glyph.
    builder.write(glyph.substr(0, 1));
    EXPECT_TRUE(builder.take().runs.empty());  // the narration sleeps here
    builder.write(glyph.substr(1));
    EXPECT_EQ(builder.take().runs, (std::vector<ConsoleRun>{{7, glyph}}));
}

TEST(ConsoleFrameBuilder, LeadByteCutOffFromItsTrailIsDropped) {
    const std::string lead = std::string("我").substr(0, 1);
    // The text in `then` follows a lone lead byte and must come through whole. "\x1a" "A" is
    // written as two literals because A is a hex digit and would otherwise become part of the
    // escape.
    struct Case {
        const char* name;
        std::string then;
        std::vector<ConsoleRun> runs;
    } cases[] = {
        {"line end", "\n", {{7, "\n"}}},
        {"control byte", "\x1a" "A", {{7, "\x1a" "A"}}},
        // 0x7F is no trail byte; any byte from 0x40 is (even ASCII letters)
        {"delete", "\x7f", {{7, "\x7f"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConsoleFrameBuilder builder;
        builder.write(lead);
        builder.write(c.then);
        EXPECT_EQ(builder.take().runs, c.runs);
    }

    ConsoleFrameBuilder builder;
    builder.write(lead);
    builder.clear_screen();
    builder.write("@");  // a trail byte, but the glyph was cleared away
    EXPECT_EQ(builder.take().runs, (std::vector<ConsoleRun>{{7, "@"}}));
}

TEST(ConsoleFrameBuilder, CursorTakesItsLastStateOnce) {
    ConsoleFrameBuilder builder;
    builder.set_cursor_visible(true);
    builder.set_cursor_visible(false);
    EXPECT_EQ(builder.take().cursor_visible, false);
    EXPECT_FALSE(builder.take().cursor_visible);
}

}  // namespace
}  // namespace qbx::platform
