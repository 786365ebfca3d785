// The told parts of a level: its intro, the narrations that interrupt play,
// and its endings.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/terminal.h"

namespace qbx {

// cls; then, when `level` is the next to clear and the story is shown, the
// intro narrated, the level's own prompt (written as given) and a key.
void intro(platform::Terminal& handle, int level, std::string text, std::string_view prompt);

// Play stops for a story: cls, the text, an empty line,
// "按任意键继续游戏", a key. The turn then goes on.
void event_narration(platform::Terminal& handle, std::string text);

// cls, the text, an empty line, the closing line, a key.
void ending(platform::Terminal& handle, std::string text, std::string_view closing);

// cls, the clear text, the first-clear reward of `level` (`coins`, and
// whatever `before_save` awards with them), then the closing line if there
// is one (after an empty line, in white), a key.
void clear_ending(platform::Terminal& handle, int level, std::string text, std::string_view closing = {},
                  int coins = 10, const std::function<void()>& before_save = {});

}  // namespace qbx
