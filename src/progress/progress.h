// The progress record: the whole state of a run, owned by the game's entry
// and handed to every screen that reads or changes it.
#pragma once

#include <string>

namespace qbx {

// Won once, kept for good; the save code carries them.
struct Achievements {
    bool math_genius = false;     // level 4: the television heard
    bool close_chase = false;     // level 5: the chasing monster outrun to the door
    bool power_of_money = false;  // level 5: the monster shot with the bought shotgun

    friend bool operator==(const Achievements&, const Achievements&) = default;
};

struct Purchases {
    bool energy_shotgun = false;
    bool energy_shield = false;

    friend bool operator==(const Purchases&, const Purchases&) = default;
};

// What a save code carries.
struct SavedProgress {
    int coins = 0;
    int chapter_one_cleared = 0;  // levels cleared in order, in each chapter
    int chapter_two_cleared = 0;
    Achievements achievements;
    Purchases purchases;

    friend bool operator==(const SavedProgress&, const SavedProgress&) = default;
};

enum class Difficulty { easy = 1, normal = 2, hard = 3 };

struct Settings {
    Difficulty difficulty = Difficulty::normal;
    bool hide_story = false;
    bool show_all_level_names = false;

    friend bool operator==(const Settings&, const Settings&) = default;
};

// What lives for this run only: no save code carries it.
struct ThisRun {
    Settings settings;
    bool network_allowed = false;
    bool newer_version = false;   // the version file announced one
    int pipe_run_debug_mode = 0;  // 1 to 3 start the pipe run further on; 0 does not
};

struct Progress {
    SavedProgress saved;
    ThisRun run;
};

void add_coins(SavedProgress& saved, int coins);

// How many levels of chapter 1 or 2 are cleared, in order.
int& cleared_in(SavedProgress& saved, int chapter);
int cleared_in(const SavedProgress& saved, int chapter);

// A save: the code, and whether the save file took it.
struct SaveResult {
    std::string code;
    bool written = false;
};

}  // namespace qbx
