// The game in a browser page: the POSIX terminal's output (UTF-8 escape
// sequences) written into the page's terminal widget, exact held keys from
// the page's key events, and every wait (a key, a sleep, a line, the
// version fetch) a suspension of the game through Asyncify, so the page
// stays live while the game blocks.
#pragma once

#include <string>
#include <string_view>

#include "platform/ansi/encoding.h"
#include "platform/ansi/screen_output.h"
#include "platform/sleep_pace.h"
#include "platform/terminal.h"
#include "platform/web/save_mirror.h"

namespace qbx::platform {

class WebTerminal : public Terminal {
public:
    WebTerminal();
    ~WebTerminal() override;

    void write(std::string_view gbk) override;
    void set_attribute(int attribute) override;
    void clear_screen() override;
    void set_cursor_visible(bool visible) override;
    bool key_held(int virtual_key) override;
    bool ctrl_chord_reaches_game(int letter) const override;
    void wait_key() override;
    void sleep_ms(int ms) override;
    void message_box(std::string_view caption, std::string_view text) override;
    bool read_line(std::string& line) override;
    void open_url(const std::string& url) override;
    void download(const std::string& url, const std::string& path) override;
    long long clock_seconds() override;

private:
    // Before the game waits: the widget shows the screen, storage the save;
    // for a line read, with the cursor and colour ready for the echo.
    void settle(bool for_line = false);

    TerminalEncoding encoding_;
    ScreenOutput output_;
    SleepPace pace_;
    SaveMirror save_;
};

}  // namespace qbx::platform
