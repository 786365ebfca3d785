#include "platform/frame_pipeline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qbx::platform {
namespace {

// Keeps what each frame asked for: whether it started afresh, whether the
// cursor was lost, and the cells it called changed, as "row:column".
class RecordingEncoder : public FrameEncoder {
public:
    struct Sent {
        bool fresh;
        bool cursor_lost;
        bool for_line;
        std::vector<std::string> changed;
    };

    void encode(const Frame& frame) override {
        Sent sent{frame.fresh, frame.cursor_lost, frame.for_line, {}};
        const ScreenSize size = frame.view.grid.size;
        for (int r = 0; r < size.rows; ++r)
            for (int c = 0; c < size.columns; ++c)
                if (frame.changed(r, c)) sent.changed.push_back(std::to_string(r) + ":" + std::to_string(c));
        frames.push_back(sent);
    }

    std::vector<Sent> frames;
};

TEST(FramePipeline, AFrameGoesOutOnlyWhenSomethingWasWritten) {
    struct Case {
        const char* what;
        void (*change)(FramePipeline&);
        bool for_line;
        bool sent;
    } cases[] = {
        {"nothing", [](FramePipeline&) {}, false, false},
        {"a colour alone: nothing shows it yet", [](FramePipeline& s) { s.set_attribute(12); }, false, false},
        {"a line read follows: the echo needs the cursor and colour", [](FramePipeline&) {}, true, true},
        {"text", [](FramePipeline& s) { s.write("c"); }, false, true},
        {"the cursor hidden", [](FramePipeline& s) { s.set_cursor_visible(false); }, false, true},
        {"a box opened", [](FramePipeline& s) { s.show_box("caption", "text"); }, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FramePipeline screen({6, 10}, double_width, CellMatch::by_look);
        RecordingEncoder encoder;
        screen.write("title\nab");
        screen.send(encoder);
        c.change(screen);
        EXPECT_EQ(screen.send(encoder, c.for_line), c.sent);
        EXPECT_EQ(encoder.frames.size(), c.sent ? 2u : 1u);
    }
}

// After "c" and a blank in red on black beside it: a terminal shows the
// blank as it showed the cell before; a console keeps its attribute.
TEST(FramePipeline, ChangedCellsAreThoseThatDoNotMatch) {
    struct Case {
        CellMatch match;
        std::vector<std::string> changed;
    } cases[] = {
        {CellMatch::by_look, {"1:2"}},
        {CellMatch::exactly, {"1:2", "1:3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.match == CellMatch::by_look ? "by look" : "exactly");
        FramePipeline screen({6, 10}, double_width, c.match);
        RecordingEncoder encoder;
        screen.write("title\nab");
        screen.send(encoder);
        screen.write("c");
        screen.set_attribute(0x0C);
        screen.write(" ");
        screen.send(encoder);
        ASSERT_EQ(encoder.frames.size(), 2u);
        EXPECT_FALSE(encoder.frames[1].fresh);
        EXPECT_EQ(encoder.frames[1].changed, c.changed);
    }
}

TEST(FramePipeline, WhatTheConsoleMayNotShowAnyMoreIsSentAgain) {
    struct Case {
        const char* what;
        void (*change)(FramePipeline&);
        bool fresh;
        std::vector<std::string> changed;  // when not fresh
        // clang-format off
    } cases[] = {
        {"a resize", [](FramePipeline& s) { s.resize({6, 12}); }, true, {}},
        {"forgotten (after a stop)", [](FramePipeline& s) { s.forget(); }, true, {}},
        // The cursor is after "ab" on row 1; three typed bytes (a tab each,
        // at most) reach row 3, and the line end goes one further.
        {"an echo: the rows it may have reached",
         [](FramePipeline& s) { s.typed_over(3); },
         false,
         {"1:0", "1:1", "1:2", "1:3", "1:4", "1:5", "1:6", "1:7", "1:8", "1:9",  //
          "2:0", "2:1", "2:2", "2:3", "2:4", "2:5", "2:6", "2:7", "2:8", "2:9",  //
          "3:0", "3:1", "3:2", "3:3", "3:4", "3:5", "3:6", "3:7", "3:8", "3:9",  //
          "4:0", "4:1", "4:2", "4:3", "4:4", "4:5", "4:6", "4:7", "4:8", "4:9"}},
        {"an echo that may have scrolled the screen", [](FramePipeline& s) { s.typed_over(5); }, true, {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FramePipeline screen({6, 10}, double_width, CellMatch::by_look);
        RecordingEncoder encoder;
        screen.write("title\nab");
        screen.send(encoder, true);
        c.change(screen);
        ASSERT_TRUE(screen.send(encoder));
        const RecordingEncoder::Sent& sent = encoder.frames.back();
        EXPECT_EQ(sent.fresh, c.fresh);
        if (!c.fresh) {
            EXPECT_TRUE(sent.cursor_lost);
            EXPECT_EQ(sent.changed, c.changed);
        }
        // Once sent, the console is known again.
        screen.write("x");
        screen.send(encoder);
        EXPECT_FALSE(encoder.frames.back().fresh);
        EXPECT_FALSE(encoder.frames.back().cursor_lost);
    }
}

class FramePipelineTest : public ::testing::Test {
protected:
    // A shown screen of two lines, the cursor after "ab" on the second.
    void SetUp() override {
        screen_.write("title\nab");
        ASSERT_TRUE(screen_.send(encoder_));
        encoder_.frames.clear();
    }

    FramePipeline screen_{{6, 10}, double_width, CellMatch::by_look};
    RecordingEncoder encoder_;
};

// An echo's rows are counted from where the last frame put the cursor; a
// frame that left it where the last cell went says nothing about that.
TEST_F(FramePipelineTest, AnEchoAfterAFrameThatDidNotPlaceTheCursorRepaintsEverything) {
    screen_.set_cursor_visible(false);
    screen_.send(encoder_);
    screen_.typed_over(1);
    screen_.send(encoder_);
    EXPECT_TRUE(encoder_.frames.back().fresh);
}

}  // namespace
}  // namespace qbx::platform
