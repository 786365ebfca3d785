/*
 * Plays level 8, a timed flight through a long pipe, on the scripted terminal and checks what is
 * shown, paid and saved. A test resets progress with fresh_run, gives the level a session of keys,
 * then reads the final screen or picks single frames out of the transcript with frames. The
 * planned flights depend on the track's exact columns, so moving a gate or door also shifts the
 * distances expected here. The distance shown is the player's column less 2, because a full run
 * starts in column 2.
 */
#include <algorithm>
#include <sstream>
#include <vector>

#include "hub/main_menu.h"
#include "levels/levels.h"
#include "levels/pipe_track.h"
#include "level_test_support.h"
#include "pipe_flight.h"

namespace qbx::test {
namespace {

TEST(PipeTrack, HoldsItsCells) {
    Track track = pipe_track();
    auto count = [&track](int code) {
        int n = 0;
        for (const auto& row : track) n += static_cast<int>(std::count(row.begin(), row.end(), code));
        return n;
    };
    EXPECT_EQ(count(WALL), 782);
    EXPECT_EQ(count(LABEL_UP), 24);
    EXPECT_EQ(count(LABEL_DOWN), 24);
    EXPECT_EQ(count(EASY_DOOR), 13);
    EXPECT_EQ(count(EXIT_DOOR), 13);
    // The wrong-lane distances below follow from these columns: the gate in column 175 is met at
    // distance 173, the one in 248 at 246.
    for (int gate : {175, 206, 228, 248}) {
        SCOPED_TRACE(gate);
        EXPECT_EQ(track[1][gate], LABEL_UP);
        EXPECT_EQ(track[7][gate], WALL);
        EXPECT_EQ(track[13][gate], LABEL_DOWN);
    }
}

// Every frame of the run, as dumped.
std::vector<std::string> frames(const std::string& transcript) {
    std::vector<std::string> found;
    size_t at = 0;
    // A dump runs from the line after its "--- " header up to the next header, and keeps its last
    // line break. Dumps without the distance label, such as the ending's, are dropped, so back()
    // is the last frame flown.
    while ((at = transcript.find("--- ", at)) != std::string::npos) {
        size_t body = transcript.find('\n', at) + 1;
        size_t next = transcript.find("\n--- ", body);
        std::string dump = transcript.substr(body, next == std::string::npos ? std::string::npos : next + 1 - body);
        if (dump.find("累计里程:") != std::string::npos) found.push_back(dump);
        at = body;
    }
    return found;
}

int distance_in(const std::string& frame) {
    size_t at = frame.find("累计里程:") + std::string("累计里程:").size();
    // stoi stops at the line break after the number. The frame must contain the label, which
    // frames() has already checked for its own results.
    return std::stoi(frame.substr(at));
}

// The message line, and where "我" is in the view (row, column of the view).
std::string message_in(const std::string& frame) { return frame.substr(0, frame.find('\n')); }

Position player_in(const std::string& frame) {
    // The grid starts on the line after the distance, however many message lines stand above it.
    return glyph_on(frame, "我", frame.find('\n', frame.find("累计里程:")) + 1);
}

const std::string CRASHED =
    told(
        "你一头撞在了墙壁上,喷气背包轰隆一声爆炸 你被强大的冲击波炸上了天,甚至把游戏地图都撞出了一个大洞... 过关失败\n") +
    "\n按任意键返回首页\n";
const std::string WRONG_ANSWER =
    told(
        "你对自己的计算能力很有信心 你自信地选择了自己认为正确的计算结果,却惨遭失败 评价:建议买一本口算大通关进行练习 "
        "过关失败\n") +
    "\n按任意键返回首页\n";
const std::string CLEARED =
    told("你终于看到了管道的尽头 你放下了喷气背包,向着管道尽头的一扇门走去 你瞬间被一股强大的吸力吸了进去...\n") +
    "\n恭喜通关v1.1.1的全部内容!\n更多内容敬请期待!\n";
const std::string REWARD = "\n恭喜获得:[金币]x15\n";
// 58/29 is 2, the upper lane. Hard mode adds 10% (0.1) and 0.3, which makes 2.4 and moves the
// right answer to the lower lane.
const std::string HARD_QUESTION = "10%+58/29+0.3=?  上:2.3  下:2.4";
const std::string EASY_QUESTION = "58/29=? 上:2  下:2.2";

class Level8Test : public LevelTest {
protected:
    // Chapter one stands at 7 cleared levels, so a first clear here brings the total to 8. The
    // save file is removed so that finding one afterwards proves this run wrote it.
    void fresh_run(Difficulty difficulty, int debug_mode, int cleared_before = 0) {
        progress = {};
        progress.saved.chapter_one_cleared = 7;
        progress.saved.chapter_two_cleared = cleared_before;
        progress.run.settings.difficulty = difficulty;
        progress.run.pipe_run_debug_mode = debug_mode;
        std::filesystem::remove(dir_ / "userdata.txt");
    }
};

TEST_F(Level8Test, TheFirstFrameWaitsForAKey) {
    fresh_run(NORMAL, 0);
    EXPECT_FALSE(plays(play_level8, ""));
    std::string walls;
    for (int i = 0; i < 20; ++i) walls += "墙";
    std::string side = "{10}墙\n";
    EXPECT_GBK_EQ(colors(), "{13}按W上升 碰到墙壁就会G\n{9}累计里程:0\n{10}" + walls + "\n" + side + side + side +
                                side + side + "{10}墙{9}喷{7}我\n" + side + side + side + side + side + side + side +
                                "{10}" + walls + "\n");
}

TEST_F(Level8Test, FallbackKeysAreToldOnTheFirstFrameOnly) {
    fresh_run(NORMAL, 0);
    auto& t = script("key enter\nidle 100\n");
    t.set_exact_keys(false);
    play([&] { play_level8(game()); });
    std::vector<std::string> seen = frames(transcript());
    ASSERT_GE(seen.size(), 2u);
    EXPECT_GBK_HAS(seen[0], "提示:这个终端不报告按键的松开");
    EXPECT_GBK_HAS(seen[0], "kitty、foot、WezTerm、Ghostty终端和Windows控制台能准确报告按住的按键。");
    EXPECT_GBK_LACKS(seen[1], "提示");
    // A GBK glyph is two bytes and takes two columns.
    std::istringstream lines(seen[0]);
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << "wraps: " << line;
    EXPECT_FALSE(t.real_time()) << "the frames are over";
}

TEST_F(Level8Test, CrashesWhereTheJetpackTakesThePlayer) {
    // A frame moves the player one column on and either one row down or, with W held, two rows up,
    // from row 6. Sinking meets the floor in row 14 after 8 frames; rising gives 4, 2, 0 after 3.
    // In the last case Enter costs one row first: 7, 5, 3, 1, -1 is 5 frames, and the player above
    // the ceiling is still drawn in row 0.
    struct Case {
        const char* name;
        std::string session;
        int distance;
        Position shown;  // in the view
    } cases[] = {
        {"no key: sinks to the floor", "key enter\n", 8, {14, 2}},
        {"W held: up through row 0", "key w\n", 3, {0, 2}},
        {"W held from row 7: above the ceiling", "key enter\nhold w 5000\n", 5, {0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_run(NORMAL, 0);
        EXPECT_TRUE(plays(play_level8, c.session + "key enter\n"));
        EXPECT_GBK_EQ(screen(), CRASHED);
        // The ending has replaced the flight on the screen, so the last frame has to come from the
        // transcript.
        std::string last = frames(transcript()).back();
        EXPECT_EQ(distance_in(last), c.distance);
        EXPECT_EQ(player_in(last), c.shown);
        EXPECT_EQ(progress.saved.coins, 0);
        EXPECT_FALSE(exists("userdata.txt"));
    }
}

TEST_F(Level8Test, TheRightLanesClearFromEveryStart) {
    for (Difficulty difficulty : {NORMAL, HARD}) {
        for (int debug_mode : {0, 1, 2, 3}) {
            SCOPED_TRACE(::testing::Message() << "difficulty " << difficulty << ", debug mode " << debug_mode);
            fresh_run(difficulty, debug_mode);
            // One route serves all four starts, since flight() takes up the last waypoint already
            // passed at the starting column.
            int start = debug_mode == 0 ? 2 : std::vector<int>{150, 215, 250}[debug_mode - 1];
            EXPECT_TRUE(plays(play_level8, flight(start, right_lanes(difficulty))));
            EXPECT_GBK_EQ(screen(), CLEARED + REWARD);
            EXPECT_EQ(distance_in(frames(transcript()).back()), 292) << "at the exit door";
            EXPECT_EQ(progress.saved.chapter_two_cleared, 1);
            EXPECT_EQ(progress.saved.coins, 15);
            EXPECT_EQ(file("userdata.txt"), code_of(15, 7, 1));
            // Modes 2 and 3 start in columns 215 and 250, beyond gate 2 in column 206, so its
            // question is expected only from the earlier starts.
            if (debug_mode <= 1) {
                EXPECT_GBK_HAS(transcript(), difficulty == HARD ? HARD_QUESTION : EASY_QUESTION);
                EXPECT_GBK_LACKS(transcript(), difficulty == HARD ? EASY_QUESTION : HARD_QUESTION);
            }
        }
    }
}

TEST_F(Level8Test, AWrongLaneIsAWrongAnswer) {
    // Gate 2 is reached through gate 1's upper lane.
    const Route gate_2_upper = {{150, 4}};
    // Sinking begins at column 180, after gate 1 in column 175, and the six rows down are done
    // well before gate 2 in column 206.
    const Route gate_2_lower = {{150, 4}, {180, 10}};
    struct Case {
        const char* name;
        Difficulty difficulty;
        int debug_mode;
        int start;
        Route route;
        int distance;  // at the gate
    } cases[] = {
        {"gate 1, lower: 90", NORMAL, 1, 150, {{150, 10}}, 173},
        {"gate 2, easy, lower: 2.2", EASY, 1, 150, gate_2_lower, 204},
        {"gate 2, normal, lower: 2.2", NORMAL, 1, 150, gate_2_lower, 204},
        {"gate 2, hard, upper: 2.3", HARD, 1, 150, gate_2_upper, 204},
        {"gate 3, by its first 上", NORMAL, 2, 215, {{215, 4}}, 226},
        {"gate 4, lower: 171", NORMAL, 2, 215, {{215, 10}}, 246},
    };
    // Staying at row 10 is right at gate 3, so the last case gets through it and fails only at
    // gate 4.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_run(c.difficulty, c.debug_mode);
        EXPECT_TRUE(plays(play_level8, flight(c.start, c.route)));
        EXPECT_GBK_EQ(screen(), WRONG_ANSWER);
        EXPECT_EQ(distance_in(frames(transcript()).back()), c.distance);
        EXPECT_EQ(progress.saved.chapter_two_cleared, 0);
        EXPECT_FALSE(exists("userdata.txt"));
    }
}

TEST_F(Level8Test, TheEasyDoorClearsOnlyInEasyMode) {
    fresh_run(EASY, 1);
    EXPECT_TRUE(plays(play_level8, flight(150, right_lanes(EASY))));
    EXPECT_GBK_EQ(screen(), CLEARED + REWARD);
    std::string last = frames(transcript()).back();
    EXPECT_EQ(distance_in(last), 235);
    // The message, the distance and 15 rows of the pipe.
    EXPECT_EQ(std::count(last.begin(), last.end(), '\n'), 17);
    // The door fills the column but the player's cell.
    size_t doors = 0;
    for (size_t at = 0; (at = last.find("门", at)) != std::string::npos; at += 2) ++doors;
    EXPECT_EQ(doors, 12u);

    fresh_run(NORMAL, 2);
    plays(play_level8, flight(215, right_lanes(NORMAL)));
    // The exit door is in column 294 and the view is 20 columns wide, so that door appears from
    // distance 275 on. Frames before 270 can show a door only if the easy one is drawn in normal
    // mode.
    for (const std::string& frame : frames(transcript()))
        if (distance_in(frame) < 270) {
            EXPECT_GBK_LACKS(frame, "门");
        }
}

TEST_F(Level8Test, MessagesLagTheStageByOneFrame) {
    fresh_run(NORMAL, 3);
    plays(play_level8, flight(250, right_lanes(NORMAL)));
    std::vector<std::string> seen = frames(transcript());
    // Column 250 is already past gate 4 in column 248, yet frames 1 and 2 still carry its question
    // and the closing message waits for frame 3.
    ASSERT_GE(seen.size(), 4u);
    EXPECT_GBK_EQ(message_in(seen[0]), "按W上升 碰到墙壁就会G");
    EXPECT_GBK_EQ(message_in(seen[1]), "32*5+1=?  上:161  下:171");
    EXPECT_GBK_EQ(message_in(seen[2]), "32*5+1=?  上:161  下:171");
    EXPECT_GBK_EQ(message_in(seen[3]), "!你居然算出来了所有的题!接下来没有内容了,随便玩玩吧");
}

TEST_F(Level8Test, CtrlZLeavesWithoutAnEnding) {
    struct Case {
        const char* name;
        std::string session;
        int distance;
    } cases[] = {
        {"at the first frame", "key ctrl z\n", 0},
        {"in flight", "key enter\nidle 150\nhold ctrl z 50\n", 4},
    };
    // Leaving keeps the last frame on the screen, so the distance is read there. In flight, Enter
    // gives one frame and 150 ms three more at 50 ms each: 4.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_run(NORMAL, 0);
        EXPECT_TRUE(plays(play_level8, c.session));
        EXPECT_EQ(distance_in(screen()), c.distance);
        EXPECT_EQ(progress.saved.chapter_two_cleared, 0);
    }
}

TEST_F(Level8Test, ASecondClearPaysNothing) {
    fresh_run(NORMAL, 3, 1);
    // Set after fresh_run, which would wipe it.
    progress.saved.coins = 40;
    EXPECT_TRUE(plays(play_level8, flight(250, right_lanes(NORMAL))));
    EXPECT_GBK_EQ(screen(), CLEARED);
    EXPECT_EQ(progress.saved.coins, 40);
    EXPECT_FALSE(exists("userdata.txt"));
}

TEST_F(Level8Test, TheFirstClearCompletesBothChapters) {
    fresh_run(NORMAL, 3);
    script("key 2\nkey 4\n" + flight(250, right_lanes(NORMAL)));
    // The second pass draws the menu again once the level is cleared: 7 levels of chapter one and
    // 1 of chapter two give 8/16.
    play([&] {
        menu_pass(game());
        menu_pass(game());
    });
    EXPECT_GBK_HAS(colors(),
                   "{10}第一章节:矩阵探秘(已通关)\n{10}第二章节:管道追踪(已通关)\n{8}第三章节:暂未解锁(8/16)\n");
}

}  // namespace
}  // namespace qbx::test
