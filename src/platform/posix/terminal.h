// The game on a POSIX terminal (Linux, BSD): raw mode on the alternate
// screen, exact held keys through the kitty keyboard protocol where the
// terminal has it and a short held window per key byte where not, GBK text
// in the locale's encoding, and one synchronized write per frame.
#pragma once

#include <cstdint>
#include <vector>
#include <string>
#include <string_view>

#include "platform/ansi/ansi_screen.h"
#include "platform/ansi/encoding.h"
#include "platform/framed_terminal.h"
#include "platform/key_decoder.h"
#include "platform/posix/input.h"
#include "platform/posix/key_probe.h"
#include "platform/posix/line_editor.h"
#include "platform/posix/tty_modes.h"
#include "platform/posix/window_size.h"

namespace qbx::platform {

class PosixTerminal : public FramedTerminal {
public:
    // Takes over standard input and output, which must be a terminal.
    PosixTerminal();
    // The same on other descriptors of one terminal (a pty in tests).
    PosixTerminal(int in_fd, int out_fd);
    ~PosixTerminal() override;

    KeyMode key_mode() const {
        const_cast<PosixTerminal*>(this)->take_answers();
        return mode_;
    }

    bool key_held(int virtual_key) override;
    bool exact_keys() const override { return key_mode() == KeyMode::exact; }
    void set_real_time(bool on) override { input_.set_real_time(on); }
    bool read_line(std::string& line) override;
    void open_url(const std::string& url) override;

private:
    FramePipeline& screen() override { return output_; }
    void flush(bool for_line = false) override;
    void take_pending_input() override { take_input(0); }
    void wait_for_press(bool closes_box) override;
    void wait_until(std::int64_t deadline_ns) override;
    std::int64_t now_ns() override { return monotonic_ns(); }
    void fetch(const std::string& url, const std::string& path) override;

    // Waits for input until the deadline and returns what came; handles
    // Ctrl+C, a continue after a stop and a resize on the way.
    std::vector<KeyEvent> take_input(std::int64_t deadline_ns);
    // A continue after a stop and a resize, which the signal handlers only
    // note; true when the screen is to be painted again.
    bool take_signals();
    void resume();
    // The terminal's answers to the start-up questions, waited for the
    // first time they are needed: once the first screen is out, so that it
    // never waits for them.
    void take_answers();
    void read_typed_line(LineEditor& editor);
    LineEditor::Start echo_start() const;

    int out_fd_;
    TerminalEncoding encoding_;
    TtyModes modes_;
    InputReader input_;
    TerminalProbe probe_;
    bool answered_ = false;
    KeyMode mode_ = KeyMode::fallback;
    ResizeWatch resize_;
    AnsiScreen output_;
};

}  // namespace qbx::platform
