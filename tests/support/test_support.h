// Shared fixture for screen tests: a virtual terminal fed by a session
// script and the console on it, a fresh progress record and a private
// folder for the game's files.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "levels/game.h"
#include "platform/replay/virtual_terminal.h"
#include "platform/save_folder.h"
#include "run_game.h"

namespace qbx {

// Difficulties by name in traces and failure messages.
inline std::ostream& operator<<(std::ostream& out, Difficulty difficulty) {
    switch (difficulty) {
        case Difficulty::easy: return out << "easy";
        case Difficulty::normal: return out << "normal";
        case Difficulty::hard: return out << "hard";
    }
    return out << static_cast<int>(difficulty);
}

}  // namespace qbx

namespace qbx::test {

// The settings' difficulties, short for the tables.
inline constexpr Difficulty EASY = Difficulty::easy;
inline constexpr Difficulty NORMAL = Difficulty::normal;
inline constexpr Difficulty HARD = Difficulty::hard;

// GBK to UTF-8, so that failure messages are readable.
std::string utf8(const std::string& gbk);

// A game text as the tests compare it: its GBK bytes. GoogleTest prints it
// as UTF-8 text, a text of several lines starting on a line of its own.
struct GameText {
    std::string gbk;
    friend bool operator==(const GameText&, const GameText&) = default;
};
void PrintTo(const GameText& text, std::ostream* out);

// The checks of EXPECT_GBK_*: their failures show the texts, and the
// expressions that made them (GBK too, as the literals in them), as UTF-8.
::testing::AssertionResult texts_equal(const char* actual_expression, const char* expected_expression,
                                       const std::string& actual, const std::string& expected);
::testing::AssertionResult text_contains(const char* text_expression, const char* part_expression,
                                         const std::string& text, const std::string& part);
::testing::AssertionResult text_lacks(const char* text_expression, const char* part_expression, const std::string& text,
                                      const std::string& part);

class GameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new virtual terminal on this session script, with a new console
    // (nothing typed before is left in it) for console() and game().
    // With `mark_colours` its transcript marks colours as {N}.
    platform::VirtualTerminal& script(const std::string& session, bool mark_colours = false);

    // Runs the game code until it returns or the script runs out. Returns
    // the exit status when the game ended itself, -1 otherwise.
    template <class F>
    int play(F&& game) {
        try {
            game();
        } catch (const platform::ScriptEnd&) {
        } catch (const platform::GameExit& end) {
            return end.status;
        }
        return -1;
    }

    // The content of a file in the game's folder ("" when missing).
    std::string file(const std::string& name) const;
    void write_file(const std::string& name, const std::string& content) const;
    bool exists(const std::string& name) const;

    platform::VirtualTerminal& term() { return *terminal_; }
    Console& console() { return *console_; }
    Game game() { return {*console_, progress, random, folder}; }
    // The whole game from its start, on the terminal it is given.
    std::function<void(platform::Terminal&)> whole_game() {
        return [this](platform::Terminal& terminal) { run_game(terminal, folder); };
    }
    std::string screen() { return terminal_->screen(); }
    std::string colors() { return terminal_->screen_colors(); }
    std::string transcript() { return terminal_->transcript(); }

    std::filesystem::path dir_;
    Progress progress;  // fresh for every test
    Random random;
    platform::SaveFolder folder;  // dir_, where the game keeps its files

private:
    std::unique_ptr<platform::VirtualTerminal> terminal_;
    std::unique_ptr<Console> console_;
};

}  // namespace qbx::test

// Comparisons of GBK texts that print UTF-8 when they fail.
#define EXPECT_GBK_EQ(actual, expected) EXPECT_PRED_FORMAT2(::qbx::test::texts_equal, actual, expected)
#define EXPECT_GBK_HAS(text, part) EXPECT_PRED_FORMAT2(::qbx::test::text_contains, text, part)
#define EXPECT_GBK_LACKS(text, part) EXPECT_PRED_FORMAT2(::qbx::test::text_lacks, text, part)
