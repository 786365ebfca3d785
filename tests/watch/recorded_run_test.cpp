#include "watch/recorded_run.h"

#include <fstream>
#include <sstream>

#include "hub/main_menu.h"
#include "platform/replay/recording_terminal.h"
#include "platform/replay/screen_check.h"
#include "support/test_support.h"

namespace qbx::test {
namespace {

std::string session_file(const std::string& name) {
    std::ifstream in(std::string(QBX_SOURCE_DIR) + "/tests/sessions/" + name + ".session", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The first `count` lines of a session.
std::string first_lines(const std::string& session, int count) {
    std::istringstream in(session);
    std::string kept;
    for (std::string line; count-- > 0 && std::getline(in, line);) kept += line + "\n";
    return kept;
}

// The GBK text of a view, row by row, trailing blanks cut.
std::string text_of(const platform::View& view) {
    std::string text;
    for (int r = 0; r < view.grid.size.rows; ++r) {
        std::string row;
        for (int c = 0; c < view.grid.size.columns; ++c) {
            const platform::Cell& cell = view.grid.at(r, c);
            if (cell.part == platform::Cell::wide_right) continue;
            if (cell.glyph > 0xFF) row += static_cast<char>(cell.glyph >> 8);
            row += static_cast<char>(cell.glyph & 0xFF);
        }
        text += row.substr(0, row.find_last_not_of(' ') + 1) + "\n";
    }
    return text;
}

class RecordedRunTest : public GameTest {};

TEST_F(RecordedRunTest, LevelsRunFromTheirLaunchScreenToTheMenu) {
    const RecordedRun run = RecordedRun::play(session_file("levels_1_to_3"), whole_game());
    ASSERT_EQ(run.levels().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const LevelSpan& level = run.levels()[i];
        SCOPED_TRACE(level.level);
        EXPECT_EQ(level.level, i + 1);
        EXPECT_GBK_HAS(text_of(run.view(level.start)), "游戏将在3秒后开始");
        EXPECT_GBK_HAS(text_of(run.view(level.end)), "请选择想要游玩的章节");
        // The countdown alone takes 3 s of the level's time.
        EXPECT_GE(level.ms, 3000);
        EXPECT_EQ(level.ms, run.frame(level.end).played_ms - run.frame(level.start).played_ms);
    }
    EXPECT_EQ(run.stopped_because(), "");
    EXPECT_FALSE(run.frame(run.size() - 1).timed_wait);  // a hand-written session keeps no times
}

// Any frame looked at again, however far from the last one, is the screen
// a run cut off right there ends on.
TEST_F(RecordedRunTest, AFrameSeenAgainIsTheScreenOfAFreshPlayToIt) {
    const std::string session = session_file("levels_4_to_6");
    const RecordedRun whole = RecordedRun::play(session, whole_game());
    for (int lines : {12, 40, 77, 137}) {
        SCOPED_TRACE(lines);
        const RecordedRun cut = RecordedRun::play(first_lines(session, lines), whole_game());
        const std::size_t last = cut.size() - 1;
        ASSERT_LT(last, whole.size());
        const platform::View seen_again = whole.view(last);
        const platform::View fresh = cut.view(last);
        EXPECT_GBK_EQ(text_of(seen_again), text_of(fresh));
        EXPECT_TRUE(seen_again.grid.cells == fresh.grid.cells);
        EXPECT_EQ(seen_again.cursor_row, fresh.cursor_row);
        EXPECT_EQ(seen_again.cursor_column, fresh.cursor_column);
    }
}

TEST_F(RecordedRunTest, ThePipeRunsFramesAreStepsWithTheKeysHeld) {
    const RecordedRun run = RecordedRun::play(session_file("pipe_run"), whole_game());
    ASSERT_EQ(run.levels().size(), 1u);
    EXPECT_EQ(run.levels()[0].level, 8);
    std::size_t frames_with_w = 0, fifty_ms_steps = 0;
    for (std::size_t i = run.levels()[0].start; i < run.levels()[0].end; ++i) {
        const RunFrame& frame = run.frame(i);
        if (frame.step && !frame.wait && frame.duration_ms == 50) ++fifty_ms_steps;
        if (frame.held == std::vector<int>{'W'}) ++frames_with_w;
    }
    EXPECT_GT(fifty_ms_steps, 100u);
    EXPECT_GT(frames_with_w, 20u);
}

// A recording made by the recorder: its waits keep the player's times and
// the screens' check values, and a changed check value stops the run
// there.
TEST_F(RecordedRunTest, ARunThatNoLongerPlaysTheSameStopsAtTheFirstDifferentWait) {
    auto& played = script("line Q0000\nline 0\nkey 2\nkey b\nkey 9\n");
    std::ostringstream recorded;
    long long now = 0;
    platform::RecordingTerminal recorder(played, recorded, [&now] { return now += 1500; });
    play([&] { sign_in_then_menu(recorder, folder); });

    const RecordedRun faithful = RecordedRun::play(recorded.str(), whole_game());
    EXPECT_EQ(faithful.stopped_because(), "");
    std::vector<std::size_t> waits;
    for (std::size_t i = 0; i < faithful.size(); ++i)
        if (faithful.frame(i).wait) waits.push_back(i);
    ASSERT_GE(waits.size(), 5u);
    for (std::size_t i = 0; i + 1 < waits.size(); ++i) {
        EXPECT_TRUE(faithful.frame(waits[i]).timed_wait);
        EXPECT_EQ(faithful.frame(waits[i]).duration_ms, 1500);
    }

    // The fourth wait's check value, as if the game drew another screen there.
    std::string tampered = recorded.str();
    std::size_t at = 0;
    for (int n = 0; n < 4; ++n) at = tampered.find("\nwait ", at + 1);
    const std::size_t check = tampered.find(' ', at + 6) + 1;
    tampered[check] = tampered[check] == '0' ? '1' : '0';
    const int line_no = static_cast<int>(std::count(tampered.begin(), tampered.begin() + at + 1, '\n')) + 1;

    const RecordedRun stopped = RecordedRun::play(tampered, whole_game());
    EXPECT_TRUE(stopped.diverged());
    EXPECT_EQ(stopped.size(), waits[3] + 1);
    EXPECT_THAT(stopped.stopped_because(),
                ::testing::HasSubstr("from wait 4 on (line " + std::to_string(line_no) + "): the recording (by qbx " +
                                     QBX_VERSION + ") saw screen "));
}

// However long a recording, its frames take no more memory than they may:
// it is watched up to there, and the viewer says why it stops.
TEST_F(RecordedRunTest, ARecordingTooLongToHoldStopsWhereTheMemoryEnds) {
    const std::string session = session_file("levels_1_to_3");
    const RecordedRun whole = RecordedRun::play(session, whole_game());
    const RecordedRun cut = RecordedRun::play(session, whole_game(), platform::double_width, 40'000);
    EXPECT_LT(cut.size(), whole.size());
    EXPECT_GT(cut.size(), 1u);
    EXPECT_THAT(cut.stopped_because(), ::testing::HasSubstr("too long to be watched whole: it stops after " +
                                                            std::to_string(cut.size()) + " frames"));
    EXPECT_TRUE(cut.view(cut.size() - 1).grid.cells == whole.view(cut.size() - 1).grid.cells);
}

TEST(LevelNamedIn, FindsTheLevelNumeral) {
    const struct {
        const char* text;
        int level;
    } cases[] = {
        {"新·奇葩闯关记\n第三关:我的密码!\n", 3}, {"第八关:计算小能手", 8}, {"第一章节", 0}, {"第", 0}, {"", 0}};
    for (const auto& c : cases) EXPECT_EQ(level_named_in(c.text), c.level) << utf8(c.text);
}

}  // namespace
}  // namespace qbx::test
