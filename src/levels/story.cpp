#include "levels/story.h"

#include <utility>

#include "console/console.h"
#include "console/narration.h"
#include "progress/progress.h"

namespace qbx {
namespace {

void closing_line(Terminal& handle, std::string_view closing) {
    put(handle, "\n");
    put(handle, closing);
    put(handle, "\n");
}

}  // namespace

void intro(Terminal& handle, int level, std::string text, std::string_view prompt) {
    cls();
    if (cs[1] != level - 1 || c[2] != 0) return;
    print(std::move(text), handle);
    put(handle, prompt);
    pause();
}

// A story that interrupts play is told like an ending, and then play goes on.
void event_narration(Terminal& handle, std::string text) { ending(handle, std::move(text), "按任意键继续游戏"); }

void ending(Terminal& handle, std::string text, std::string_view closing) {
    cls();
    print(std::move(text), handle);
    closing_line(handle, closing);
    pause();
}

void clear_ending(Terminal& handle, int level, std::string text, std::string_view closing, int coins,
                  const std::function<void()>& before_save) {
    cls();
    print(std::move(text), handle);
    first_clear(handle, level, coins, before_save);
    if (!closing.empty()) {
        colorclear(handle);
        closing_line(handle, closing);
    }
    pause();
}

}  // namespace qbx
