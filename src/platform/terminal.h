// The one thing the game knows about its platform: a text console that can
// show coloured GBK text, tell which keys are held, sleep, read lines, show a
// message box and start the two outside programs (browser, downloader).
#pragma once

#include <string>
#include <string_view>

namespace qbx::platform {

// Virtual-key codes the game polls: '0'..'9', 'A'..'Z' and Ctrl.
inline constexpr int VK_CTRL = 0x11;

// Thrown by a backend (or the game) to end the program with a status; main
// catches it, restores the terminal and exits. `message` (GBK) is repeated on
// the main screen after the terminal is restored, so the player sees why.
struct GameExit {
    int status;
    std::string message;
};

class Terminal {
public:
    virtual ~Terminal() = default;

    // Output: GBK bytes in the current attribute (Windows layout, 0..255).
    virtual void write(std::string_view gbk) = 0;
    virtual void set_attribute(int attribute) = 0;
    virtual void clear_screen() = 0;
    virtual void set_cursor_visible(bool visible) = 0;

    // Keys: held right now? Takes in every event already received first.
    virtual bool key_held(int virtual_key) = 0;
    // True when key_held is exact: the terminal reports releases. Where it
    // does not, a key counts as held for a short while after each byte.
    virtual bool exact_keys() const { return true; }
    // On while a level polls the held keys every frame instead of after a
    // key wait; a backend that only sees key repeats then keeps a key held
    // across the gaps between them.
    virtual void set_real_time(bool) {}
    // Whether Ctrl with this letter reaches the game at all: a browser keeps
    // some chords (Ctrl+W closes its tab) unless the page holds the keyboard.
    virtual bool ctrl_chord_reaches_game(int /*letter*/) const { return true; }
    // Blocks until a key is pressed (or auto-repeats) after this call began.
    virtual void wait_key() = 0;
    virtual void sleep_ms(int ms) = 0;
    // Modal box with an error mark and one OK button.
    virtual void message_box(std::string_view caption, std::string_view text) = 0;

    // One typed line without its line end, echoed as a console would;
    // false at end of input.
    virtual bool read_line(std::string& line) = 0;

    // Opens a URL in the system browser, not waited for.
    virtual void open_url(const std::string& url) = 0;
    // Fetches url into the file at path (truncated first) and waits for it;
    // a failed fetch leaves the file empty.
    virtual void download(const std::string& url, const std::string& path) = 0;

    // Calendar time in whole seconds.
    virtual long long clock_seconds() = 0;
};

}  // namespace qbx::platform
