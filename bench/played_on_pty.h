// The game played from a session script, as the replays play it, while
// everything it draws goes through the real POSIX backend to a pty: the
// write calls and bytes of every frame are counted, and so are the bytes
// of the glyphs that frame changes, the least any painter has to send.
#pragma once

#include <string>
#include <string_view>
#include <thread>

#include "counted_writes.h"
#include "platform/ansi/encoding.h"
#include "platform/forwarding_terminal.h"
#include "platform/posix/fake_terminal.h"
#include "platform/posix/terminal.h"
#include "platform/replay/virtual_terminal.h"
#include "platform/screen_model.h"
#include "workloads.h"

namespace bench {

using namespace qbx::platform;

// What the counted frames cost, summed.
struct FrameCost {
    long frames = 0;
    long writes = 0;
    long bytes = 0;
    long changed_glyph_bytes = 0;
};

class PlayedOnPty : public ForwardingTerminal {
public:
    static constexpr ScreenSize WINDOW{32, 80};
    static constexpr int NARRATED_BYTE_MS = 30;
    static constexpr int PIPE_FRAME_MS = 50;

    // The game plays from `game`'s session. Frames count at the blocking
    // points `counted` where the screen shows `shows` (GBK; "": any
    // screen), but for the first `skipped` of them.
    PlayedOnPty(VirtualTerminal& game, int counted, std::string shows, int skipped)
        : ForwardingTerminal(game),
          game_(game),
          counted_(counted),
          shows_(std::move(shows)),
          skipped_(skipped),
          // As xterm: no kitty keyboard protocol, no synchronized output.
          fake_(FakeTerminal::NO_KITTY, 0, WINDOW.rows, WINDOW.columns, FakeTerminal::WITHOUT_SYNCHRONIZED_OUTPUT),
          bytes_before_(start_counting(fake_.fd())),
          shown_(fake_.fd(), fake_.fd()),
          mirror_(WINDOW, [this](std::uint16_t g) { return encoding_.columns(g); }),
          last_(mirror_.view()) {
        // The terminal sends key bytes only, and the game can tell.
        game_.set_exact_keys(false);
    }
    ~PlayedOnPty() override { counted_fd = -1; }

    const FrameCost& cost() const { return cost_; }

    void write(std::string_view gbk) override {
        game_.write(gbk);
        shown_.write(gbk);
        mirror_.write(gbk);
    }
    void set_attribute(int attribute) override {
        game_.set_attribute(attribute);
        shown_.set_attribute(attribute);
        mirror_.set_attribute(attribute);
    }
    void clear_screen() override {
        game_.clear_screen();
        shown_.clear_screen();
        mirror_.clear();
    }
    void set_cursor_visible(bool visible) override {
        game_.set_cursor_visible(visible);
        shown_.set_cursor_visible(visible);
        mirror_.set_cursor_visible(visible);
    }
    void wait_key() override {
        frame(KEY_WAITS, [this] { shown_.sleep_ms(0); });
        game_.wait_key();
    }
    void sleep_ms(int ms) override {
        int kind = ms == NARRATED_BYTE_MS ? NARRATED_BYTES : ms == PIPE_FRAME_MS ? PIPE_FRAMES : OTHER_BLOCKS;
        frame(kind, [this] { shown_.sleep_ms(0); });
        game_.sleep_ms(ms);
    }
    void message_box(std::string_view caption, std::string_view text) override {
        frame(OTHER_BLOCKS, [&] {
            fake_.type("\r");
            shown_.message_box(caption, text);
        });
        game_.message_box(caption, text);
    }
    // The line is typed on the pty once the prompt is out (typing before
    // it does not count), so that the backend reads it as it does for a
    // player: once the terminal has read more than all the game wrote
    // before the line read (what it has read so far may lag behind that).
    // The terminal's echo of the typing is not part of the frame.
    bool read_line(std::string& line) override {
        if (!game_.read_line(line)) return false;
        frame(LINE_READS, [&] {
            long frame_writes = 0, frame_bytes = 0;
            const auto written = static_cast<std::size_t>(bytes - bytes_before_);
            std::thread player([&, typed = encoding_.convert(line) + "\r", written] {
                while (fake_.output().size() <= written) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                frame_writes = writes, frame_bytes = bytes;
                fake_.type(typed);
            });
            std::string typed;
            shown_.read_line(typed);
            player.join();
            echo_writes_ = writes - frame_writes;
            echo_bytes_ = bytes - frame_bytes;
        });
        mirror_.write(line + "\n");
        return true;
    }

private:
    template <class Show>
    void frame(int kind, Show&& show) {
        const long writes_before = writes, bytes_before = bytes;
        echo_writes_ = echo_bytes_ = 0;
        show();
        View now = mirror_.view();
        if ((kind & counted_) && game_.screen().find(shows_) != std::string::npos && skipped_-- <= 0) {
            ++cost_.frames;
            cost_.writes += writes - writes_before - echo_writes_;
            cost_.bytes += bytes - bytes_before - echo_bytes_;
            cost_.changed_glyph_bytes += changed_glyph_bytes(now);
        }
        last_ = std::move(now);
    }

    long changed_glyph_bytes(const View& now) const {
        long sum = 0;
        for (std::size_t i = 0; i < now.grid.cells.size(); ++i) {
            const Cell& cell = now.grid.cells[i];
            if (cell.part == Cell::wide_right || looks_same(cell, last_.grid.cells[i])) continue;
            sum += cell.glyph > 0xFF ? static_cast<long>(encoding_.glyph(cell.glyph).size()) : 1;
        }
        return sum;
    }

    VirtualTerminal& game_;
    int counted_;
    std::string shows_;
    int skipped_;
    FakeTerminal fake_;
    // What the game writes on the pty is counted from its start-up on.
    long bytes_before_;
    PosixTerminal shown_;
    TerminalEncoding encoding_{"UTF-8"};
    ScreenModel mirror_;
    View last_;
    long echo_writes_ = 0;
    long echo_bytes_ = 0;
    FrameCost cost_;
};

}  // namespace bench
