// The told parts of a level: its intro, the narrations that interrupt play,
// and its endings.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "levels/catalog.h"
#include "levels/game.h"
#include "levels/rewards.h"

namespace qbx {

// Clears; then, when `level` is the next to clear and the story is shown, the
// intro narrated, the level's own prompt (written as given) and a key.
void intro(Game game, const Level& level, std::string text, std::string_view prompt);

// Play stops for a story: a clear screen, the text, an empty line,
// "按任意键继续游戏", a key. The turn then goes on.
void event_narration(Console& console, std::string text);

// A clear screen, the text, an empty line, the closing line, a key.
void ending(Console& console, std::string text, std::string_view closing);

// A clear screen, the clear text, the first-clear reward of `level` (and
// the achievement given with it), then the closing line if there is one
// (after an empty line, in white), a key.
void clear_ending(Game game, const Level& level, std::string text, std::string_view closing = {},
                  std::optional<ClearAchievement> with = {});

}  // namespace qbx
