// The game in a browser page: the ANSI painter's output (UTF-8 escape
// sequences) written into the page's terminal widget, exact held keys from
// the page's key events, and every wait (a key, a sleep, a line, the
// version fetch) a suspension of the game through Asyncify, so the page
// stays live while the game blocks.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ansi/ansi_screen.h"
#include "platform/ansi/encoding.h"
#include "platform/framed_terminal.h"
#include "platform/web/save_mirror.h"

namespace qbx::platform {

class WebTerminal : public FramedTerminal {
public:
    // Keeps the save file at save_file in the browser's storage.
    explicit WebTerminal(std::string save_file);
    ~WebTerminal() override;

    bool key_held(int virtual_key) override;
    bool ctrl_chord_reaches_game(int letter) const override;
    bool read_line(std::string& line) override;
    void open_url(const std::string& url) override;

private:
    FramePipeline& screen() override { return output_; }
    // The widget shows the screen, and storage keeps the save.
    void flush(bool for_line = false) override;
    void wait_for_press(bool closes_box) override;
    void wait_until(std::int64_t deadline_ns) override;
    std::int64_t now_ns() override;
    void fetch(const std::string& url, const std::string& path) override;

    TerminalEncoding encoding_;
    AnsiScreen output_;
    SaveMirror save_;
};

}  // namespace qbx::platform
