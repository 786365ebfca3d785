// The screens the main menu opens.
#pragma once

#include "levels/catalog.h"
#include "levels/game.h"

namespace qbx {

void achievements_screen(Console& console, const Achievements& achievements);
// The T key on its first page signs in again, which replaces the saved record whole unless the
// code is refused.
void settings_screen(Game game);
void notice_board_screen(Console& console, const platform::SaveFolder& folder);
void chapter_screen(Game game, const Chapter& chapter);
void command_console_screen(Game game);
void shop_screen(Game game);

}  // namespace qbx
