#include "levels/levels.h"

#include <initializer_list>

#include "level_test_support.h"

namespace qbx::test {
namespace {

class Level6Test : public LevelTest {};

// Easy mode: through the green wall below the start, down the left side and
// along row 8's false walls to the elevator door.
constexpr const char* EASY_WAY = "sss d ss d ss ddddddddd s";
// Normal and hard mode: the secret step beside the top door, through it to
// (6, 11), down the right side and into the elevator.
constexpr const char* SECRET_WAY = "dddd w d dd ss a s";
// From the start to (8, 11), beside the elevator door.
constexpr const char* TO_THE_ELEVATOR = "sss d ss d ss dddddddd";

const std::string REWARD = "\n恭喜获得:[金币]x10\n";
const std::string SPIKED = "\n你被突然出现的尖刺扎成了刺猬\n";

// A screen drawn from a picture: '#' a wall of any kind, 'D' a door, '@' the
// player, '*' a spike, 'M' the monster, '.' floor. Like the screen, a line
// drops its trailing blanks.
std::string picture(std::initializer_list<const char*> rows) {
    std::string screen;
    for (const char* row : rows) {
        std::string_view cells = row;
        cells = cells.substr(0, cells.find_last_not_of('.') + 1);
        for (char cell : cells) {
            switch (cell) {
                case '#': screen += "墙"; break;
                case 'D': screen += "门"; break;
                case '@': screen += "我"; break;
                case '*': screen += "刺"; break;
                case 'M': screen += "怪"; break;
                default: screen += "  ";
            }
        }
        screen += "\n";
    }
    return screen;
}

// The maze as it starts, rows 0 to 8 (row 8's false walls look like walls).
std::string maze_rows(const char* row1) {
    return picture({"######D########", row1, "#####.###.###.#", "#.#.###.#.....#", "#.........#...#", "##.#..##.#..###",
                    "#....#....#...#", "#.#.#...##.##.#", "#..#.#.##.....#"});
}

// The elevator shaft: the car with its door on top, waiting in rows 9 to 12.
const std::string SHAFT = picture(
    {"############D##", "...........#.#.", "...........#.#.", "...........###.", "...............", "###############"});

// The three frames of the ride: the car sinks a row a frame and ends on the
// bottom border; spikes and the false walls are blanks.
const std::string RIDE[] = {
    picture({"######D########", "#.........#...#", "#####.###.###.#", "#.#.###.#.....#", "#.........#...#",
             "##.#..##.#..###", "#....#....#...#", "#.#.#...##.##.#", "#.............#", "###############",
             "...........#D#.", "...........#@#.", "...........#.#.", "...........###.", "###############"}),
    picture({"######D########", "#.........#...#", "#####.###.###.#", "#.#.###.#.....#", "#.........#...#",
             "##.#..##.#..###", "#....#....#...#", "#.#.#...##.##.#", "#.............#", "###############",
             "...............", "...........#D#.", "...........#@#.", "...........#.#.", "###############"}),
    picture({"######D########", "#.........#...#", "#####.###.###.#", "#.#.###.#.....#", "#.........#...#",
             "##.#..##.#..###", "#....#....#...#", "#.#.#...##.##.#", "#.............#", "###############",
             "...............", "...............", "...........#D#.", "...........#@#.", "###############"}),
};
// The secret way on normal and hard: the monster's spikes in the top border
// show as gaps during the ride.
const std::string RIDE_END_AFTER_THE_MONSTER =
    picture({"###.##D.#######", "#.........#...#", "#####.###.###.#", "#.#.###.#.....#", "#.........#...#",
             "##.#..##.#..###", "#....#....#...#", "#.#.#...##.##.#", "#.............#", "###############",
             "...............", "...............", "...........#D#.", "...........#@#.", "###############"});

TEST_F(Level6Test, PlaysToTheRide) {
    struct Case {
        const char* name;
        Difficulty difficulty;
        int cleared;  // progress.saved.chapter_one_cleared before
        const char* path;
        const std::string& last_frame;
        int cleared_after;
        int coins;
        std::string saved;
    } cases[] = {
        {"easy: down the left side", EASY, 5, EASY_WAY, RIDE[2], 6, 10, code_of(10, 6)},
        {"normal: the secret door", NORMAL, 5, SECRET_WAY, RIDE_END_AFTER_THE_MONSTER, 6, 10, code_of(10, 6)},
        {"hard: the secret door", HARD, 5, SECRET_WAY, RIDE_END_AFTER_THE_MONSTER, 6, 10, code_of(10, 6)},
        {"a replay pays nothing and saves nothing", EASY, 6, EASY_WAY, RIDE[2], 6, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_attempt(c.cleared, c.difficulty);
        std::string intro = c.cleared == 5 ? "." : "";
        EXPECT_TRUE(plays(play_level6, walk(intro + c.path + ".")));
        EXPECT_GBK_EQ(screen(), c.last_frame + (c.coins ? REWARD : ""));
        EXPECT_EQ(progress.saved.chapter_one_cleared, c.cleared_after);
        EXPECT_EQ(progress.saved.coins, c.coins);
        EXPECT_EQ(file("userdata.txt"), c.saved);
    }
}

TEST_F(Level6Test, TheCarSinksARowASecond) {
    fresh_attempt(6, EASY);
    EXPECT_TRUE(plays(play_level6, walk(std::string(TO_THE_ELEVATOR) + "ds.")));
    EXPECT_GBK_HAS(transcript(), " clear 1000ms\n" + RIDE[0]);
    EXPECT_GBK_HAS(transcript(), " clear 2000ms\n" + RIDE[1]);
    EXPECT_GBK_EQ(screen(), RIDE[2]);
    EXPECT_EQ(term().now_ms(), 3000);
}

TEST_F(Level6Test, TheIntro) {
    fresh_attempt(5, NORMAL);
    plays(play_level6, "");
    EXPECT_GBK_EQ(screen(), told("你从黑暗里冲了出来,来到了另一个矩阵里 你发现矩阵对面有一个电梯,你想赶紧跑过去 "
                                 "不知为什么,你有一种不好的预感...\n") +
                                "\n按任意键继续游戏\n");
    plays(play_level6, walk("."));
    EXPECT_GBK_EQ(screen(), picture({"######D########", "#@........#...#", "#####.###.###.#", "#.#.###.#.....#",
                                     "#.........#...#", "##.#..##.#..###", "#....#...M#...#", "#.#.#...##.##.#",
                                     "#..#.#.##.....#"}) +
                                SHAFT);
}

// A spike shows over the player, the message follows, and the next frame
// has the player back at the start with the spike where it was.
TEST_F(Level6Test, ASpikeSendsThePlayerBack) {
    struct Case {
        const char* name;
        Difficulty difficulty;
        const char* path;
        std::string killed;
    } cases[] = {
        {"the spike under the top door", EASY, "ddddd", maze_rows("#.....*...#...#") + SHAFT + SPIKED},
        // The monster hops from (4, 3) onto the player at (2, 1), who did not
        // move, and hides the spike it planted.
        {"the monster lands on a player standing still", NORMAL, "s x x x",
         picture({"######D########", "#.........#...#", "#M###*###.###.#", "#.#.###.#.....#", "#..*...*..#...#",
                  "##.#..##.#..###", "#....#....#...#", "#.#.#...##.##.#", "#..#.#.##.....#"}) +
             SHAFT + SPIKED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_attempt(6, c.difficulty);
        EXPECT_FALSE(plays(play_level6, walk(c.path)));
        EXPECT_GBK_EQ(screen(), c.killed);
        EXPECT_GBK_HAS(colors(), "{13}你被突然出现的尖刺扎成了刺猬");
        EXPECT_FALSE(plays(play_level6, walk(std::string(c.path) + ".")));
        EXPECT_EQ(glyph_on(screen(), "我"), (Position{1, 1}));
        EXPECT_EQ(glyph_on(screen(), "刺"), glyph_on(c.killed, "刺"));
    }
}

// Where the player stands on the next frame.
TEST_F(Level6Test, Steps) {
    struct Case {
        const char* name;
        Difficulty difficulty;
        std::string path;
        Position player;
    } cases[] = {
        {"normal: W beside the top door climbs into the wall", NORMAL, "dddd w", {0, 5}},
        {"hard: likewise", HARD, "dddd w", {0, 5}},
        {"easy: the wall beside the top door holds", EASY, "dddd w", {1, 5}},
        {"normal: the top door leads behind the wall", NORMAL, "dddd w d", {6, 11}},
        {"normal: in the wall, A meets a wall", NORMAL, "dddd w a", {0, 5}},
        {"normal: in the wall, W stops at the border", NORMAL, "dddd w w", {0, 5}},
        {"normal: and S climbs back down", NORMAL, "dddd w s", {1, 5}},
        {"the elevator wall refuses a step down from (8, 11)", EASY, std::string(TO_THE_ELEVATOR) + "s", {8, 11}},
        {"and from (8, 13)", EASY, "sss d ss d ss dddddddddd s", {8, 13}},
        {"row 8's false walls do not block", EASY, "sss d ss d ss ddddd", {8, 8}},
        {"row 7's trap throws the player back up", EASY, "sss ddddddd ss a s", {6, 7}},
        {"easy: (6, 13) closes the way down the right side", EASY, "sss dddddddd w dd sss dd s", {6, 13}},
        {"normal: it stays open", NORMAL, "dddd w d dd s", {7, 13}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_attempt(6, c.difficulty);
        EXPECT_FALSE(plays(play_level6, walk(c.path)));
        EXPECT_EQ(glyph_on(screen(), "我"), c.player);
    }
}

TEST_F(Level6Test, TrapsChangeTheMaze) {
    struct Case {
        const char* name;
        const char* path;
        std::string rows_6_to_8;
    } cases[] = {
        {"row 7's trap walls itself off, (6, 5) opens", "sss ddddddd ss a s",
         picture({"#......@..#...#", "#.#.######.##.#", "#..#.#.##.....#"})},
        {"(6, 13) closes (7, 13) and opens (8, 7) and (8, 8)", "sss dddddddd w dd sss dd",
         picture({"#....#....#..@#", "#.#.#...##.####", "#..#.#........#"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_attempt(6, EASY);
        EXPECT_FALSE(plays(play_level6, walk(c.path)));
        EXPECT_GBK_HAS(screen(), c.rows_6_to_8);
    }
}

TEST_F(Level6Test, TheMonsterOnlyOnNormalAndHard) {
    fresh_attempt(6, NORMAL);
    plays(play_level6, walk("x x"));
    EXPECT_EQ(glyph_on(screen(), "怪"), (Position{2, 5}));
    EXPECT_EQ(glyph_on(screen(), "刺"), (Position{4, 7}));

    fresh_attempt(6, EASY);
    plays(play_level6, walk(std::string(TO_THE_ELEVATOR) + "d"));
    EXPECT_GBK_LACKS(screen(), "怪");
    EXPECT_GBK_LACKS(screen(), "刺");
}

}  // namespace
}  // namespace qbx::test
