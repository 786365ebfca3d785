#include "platform/framed_terminal.h"

#include <ctime>

namespace qbx::platform {

void FramedTerminal::show_before_wait(bool for_line) {
    flush(for_line);
    pace_.break_off();
}

void FramedTerminal::show_for_input(bool for_line) {
    take_pending_input();
    show_before_wait(for_line);
}

// Input is taken in before the screen goes out, not after: a key pressed
// once the player can see the screen always counts.
void FramedTerminal::wait_key() {
    show_for_input();
    wait_for_press(false);
}

void FramedTerminal::sleep_ms(int ms) {
    flush();
    wait_until(pace_.deadline(now_ns(), ms));
}

void FramedTerminal::message_box(std::string_view caption, std::string_view text) {
    screen().show_box(caption, text);
    show_for_input();
    wait_for_press(true);
    screen().close_box();
    flush();
}

void FramedTerminal::download(const std::string& url, const std::string& path) {
    show_before_wait();
    fetch(url, path);
}

long long FramedTerminal::clock_seconds() { return static_cast<long long>(std::time(nullptr)); }

}  // namespace qbx::platform
