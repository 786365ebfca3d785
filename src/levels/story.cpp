/*
 * Tells a level's story screens: each clears the screen, narrates, and ends on a key wait. Endings
 * share one closing line; the clear ending also pays the reward between text and closing.
 */
#include "levels/story.h"

#include <utility>

#include "console/narration.h"

namespace qbx {
namespace {

void closing_line(Console& console, std::string_view closing) {
    put(console, "\n");
    put(console, closing);
    put(console, "\n");
}

}  // namespace

void intro(Game game, const Level& level, std::string text, std::string_view prompt) {
    clear_screen(game.console);
    // The screen is already cleared here, so a skipped intro still leaves it blank, with no key to
    // press.
    if (!next_to_clear(game.progress.saved, level) || game.progress.run.settings.hide_story) return;
    narrate(game.console, std::move(text));
    put(game.console, prompt);
    wait_for_key(game.console);
}

// A story that interrupts play is told like an ending, and then play goes on.
void event_narration(Console& console, std::string text) { ending(console, std::move(text), "按任意键继续游戏"); }

void ending(Console& console, std::string text, std::string_view closing) {
    clear_screen(console);
    narrate(console, std::move(text));
    closing_line(console, closing);
    wait_for_key(console);
}

void clear_ending(Game game, const Level& level, std::string text, std::string_view closing,
                  std::optional<ClearAchievement> with) {
    clear_screen(game.console);
    narrate(game.console, std::move(text));
    reward_first_clear(game, level, with);
    // Without a closing line the award's colour stays set through the key wait; otherwise it is
    // reset first, so the closing is not drawn in it.
    if (!closing.empty()) {
        reset_colour(game.console);
        closing_line(game.console, closing);
    }
    wait_for_key(game.console);
}

}  // namespace qbx
