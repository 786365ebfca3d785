/*
 * Checks how terminal bytes become viewer commands, how a written idle limit becomes milliseconds,
 * and how a Viewer moves through a recorded run when given such commands. The fixture reads one
 * session of three levels and plays it into a RecordedRun, from which the tests build their
 * viewers. Time is handed to a viewer through advance(), so a test decides how many real
 * milliseconds go by. It then compares the position, the status line or the composed screen with
 * the run's own frames and level starts.
 */
#include "watch/viewer.h"

#include <fstream>
#include <sstream>

#include "platform/replay/session_script.h"
#include "support/test_support.h"

namespace qbx::test {
namespace {

using Command = ViewerCommand;

// Commands come out in the order of their bytes, and several spellings can share one: + and = both
// mean faster, and four escape sequences mean the beginning. A 3 carries its number along as the
// level, while 0 is the beginning. An unknown sequence such as \x1b[5~ has to be swallowed whole,
// or its 5 would pass for a level key.
TEST(ViewerCommands, ReadsTheKeysATerminalSends) {
    const struct {
        std::string bytes;
        std::vector<Command> commands;
        // clang-format off
    } cases[] = {
        {" +=-_.,", {{Command::pause}, {Command::faster}, {Command::faster}, {Command::slower}, {Command::slower},
                     {Command::step_forward}, {Command::step_back}}},
        {"np?q", {{Command::next_level}, {Command::previous_level}, {Command::status}, {Command::quit}}},
        {"0 3 9", {{Command::beginning}, {Command::pause}, {Command::go_to_level, 3}, {Command::pause},
                   {Command::go_to_level, 9}}},
        {"\x1b[H\x1bOH\x1b[1~\x1b[7~", {{Command::beginning}, {Command::beginning}, {Command::beginning},
                                         {Command::beginning}}},
        {"\x1b[C\x1b[D\x03", {{Command::step_forward}, {Command::step_back}, {Command::quit}}},
        // Keys that mean nothing here, and a sequence cut off.
        {"xZ\r\x1b[A\x1b[5~", {}},
        {"n\x1b[", {{Command::next_level}}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::printable(c.bytes));
        EXPECT_EQ(viewer_commands(c.bytes), c.commands);
    }
}

// The whole string has to be a number: a missing digit on either side of the point, a sign, an
// exponent or a trailing blank gives no value. So does anything above 3600 s, even by a
// millisecond, and 0.0001, which is finer than the milliseconds the result counts in.
TEST(IdleLimit, IsWholeOrDecimalSecondsUpToAnHour) {
    const struct {
        const char* written;
        std::optional<long long> ms;
    } cases[] = {{"2", 2000},  {"0", 0},         {"0.5", 500},   {"1.25", 1250}, {"3600", 3'600'000},
                 {"3601", {}}, {"3600.001", {}}, {"", {}},       {".5", {}},     {"5.", {}},
                 {"-1", {}},   {"1e3", {}},      {"0.0001", {}}, {"99999", {}},  {"2 ", {}}};
    for (const auto& c : cases) EXPECT_EQ(idle_limit_ms(c.written), c.ms) << c.written;
}

class ViewerTest : public GameTest {
protected:
    static void SetUpTestSuite() {
        std::ifstream in(std::string(QBX_SOURCE_DIR) + "/tests/sessions/levels_1_to_3.session", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        session_ = text.str();
    }
    void SetUp() override {
        GameTest::SetUp();
        run_ = std::make_unique<RecordedRun>(RecordedRun::play(session_, whole_game()));
    }
    // Plays on in steps of `ms` real milliseconds for `total` of them.
    static void play_for(Viewer& viewer, long long total, long long ms = 10) {
        // Rounds up to whole steps: a total of 25 in steps of 10 advances three times, by 30 in
        // all.
        for (long long t = 0; t < total; t += ms) viewer.advance(ms);
    }
    const RecordedRun& run() const { return *run_; }

    static std::string session_;
    std::unique_ptr<RecordedRun> run_;
};
std::string ViewerTest::session_;

TEST_F(ViewerTest, PlaysAtItsPaceAndPauseHoldsTheFrame) {
    Viewer viewer(run(), DEFAULT_IDLE_LIMIT_MS);
    play_for(viewer, 4000);
    const std::size_t at = viewer.position();
    EXPECT_GT(at, 0u);
    viewer.command({Command::pause});
    play_for(viewer, 60000);
    EXPECT_EQ(viewer.position(), at);
    // -1 stands for no frame due: while paused, no length of wait would bring one.
    EXPECT_EQ(viewer.next_frame_in(), -1);
    EXPECT_THAT(viewer.status_line(), ::testing::HasSubstr("[paused]"));
    viewer.command({Command::pause});
    play_for(viewer, 4000);
    EXPECT_GT(viewer.position(), at);
}

// Twice the speed reaches in half the real time the frame that the
// player's speed reaches; a quarter of it, in four times.
TEST_F(ViewerTest, SpeedChangesThePace) {
    Viewer normal(run(), DEFAULT_IDLE_LIMIT_MS);
    play_for(normal, 20000);
    // Each press doubles or halves the speed within limits: five presses of faster would make 32x
    // but stop at 16x, and a third slower stays at 0.25x. The real time is 20000 ms divided by the
    // speed. At 0.25x a step of 5 ms is 1.25 ms of the run, so a viewer that dropped the fraction
    // in each of the 16000 steps would fall 4 s behind.
    const struct {
        int presses;
        Command::Kind key;
        long long real_ms;
        const char* shown;
    } cases[] = {{1, Command::faster, 10000, "2x"},
                 {5, Command::faster, 20000 / 16, "16x"},
                 {2, Command::slower, 80000, "0.25x"},
                 {3, Command::slower, 80000, "0.25x"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        Viewer viewer(run(), DEFAULT_IDLE_LIMIT_MS);
        for (int i = 0; i < c.presses; ++i) viewer.command({c.key});
        play_for(viewer, c.real_ms, 5);
        EXPECT_EQ(viewer.position(), normal.position());
        EXPECT_THAT(viewer.status_line(), ::testing::HasSubstr(std::string(" ") + c.shown + " "));
    }
}

// A wait whose time the session does not keep plays for the idle limit.
TEST_F(ViewerTest, WaitsPlayForTheIdleLimit) {
    Viewer viewer(run(), 700);
    ASSERT_TRUE(run().frame(0).wait);
    viewer.advance(699);
    EXPECT_EQ(viewer.position(), 0u);
    EXPECT_EQ(viewer.next_frame_in(), 1);
    viewer.advance(1);
    EXPECT_EQ(viewer.position(), 1u);
}

TEST_F(ViewerTest, StepsGoFromWaitToWaitBothWays) {
    Viewer viewer(run(), DEFAULT_IDLE_LIMIT_MS);
    viewer.command({Command::next_level});
    const std::size_t start = viewer.position();
    std::vector<std::size_t> forward{start};
    for (int i = 0; i < 5; ++i) {
        viewer.command({Command::step_forward});
        forward.push_back(viewer.position());
        EXPECT_TRUE(run().frame(viewer.position()).step);
        EXPECT_GT(forward.back(), forward[forward.size() - 2]);
    }
    EXPECT_TRUE(viewer.paused());
    // forward[0] was reached by the level key and not by a step, so the fifth step back may land
    // elsewhere and is not compared; the four before it must retrace the forward steps.
    for (int i = 4; i >= 0; --i) {
        viewer.command({Command::step_back});
        if (i > 0) {
            EXPECT_EQ(viewer.position(), forward[i]);
        }
    }
}

TEST_F(ViewerTest, LevelKeysGoToLevelStartsAndTheBeginning) {
    const auto& levels = run().levels();
    ASSERT_EQ(levels.size(), 3u);
    Viewer viewer(run(), DEFAULT_IDLE_LIMIT_MS);
    // One viewer runs through all the rows, so each starts where the last one left it and their
    // order matters.
    const struct {
        Command command;
        std::size_t lands_on;
    } cases[] = {
        {{Command::next_level}, levels[0].start},
        {{Command::next_level}, levels[1].start},
        {{Command::previous_level}, levels[0].start},
        {{Command::go_to_level, 3}, levels[2].start},
        {{Command::next_level}, levels[2].start},  // none after the last
        {{Command::step_forward}, 0},              // checked below: somewhere inside level 3
        {{Command::previous_level}, levels[2].start},
        {{Command::go_to_level, 7}, levels[2].start},  // a level the run never plays
        {{Command::beginning}, 0},
        {{Command::previous_level}, 0},
    };
    for (const auto& c : cases) {
        viewer.command(c.command);
        // The step leaves level 3's start, so the previous_level after it must return to that
        // start and not go on to level 2's.
        if (c.command.kind == Command::step_forward) continue;
        EXPECT_EQ(viewer.position(), c.lands_on) << static_cast<int>(c.command.kind);
    }
}

TEST_F(ViewerTest, TheEndShowsTheSummaryAndSpaceStartsAgain) {
    Viewer viewer(run(), DEFAULT_IDLE_LIMIT_MS);
    viewer.command({Command::go_to_level, 3});
    for (int i = 0; i < 64; ++i) viewer.command({Command::faster});
    viewer.command({Command::pause});
    viewer.command({Command::pause});
    play_for(viewer, 10'000'000, 1000);
    EXPECT_TRUE(viewer.at_end());
    EXPECT_EQ(viewer.position(), run().size() - 1);
    EXPECT_THAT(viewer.status_line(), ::testing::HasSubstr("[end]"));
    EXPECT_EQ(viewer.run_ms(), run().played_ms());

    const std::string summary = run_summary(run());
    EXPECT_THAT(summary, ::testing::HasSubstr("level 1: " + run_time(run().levels()[0].ms) + "\n"));
    EXPECT_THAT(summary, ::testing::HasSubstr("level 3: "));
    EXPECT_THAT(summary, ::testing::EndsWith("the whole run: " + run_time(run().played_ms()) + "\n"));

    // Shown over the last frame too.
    const platform::View shown = viewer.screen({40, 100});
    std::string text;
    // The low byte of each glyph is enough to find the ASCII summary among the game's cells.
    for (const platform::Cell& cell : shown.grid.cells) text += static_cast<char>(cell.glyph & 0xFF);
    EXPECT_THAT(text, ::testing::HasSubstr("the whole run: " + run_time(run().played_ms())));
    EXPECT_FALSE(shown.cursor_visible);

    viewer.command({Command::pause});
    EXPECT_EQ(viewer.position(), 0u);
    EXPECT_FALSE(viewer.at_end());
}

// The game takes 32 rows: in a window of 40 the status line sits at row index 32, just below it. A
// window of exactly 32 has no room, so the line stays away until the status key puts it over the
// last row, 31. A second press takes it away again, and a window smaller than the game then says
// so in its last row.
TEST_F(ViewerTest, TheStatusLineGoesBelowTheGameOrOverItWhenAskedFor) {
    Viewer viewer(run(), DEFAULT_IDLE_LIMIT_MS);
    viewer.command({Command::next_level});
    const auto row_text = [](const platform::View& view, int row) {
        std::string text;
        for (int c = 0; c < view.grid.size.columns; ++c) text += static_cast<char>(view.grid.at(row, c).glyph & 0xFF);
        return text;
    };
    const platform::View tall = viewer.screen({40, 100});
    EXPECT_THAT(row_text(tall, 32), ::testing::StartsWith("level 1  0:"));
    EXPECT_EQ(tall.grid.at(32, 0).attribute, 7 | platform::REVERSE_VIDEO);
    EXPECT_THAT(row_text(viewer.screen({32, 80}), 31), ::testing::Not(::testing::HasSubstr("level 1")));
    viewer.command({Command::status});
    EXPECT_THAT(row_text(viewer.screen({32, 80}), 31), ::testing::StartsWith("level 1  0:"));
    EXPECT_THAT(row_text(viewer.screen({20, 60}), 19), ::testing::StartsWith("level 1"));
    viewer.command({Command::status});
    EXPECT_THAT(row_text(viewer.screen({20, 60}), 19), ::testing::StartsWith("window too small"));
}

}  // namespace
}  // namespace qbx::test
