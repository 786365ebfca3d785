// The game played from a session script, as the replays play it, with the
// views it would have a console show at the counted blocking points: the
// screens that the stream benchmarks paint in each painter's way.
#pragma once

#include <string>
#include <vector>

#include "hub/main_menu.h"
#include "platform/ansi/encoding.h"
#include "platform/forwarding_terminal.h"
#include "platform/replay/virtual_terminal.h"
#include "platform/save_folder.h"
#include "platform/screen_model.h"
#include "workloads.h"

namespace bench {

using namespace qbx::platform;

class RecordedViews : public ForwardingTerminal {
public:
    static constexpr ScreenSize WINDOW{32, 80};
    static constexpr int NARRATED_BYTE_MS = 30;
    static constexpr int PIPE_FRAME_MS = 50;

    RecordedViews(VirtualTerminal& game, const Workload& workload, const TerminalEncoding& encoding)
        : ForwardingTerminal(game),
          game_(game),
          workload_(workload),
          skipped_(workload.skipped),
          mirror_(WINDOW, [&encoding](std::uint16_t g) { return encoding.columns(g); }) {
        game_.set_exact_keys(false);
    }

    // The view before the first counted frame, then those of the counted frames.
    const std::vector<View>& views() const { return views_; }

    void write(std::string_view gbk) override {
        game_.write(gbk);
        mirror_.write(gbk);
    }
    void set_attribute(int attribute) override {
        game_.set_attribute(attribute);
        mirror_.set_attribute(attribute);
    }
    void clear_screen() override {
        game_.clear_screen();
        mirror_.clear();
    }
    void set_cursor_visible(bool visible) override {
        game_.set_cursor_visible(visible);
        mirror_.set_cursor_visible(visible);
    }
    void wait_key() override {
        frame(KEY_WAITS);
        game_.wait_key();
    }
    void sleep_ms(int ms) override {
        frame(ms == NARRATED_BYTE_MS ? NARRATED_BYTES : ms == PIPE_FRAME_MS ? PIPE_FRAMES : OTHER_BLOCKS);
        game_.sleep_ms(ms);
    }
    void message_box(std::string_view caption, std::string_view text) override {
        frame(OTHER_BLOCKS);
        game_.message_box(caption, text);
    }
    bool read_line(std::string& line) override {
        frame(LINE_READS);
        if (!game_.read_line(line)) return false;
        mirror_.write(line + "\n");
        return true;
    }

private:
    void frame(int kind) {
        View now = mirror_.view();
        if ((kind & workload_.counted) && game_.screen().find(workload_.shows) != std::string::npos &&
            skipped_-- <= 0) {
            if (views_.empty()) views_.push_back(last_);
            views_.push_back(now);
        }
        last_ = std::move(now);
    }

    VirtualTerminal& game_;
    const Workload& workload_;
    int skipped_;
    ScreenModel mirror_;
    View last_ = mirror_.view();
    std::vector<View> views_;
};

// The views of a workload played through to its script's end.
inline std::vector<View> views_of(const Workload& workload, const SaveFolder& folder,
                                  const TerminalEncoding& encoding) {
    VirtualTerminal game(workload.session);
    RecordedViews recorded(game, workload, encoding);
    try {
        qbx::sign_in_then_menu(recorded, folder);
    } catch (const ScriptEnd&) {}
    return recorded.views();
}

}  // namespace bench
