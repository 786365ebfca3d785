// The game on the Windows console: GBK text written as UTF-16 through the
// console API, the console's own attributes, held keys straight from the
// system, key events for waits, the console's line editing for typed lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/framed_terminal.h"
#include "platform/key_decoder.h"
#include "platform/windows/console_screen.h"
#include "platform/windows/console_output.h"
#include "platform/windows/console_state.h"

namespace qbx::platform {

class WindowsTerminal : public FramedTerminal {
public:
    // Takes over the console of standard input and output. Throws
    // std::runtime_error when they are not a console.
    WindowsTerminal();
    ~WindowsTerminal() override;

    // Windows knows which keys are held.
    KeyMode key_mode() const { return KeyMode::exact; }

    bool key_held(int virtual_key) override;
    // The system's own box.
    void message_box(std::string_view caption, std::string_view text) override;
    bool read_line(std::string& line) override;
    void open_url(const std::string& url) override;

private:
    FramePipeline& screen() override { return screen_; }
    // What changed since the last block goes out, or all of it when the
    // window moved or changed size.
    void flush(bool for_line = false) override;
    void take_pending_input() override { take_input(0); }
    // A resize wakes the wait too: the screen is drawn for the new window.
    void wait_for_press(bool) override;
    void wait_until(std::int64_t deadline_ns) override;
    std::int64_t now_ns() override;
    void fetch(const std::string& url, const std::string& path) override;

    // Waits up to timeout_ms for console input and reads all that has come;
    // true when it held a key press. Ends the game on Ctrl+C or Ctrl+Break.
    bool take_input(unsigned long timeout_ms);
    bool read_typed_line(std::wstring& typed);
    // Shows the line naming the font to set, if any, and waits for a key.
    void tell_about_font(const std::string& advice);

    void* input_;
    void* output_;
    ConsoleState console_;
    ConsoleScreen screen_;
    WindowOrigin origin_;
};

}  // namespace qbx::platform
