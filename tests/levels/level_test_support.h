// Helpers for playing a level on the virtual terminal: a compact way to
// write the keys of a walk, a fresh attempt, and where "我" stands.
#pragma once

#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "levels/maze.h"
#include "progress/save_code.h"
#include "platform/gbk.h"
#include "support/test_support.h"

namespace qbx::test {

// One turn per letter ("ddss": right, right, down, down); "." presses
// Enter, which no level reacts to (it closes a story or an ending);
// "[ds]" holds D and S in one turn, "^" inside brackets is Ctrl
// ("[^z]" leaves the level). Blanks only group the steps for reading.
inline std::string walk(std::string_view path) {
    std::string session;
    for (size_t i = 0; i < path.size(); ++i) {
        char ch = path[i];
        if (ch == ' ') continue;
        if (ch == '.') {
            session += "key enter\n";
        } else if (ch == '[') {
            session += "key";
            for (++i; path[i] != ']'; ++i)
                session += path[i] == '^' ? std::string(" ctrl") : " " + std::string(1, path[i]);
            session += "\n";
        } else {
            session += "key " + std::string(1, ch) + "\n";
        }
    }
    return session;
}

// A narration as the screen shows it: every space a line break.
inline std::string told(std::string text) {
    for (char& ch : text)
        if (ch == ' ') ch = '\n';
    return text;
}

// Where a glyph is first drawn in a grid that begins at byte `grid` of the
// screen; every cell is two bytes wide.
inline Position glyph_on(const std::string& screen, std::string_view glyph, size_t grid = 0) {
    size_t found = screen.find(glyph, grid);
    if (found == std::string::npos) return {-1, -1};
    int row = 0;
    size_t line_start = grid;
    for (size_t i = grid; i < found; ++i)
        if (screen[i] == '\n') ++row, line_start = i + 1;
    return {row, static_cast<int>(found - line_start) / 2};
}

// Where "我" is drawn: the grid begins after the header's empty line.
inline Position player_on(const std::string& screen) { return glyph_on(screen, "我", screen.find("\n\n") + 2); }

// A screen's lines, without their line breaks; a level's test picks out
// the rows of its grid.
inline std::vector<std::string> lines_of(const std::string& screen) {
    std::vector<std::string> lines;
    std::istringstream in(screen);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// What a cell of those rows shows (nothing below the last row).
inline std::string shown_at(const std::vector<std::string>& grid, Position at) {
    if (at.row >= static_cast<int>(grid.size())) return "";
    return grid[at.row].substr(at.col * 2, 2);
}

// The cell of those rows that shows "我".
inline Position player_in(const std::vector<std::string>& grid) {
    for (int row = 0; row < static_cast<int>(grid.size()); ++row)
        for (int col = 0; 2 * col < static_cast<int>(grid[row].size()); ++col)
            if (shown_at(grid, {row, col}) == "我") return {row, col};
    return {-1, -1};
}

// The code the encoder writes for a record: what a clear is expected to
// leave in the save file, whatever the code's format.
inline std::string code_of(int coins, int chapter_one, int chapter_two = 0, Achievements achievements = {},
                           Purchases purchases = {}) {
    SavedProgress saved;
    saved.coins = coins;
    saved.chapter_one_cleared = chapter_one;
    saved.chapter_two_cleared = chapter_two;
    saved.achievements = achievements;
    saved.purchases = purchases;
    return save_code(saved);
}

// A level test plays several attempts in one working directory: each
// starts from fresh progress and without a save file.
class LevelTest : public GameTest {
protected:
    void fresh_attempt(int cleared, Difficulty difficulty) {
        progress = {};
        progress.saved.chapter_one_cleared = cleared;
        progress.run.settings.difficulty = difficulty;
        std::filesystem::remove(dir_ / "userdata.txt");
    }

    // Plays the level on the session; true when it returned by itself
    // (an ending closed, or Ctrl+Z) rather than waiting for more keys.
    bool plays(void (*level)(Game), const std::string& session) {
        script(session);
        bool returned = false;
        play([&] {
            level(game());
            returned = true;
        });
        return returned;
    }
};

}  // namespace qbx::test
