// The recorded sessions the read-back tests play: the game on the virtual
// terminal, its output also sent through the ANSI screen, painting as for
// a kind of terminal, to a terminal under test (libvterm, a real xterm,
// the page's xterm.js), whose window changes size every few frames; at
// every point where the game blocks, that terminal must show the model.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ansi/ansi_screen.h"
#include "platform/forwarding_terminal.h"
#include "platform/replay/virtual_terminal.h"

namespace qbx::test {

using platform::ScreenSize;
using platform::View;

// What the sessions are painted to.
class TerminalUnderTest {
public:
    virtual ~TerminalUnderTest() = default;
    // The window takes this size, before the bytes painted for it.
    virtual void resize(ScreenSize size) = 0;
    // Bytes the terminal gets: a frame, or its own echo of a typed line.
    virtual void feed(std::string_view bytes) = 0;
    // The terminal now shows this, frame `frame` (from 1) of the session.
    virtual void shows(const View& view, int frame) = 0;
};

class PaintedSession : public platform::ForwardingTerminal {
public:
    PaintedSession(platform::VirtualTerminal& game, std::vector<ScreenSize> sizes, platform::TerminalKind kind,
                   bool synchronized_output, TerminalUnderTest& terminal)
        : ForwardingTerminal(game),
          game_(game),
          sizes_(std::move(sizes)),
          output_(encoding_, sizes_[0]),
          terminal_(terminal) {
        output_.suit(kind);
        output_.set_synchronized_output(synchronized_output);
    }

    void write(std::string_view gbk) override {
        game_.write(gbk);
        output_.write(gbk);
    }
    void set_attribute(int attribute) override {
        game_.set_attribute(attribute);
        output_.set_attribute(attribute);
    }
    void clear_screen() override {
        game_.clear_screen();
        output_.clear_screen();
    }
    void set_cursor_visible(bool visible) override {
        game_.set_cursor_visible(visible);
        output_.set_cursor_visible(visible);
    }
    void wait_key() override {
        frame();
        game_.wait_key();
    }
    void sleep_ms(int ms) override {
        frame();
        game_.sleep_ms(ms);
    }
    void message_box(std::string_view caption, std::string_view text) override {
        output_.show_box(caption, text);
        frame();
        boxes_++;
        game_.message_box(caption, text);
        output_.close_box();
        frame();
    }
    bool read_line(std::string& line) override {
        frame(true);
        if (!game_.read_line(line)) return false;
        // The terminal's own echo, as a line-mode terminal sends it.
        terminal_.feed(encoding_.convert(line) + "\r\n");
        output_.echoed(line, line.size());
        return true;
    }

    int frames() const { return frames_; }
    int boxes() const { return boxes_; }

private:
    void frame(bool for_line = false) {
        ++frames_;
        if (frames_ % 7 == 0) {
            ScreenSize size = sizes_[frames_ / 7 % sizes_.size()];
            output_.resize(size);
            terminal_.resize(size);
        }
        terminal_.feed(output_.take_frame(for_line));
        terminal_.shows(output_.view(), frames_);
    }

    platform::VirtualTerminal& game_;
    std::vector<ScreenSize> sizes_;
    platform::TerminalEncoding encoding_{"UTF-8"};
    platform::AnsiScreen output_;
    TerminalUnderTest& terminal_;
    int frames_ = 0;
    int boxes_ = 0;
};

// Shrinking and growing, down to a window too small for any screen.
inline const std::vector<ScreenSize> PAINTED_SIZES = {{24, 80}, {30, 100}, {12, 40}, {24, 80},
                                                      {3, 7},   {1, 1},    {40, 132}};

struct RecordedSession {
    const char* what;
    std::string session;
    int boxes;  // message boxes it opens
};

inline std::string session_file(const std::string& source_dir, const std::string& name) {
    std::ifstream file(source_dir + "/tests/sessions/" + name, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

inline std::vector<RecordedSession> recorded_sessions(const std::string& source_dir) {
    return {
        {"levels 1 to 3", session_file(source_dir, "levels_1_to_3.session"), 0},
        {"the shop", session_file(source_dir, "shop_buy_and_save.session"), 0},
        {"the boss in the dark", session_file(source_dir, "boss.session"), 0},
        {"the pipe run, its rows shifted a glyph a frame", session_file(source_dir, "pipe_run.session"), 0},
        {"the settings and their message box", "line Q0000\nline 0\nkey ctrl e\nkey x\nkey enter\nkey b\n", 1},
    };
}

}  // namespace qbx::test
