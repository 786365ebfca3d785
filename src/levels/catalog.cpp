/*
 * Holds the tables of levels and chapters and works out from them what a progress record has
 * cleared and opened. The unlock rules compare a chapter's count from cleared_in with a level's
 * place, which is a distance between rows of LEVELS, so a Level passed in has to be a reference to
 * a row and not a copy. Chapter sizes are counted from the rows themselves.
 */
#include "levels/catalog.h"

#include <algorithm>
#include <cassert>
#include <iterator>
#include <string_view>

#include "levels/levels.h"
#include "progress/save_code.h"

namespace qbx {
namespace {

// The rows of a chapter follow one another; the keys of chapter one are
// the level number plus 3 (level 7 wraps to 0), those of chapter two the
// number minus 4.
// clang-format off
constexpr Level LEVELS[] = {
    {1, '4', "第一关:初探矩阵", "第一关:初探矩阵(冒险中)", "",
     {"综合难度:1.0 坑人指数:0.5", "综合难度:1.0 坑人指数:0.6", "综合难度:1.0 坑人指数:0.6"}, 10, play_level1},
    {1, '5', "第二关:千万别手欠!", "第二关:千万别手欠!(冒险中)", "第二关:暂未解锁",
     {"综合难度:1.1 坑人指数:0.6", "综合难度:1.1 坑人指数:0.7", "综合难度:1.1 坑人指数:0.8"}, 10, play_level2},
    {1, '6', "第三关:我的密码!", "第三关:我的密码!(冒险中)", "第三关:暂未解锁",
     {"综合难度:1.0 坑人指数:0.9", "综合难度:1.0 坑人指数:1.0", "综合难度:1.1 坑人指数:1.0"}, 10, play_level3},
    {1, '7', "第四关:两面夹击", "第四关:两面夹击(冒险中)", "第四关:暂未解锁",
     {"综合难度:1.0 坑人指数:0.9", "综合难度:1.1 坑人指数:1.0", "综合难度:1.2 坑人指数:1.0"}, 10, play_level4},
    {1, '8', "第五关:天黑请闭眼", "第五关:天黑请闭眼(冒险中)", "第五关:暂未解锁",
     {"综合难度:1.1 坑人指数:0.9", "综合难度:1.1 坑人指数:0.9", "综合难度:1.2 坑人指数:1.0"}, 10, play_level5},
    {1, '9', "第六关:防不胜防!", "第六关:防不胜防!(冒险中)", "第六关:暂未解锁",
     {"综合难度:1.1 坑人指数:1.1", "综合难度:1.2 坑人指数:1.2", "综合难度:1.2 坑人指数:1.2"}, 10, play_level6},
    {1, '0', "第七关:千万别手欠2(boss!)", "第七关:千万别手欠2(boss挑战中!)", "第七关:暂未解锁",
     {"综合难度:????? 坑人指数:?????", "综合难度:????? 坑人指数:?????", "综合难度:????? 坑人指数:?????"}, 20,
     play_level7, "提示:如果你的Windows版本在win10以下,全屏游戏体验更佳!\n"},
    {2, '4', "第八关:计算小能手", "第八关:计算小能手(冒险中)", "",
     {"综合难度:1.3 坑人指数:1.4", "综合难度:1.5 坑人指数:1.4", "综合难度:1.5 坑人指数:1.4"}, 15, play_level8},
};
// clang-format on

constexpr Chapter CHAPTERS[] = {
    {1, "第一章节", "矩阵探秘", "如果想游玩关卡,请按下关卡编号+3对应的数字按键", "挑战关卡I:暂未制作,敬请期待!",
     "挑战关卡I:拼手速大战!(敬请期待)"},
    {2, "第二章节", "管道追踪", "如果想游玩关卡,请按下关卡编号-4对应的数字按键"},
    {3, "第三章节", nullptr, "", nullptr, nullptr, 16},
};

constexpr int levels_in(int chapter) {
    return static_cast<int>(std::count_if(std::begin(LEVELS), std::end(LEVELS),
                                          [chapter](const Level& level) { return level.chapter == chapter; }));
}

// A chapter's levels are read as one run of rows, each with a key of its own.
constexpr bool chapters_in_order_with_keys_of_their_own() {
    // Compares each row with all later ones; a key may come back in another chapter, as '4' does
    // in chapters one and two.
    for (auto row = std::begin(LEVELS); row != std::end(LEVELS); ++row)
        for (auto later = row + 1; later != std::end(LEVELS); ++later)
            if (later->chapter < row->chapter || (later->chapter == row->chapter && later->key == row->key))
                return false;
    return true;
}
static_assert(chapters_in_order_with_keys_of_their_own(), "a chapter's rows are apart, or two share a key");

// The save code writes each chapter's count as one digit.
constexpr bool every_chapter_fits_the_save_code() {
    // The digits must outnumber the levels because a count of 0 needs one too: the seven levels of
    // chapter one take eight, 0 to 7.
    for (const Chapter& chapter : CHAPTERS)
        if (levels_in(chapter.number) >= static_cast<int>(LEVEL_COUNT_DIGITS.size())) return false;
    return true;
}
static_assert(every_chapter_fits_the_save_code(), "a chapter has more levels than the save code can count");

bool made(const Chapter& chapter) { return chapter.name != nullptr; }

}  // namespace

std::span<const Level> levels() { return LEVELS; }
std::span<const Chapter> chapters() { return CHAPTERS; }

std::span<const Level> levels_of(const Chapter& chapter) {
    // The first row and a length are enough only because a chapter's rows stand together. For a
    // chapter without rows, first is the end and the length 0, which makes an empty span.
    auto first = std::find_if(std::begin(LEVELS), std::end(LEVELS),
                              [&chapter](const Level& level) { return level.chapter == chapter.number; });
    return {first, static_cast<std::size_t>(levels_in(chapter.number))};
}

// The number serves as an index, so CHAPTERS has to run 1, 2, 3 without gaps.
const Chapter& chapter_of(const Level& level) { return CHAPTERS[level.chapter - 1]; }

// 第八关 is at index 7 and chapter two starts at index 7, so its place is 7 - 7 + 1 = 1.
int place_in_chapter(const Level& level) { return static_cast<int>(&level - levels_of(chapter_of(level)).data()) + 1; }

const Level& level_played_by(void (*entry)(Game)) {
    auto found =
        std::find_if(std::begin(LEVELS), std::end(LEVELS), [entry](const Level& l) { return l.entry == entry; });
    assert(found != std::end(LEVELS));
    return *found;
}

bool cleared(const SavedProgress& saved, const Level& level) {
    return cleared_in(saved, level.chapter) >= place_in_chapter(level);
}

bool playable(const SavedProgress& saved, const Level& level) {
    // With 3 levels cleared in a chapter, places 1 to 4 are playable; cleared levels stay open for
    // another go.
    return cleared_in(saved, level.chapter) >= place_in_chapter(level) - 1;
}

bool next_to_clear(const SavedProgress& saved, const Level& level) {
    // Equality keeps a replay from paying again: once first_clear has raised the count to this
    // place, it no longer matches.
    return cleared_in(saved, level.chapter) == place_in_chapter(level) - 1;
}

bool finished(const SavedProgress& saved, const Chapter& chapter) {
    return cleared_in(saved, chapter.number) >= levels_in(chapter.number);
}

bool is_open(const SavedProgress& saved, const Chapter& chapter) {
    // Tested first, so that a chapter still to come stays shut even when all before it are
    // finished.
    if (!made(chapter)) return false;
    for (const Chapter& before : CHAPTERS)
        if (before.number < chapter.number && !finished(saved, before)) return false;
    return true;
}

int cleared_before(const SavedProgress& saved, const Chapter& chapter) {
    int count = 0;
    for (const Chapter& before : CHAPTERS)
        if (before.number < chapter.number) count += cleared_in(saved, before.number);
    return count;
}

int wanted_to_open(const Chapter& chapter) {
    // The table's rows do not decide here: chapter three wants 16, while the loop below would find
    // 7 + 1 = 8.
    if (!made(chapter)) return chapter.wanted;
    int count = 0;
    for (const Chapter& before : CHAPTERS)
        if (before.number < chapter.number) count += levels_in(before.number);
    return count;
}

}  // namespace qbx
