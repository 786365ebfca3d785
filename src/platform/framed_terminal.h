// What the real consoles have in common: the game's writes go into a frame
// pipeline, and before every wait the console is brought up to date and
// the sleep pace starts anew. A backend says how it brings its console up
// to date, takes in input and waits; the order of the steps is kept here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/frame_pipeline.h"
#include "platform/sleep_pace.h"
#include "platform/terminal.h"

namespace qbx::platform {

class FramedTerminal : public Terminal {
public:
    void write(std::string_view gbk) final { screen().write(gbk); }
    void set_attribute(int attribute) final { screen().set_attribute(attribute); }
    void clear_screen() final { screen().clear_screen(); }
    void set_cursor_visible(bool visible) final { screen().set_cursor_visible(visible); }

    void wait_key() final;
    void sleep_ms(int ms) final;
    // Drawn over the screen until a key that closes it; a console with a
    // box of its own shows that instead.
    void message_box(std::string_view caption, std::string_view text) override;
    void download(const std::string& url, const std::string& path) final;
    long long clock_seconds() final;
    // The monotonic clock, in nanoseconds.
    virtual std::int64_t now_ns() = 0;

protected:
    // What the game has written, and what the console shows of it.
    virtual FramePipeline& screen() = 0;
    // Brings the console up to date with the screen; for a line read, with
    // the cursor and colour ready for the console's echo.
    virtual void flush(bool for_line = false) = 0;
    // Takes in the input that has come, without waiting.
    virtual void take_pending_input() {}
    // Blocks until a key is pressed (or auto-repeats) after the call began;
    // with `closes_box`, only a key that closes a message box counts.
    virtual void wait_for_press(bool closes_box) = 0;
    // Blocks until the monotonic clock reaches `deadline_ns`.
    virtual void wait_until(std::int64_t deadline_ns) = 0;
    // Fetches url into the file at path, as download() promises.
    virtual void fetch(const std::string& url, const std::string& path) = 0;

    // The console shows the screen before a wait other than a sleep: the
    // next sleep keeps no pace with the last one.
    void show_before_wait(bool for_line = false);
    // The same before a wait for the player, with the input that came
    // before taken in first: only what comes during the wait ends it.
    void show_for_input(bool for_line = false);

private:
    SleepPace pace_;
};

}  // namespace qbx::platform
