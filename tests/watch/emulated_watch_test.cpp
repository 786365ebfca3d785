// The viewer on a pty, its screen read back by a terminal emulator: the
// keys typed there steer it, and what the terminal shows after each of
// them is the screen of a viewer given the same keys at the same moments.
// Time is virtual: the viewer's waits pass at once.
#include <fstream>
#include <sstream>

#include "platform/posix/emulated_terminal.h"
#include "platform/posix/fake_terminal.h"
#include "platform/posix/view_console.h"
#include "support/test_support.h"
#include "watch/watch_loop.h"

namespace qbx::test {
namespace {

using platform::ScreenSize;

// Keys typed after some time passes.
struct Step {
    long long after_ms;
    std::string keys;
};

// The real console on the pty, with the time of the steps: a wait of the
// viewer passes at once, up to the next step's keys, which it then reads
// from the pty. Before each step's keys (and at the end) the terminal's
// screen is read back and compared with the view expected there.
class SteppedConsole : public platform::ViewConsole {
public:
    SteppedConsole(platform::FakeTerminal& pty, platform::ViewConsole& console, std::vector<Step> steps,
                   std::vector<platform::View> expected)
        : pty_(pty),
          console_(console),
          steps_(std::move(steps)),
          expected_(std::move(expected)),
          emulated_(expected_[0].grid.size) {}

    ScreenSize window() override { return console_.window(); }
    void show(const platform::View& view) override { console_.show(view); }
    long long now_ms() override { return now_; }
    std::string keys(long long wait_ms) override {
        if (next_ == steps_.size()) {
            compare();
            return "q";
        }
        Step& step = steps_[next_];
        if (wait_ms >= 0 && wait_ms < step.after_ms) {
            now_ += wait_ms;
            step.after_ms -= wait_ms;
            return "";
        }
        now_ += step.after_ms;
        step.after_ms = 0;
        compare();
        pty_.type_and_settle(step.keys);
        ++next_;
        return console_.keys(0);
    }

    const std::string& differences() const { return differences_; }
    std::size_t compared() const { return compared_; }

private:
    void compare() {
        pty_.wait_until_quiet(std::chrono::milliseconds(40));
        const std::string output = pty_.output();
        emulated_.feed(std::string_view(output).substr(fed_));
        fed_ = output.size();
        const std::string found = emulated_.differences(expected_[compared_], encoding_);
        if (!found.empty()) differences_ += "before step " + std::to_string(compared_) + ":\n" + found;
        ++compared_;
    }

    platform::FakeTerminal& pty_;
    platform::ViewConsole& console_;
    std::vector<Step> steps_;
    std::vector<platform::View> expected_;
    std::size_t next_ = 0;
    long long now_ = 0;
    platform::TerminalEncoding encoding_{"UTF-8"};
    platform::EmulatedTerminal emulated_;
    std::size_t fed_ = 0;
    std::string differences_;
    std::size_t compared_ = 0;
};

std::string session_file(const std::string& name) {
    std::ifstream in(std::string(QBX_SOURCE_DIR) + "/tests/sessions/" + name + ".session", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class EmulatedWatch : public GameTest {};

TEST_F(EmulatedWatch, TheTerminalShowsTheFramesTheKeysGoTo) {
    // Laid out for a UTF-8 terminal, as the viewer's console is.
    const platform::TerminalEncoding utf8_terminal("UTF-8");
    const RecordedRun run = RecordedRun::play(session_file("levels_1_to_3"), whole_game(),
                                              [&](std::uint16_t glyph) { return utf8_terminal.columns(glyph); });
    ASSERT_EQ(run.levels().size(), 3u);
    const ScreenSize size{40, 100};
    const std::vector<Step> steps = {
        {5000, "n"},                 // the first level's start, playing on
        {1500, " "},                 // pause: the frame holds
        {30000, "."},                // a step forward
        {0, "."},         {0, ","},  // and back
        {0, "3"},                    // level 3's start, still paused
        {10000, "p"},                // back to level 2's start
        {0, "++ "},                  // four times as fast, playing
        {2500, "\x1b[H"},            // Home: the beginning
        {0, " -"},                   // paused, at half speed
        {0, "2"},
    };
    // The same keys at the same moments, handed to a viewer directly.
    Viewer reference(run, DEFAULT_IDLE_LIMIT_MS);
    std::vector<platform::View> expected;
    std::vector<std::size_t> positions;
    for (const Step& step : steps) {
        reference.advance(step.after_ms);
        expected.push_back(reference.screen(size));
        positions.push_back(reference.position());
        for (const ViewerCommand& command : viewer_commands(step.keys)) reference.command(command);
    }
    expected.push_back(reference.screen(size));
    // Where the keys went, as the controls promise.
    const auto& levels = run.levels();
    EXPECT_EQ(positions[1], levels[0].start);
    EXPECT_EQ(positions[2], positions[1] + 0) << "a pause holds the frame for 30 s";
    EXPECT_GT(positions[3], positions[2]);
    EXPECT_EQ(positions[5], positions[3]);
    EXPECT_EQ(positions[6], levels[2].start);
    EXPECT_EQ(positions[7], levels[1].start);
    EXPECT_EQ(positions[9], 0u);
    EXPECT_EQ(reference.position(), levels[1].start);

    platform::FakeTerminal pty(platform::FakeTerminal::NO_KITTY, 0, static_cast<unsigned short>(size.rows),
                               static_cast<unsigned short>(size.columns));
    platform::PosixViewConsole real(pty.fd(), pty.fd());
    SteppedConsole console(pty, real, steps, expected);
    Viewer viewer(run, DEFAULT_IDLE_LIMIT_MS);
    watch(viewer, console);
    EXPECT_EQ(console.compared(), expected.size());
    EXPECT_EQ(console.differences(), "");
    EXPECT_EQ(viewer.position(), reference.position());
}

}  // namespace
}  // namespace qbx::test
