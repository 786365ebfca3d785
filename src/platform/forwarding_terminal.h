// A terminal that hands every call on to another one: what records or
// watches a game on a terminal overrides only the calls it looks at.
#pragma once

#include <string>
#include <string_view>

#include "platform/terminal.h"

namespace qbx::platform {

// Each override makes the matching call on inner_ and passes any result back unchanged, so a
// subclass only changes what it overrides. An override that still wants the effect has to call
// inner_ or the base method itself. Calls the inner terminal makes on itself do not come back
// through this object.
class ForwardingTerminal : public Terminal {
public:
    // Holds a reference without owning it: the inner terminal must outlive this object.
    explicit ForwardingTerminal(Terminal& inner) : inner_(inner) {}

    void write(std::string_view gbk) override { inner_.write(gbk); }
    void set_attribute(int attribute) override { inner_.set_attribute(attribute); }
    void clear_screen() override { inner_.clear_screen(); }
    void set_cursor_visible(bool visible) override { inner_.set_cursor_visible(visible); }
    bool key_held(int virtual_key) override { return inner_.key_held(virtual_key); }
    bool exact_keys() const override { return inner_.exact_keys(); }
    void set_real_time(bool on) override { inner_.set_real_time(on); }
    bool ctrl_chord_reaches_game(int letter) const override { return inner_.ctrl_chord_reaches_game(letter); }
    void wait_key() override { inner_.wait_key(); }
    void sleep_ms(int ms) override { inner_.sleep_ms(ms); }
    void message_box(std::string_view caption, std::string_view text) override { inner_.message_box(caption, text); }
    bool read_line(std::string& line) override { return inner_.read_line(line); }
    void open_url(const std::string& url) override { inner_.open_url(url); }
    void download(const std::string& url, const std::string& path) override { inner_.download(url, path); }
    long long clock_seconds() override { return inner_.clock_seconds(); }

protected:
    // Protected, so that a subclass can reach the wrapped terminal from its own overrides.
    Terminal& inner_;
};

}  // namespace qbx::platform
