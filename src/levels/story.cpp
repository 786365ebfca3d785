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

// The shape every told interruption and every ending shares.
void tell(Terminal& handle, std::string text, std::string_view closing) {
    cls();
    print(std::move(text), handle);
    closing_line(handle, closing);
    pause();
}

}  // namespace

void intro(Terminal& handle, int level, std::string text, std::string_view prompt) {
    cls();
    if (cs[1] != level - 1 || c[2] != 0) return;
    print(std::move(text), handle);
    put(handle, prompt);
    pause();
}

void event_narration(Terminal& handle, std::string text) { tell(handle, std::move(text), "按任意键继续游戏"); }

void ending(Terminal& handle, std::string text, std::string_view closing) { tell(handle, std::move(text), closing); }

void clear_ending(Terminal& handle, int level, std::string text, std::string_view closing) {
    cls();
    print(std::move(text), handle);
    first_clear(handle, level, 10);
    if (!closing.empty()) {
        colorclear(handle);
        closing_line(handle, closing);
    }
    pause();
}

}  // namespace qbx
