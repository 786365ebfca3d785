// The game on the Windows console: GBK text written as UTF-16 through the
// console API, the console's own attributes, held keys straight from the
// system, key events for waits, the console's line editing for typed lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/key_decoder.h"
#include "platform/sleep_pace.h"
#include "platform/terminal.h"
#include "platform/windows/console_frame.h"
#include "platform/windows/console_output.h"
#include "platform/windows/console_state.h"

namespace qbx::platform {

class WindowsTerminal : public Terminal {
public:
    // Takes over the console of standard input and output. Throws
    // std::runtime_error when they are not a console.
    WindowsTerminal();
    ~WindowsTerminal() override;

    // Windows knows which keys are held.
    KeyMode key_mode() const { return KeyMode::exact; }

    void write(std::string_view gbk) override;
    void set_attribute(int attribute) override;
    void clear_screen() override;
    void set_cursor_visible(bool visible) override;
    bool key_held(int virtual_key) override;
    void wait_key() override;
    void sleep_ms(int ms) override;
    void message_box(std::string_view caption, std::string_view text) override;
    bool read_line(std::string& line) override;
    void open_url(const std::string& url) override;
    void download(const std::string& url, const std::string& path) override;
    long long clock_seconds() override;

private:
    // The screen goes out now: what changed since the last block, or all
    // of it when the window moved or changed size.
    void flush();
    // Waits up to timeout_ms for console input and reads all that has come;
    // true when it held a key press. Ends the game on Ctrl+C or Ctrl+Break.
    bool take_input(unsigned long timeout_ms);
    bool read_typed_line(std::wstring& typed);

    void* input_;
    void* output_;
    ConsoleState console_;
    ConsoleScreen screen_;
    WindowOrigin origin_;
    SleepPace pace_;
};

}  // namespace qbx::platform
