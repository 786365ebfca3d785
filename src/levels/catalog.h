// Every level of the game and the chapters they make up: the one table the
// menus, the intros and the first-clear bookkeeping read. A level's number
// in the game's own count (第八关) is its place in the table; its place in
// its chapter is what the progress record counts.
#pragma once

#include <span>

#include "levels/game.h"

namespace qbx {

struct Level {
    int chapter;
    int key;                  // its key in the chapter menu
    const char* cleared;      // its name once cleared, also the launch screen's title
    const char* in_progress;  // its name while it is the next to clear
    const char* locked;       // its name before that (a chapter's first level is never locked)
    const char* rating[3];    // by difficulty: easy, normal, hard
    int reward;               // the coins of its first clear
    void (*entry)(Game);
    const char* launch_note = nullptr;  // a line the launch screen adds below the countdown
};

struct Chapter {
    int number;            // also its key in the main menu
    const char* title;     // 第一章节
    const char* name;      // none for a chapter still to come
    const char* key_hint;  // how the chapter menu's keys follow the level numbers
    // The challenge level the chapter menu announces below its levels, when
    // it has one: its line with the level names hidden, and shown.
    const char* challenge_hidden = nullptr;
    const char* challenge_named = nullptr;
    int wanted = 0;  // a chapter still to come: the levels it will want cleared
};

std::span<const Level> levels();      // in the order of the game's count
std::span<const Chapter> chapters();  // the chapters still to come included
std::span<const Level> levels_of(const Chapter& chapter);
const Chapter& chapter_of(const Level& level);
int place_in_chapter(const Level& level);  // 1 for the chapter's first
// The row of the level that `entry` plays: how a level names itself.
const Level& level_played_by(void (*entry)(Game));

// The unlock rules. A level opens when the one before it in its chapter
// is cleared; a chapter when every chapter before it is finished.
bool cleared(const SavedProgress& saved, const Level& level);
bool playable(const SavedProgress& saved, const Level& level);
// Exactly the one before it cleared: its intro is told, its clear pays.
bool next_to_clear(const SavedProgress& saved, const Level& level);
bool finished(const SavedProgress& saved, const Chapter& chapter);
bool is_open(const SavedProgress& saved, const Chapter& chapter);
// What the main menu counts for a locked chapter: the levels cleared in
// the chapters before it, out of the ones it wants.
int cleared_before(const SavedProgress& saved, const Chapter& chapter);
int wanted_to_open(const Chapter& chapter);

}  // namespace qbx
