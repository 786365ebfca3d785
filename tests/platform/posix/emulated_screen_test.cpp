// What the POSIX backend sends, read back by a terminal emulator: after
// every frame the emulated screen shows what the model holds.
#include <gtest/gtest.h>

#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "console/console.h"
#include "hub/main_menu.h"
#include "platform/posix/emulated_terminal.h"
#include "platform/posix/fake_terminal.h"
#include "platform/ansi/ansi_screen.h"
#include "platform/forwarding_terminal.h"
#include "platform/posix/terminal.h"
#include "platform/replay/session_script.h"
#include "support/painted_sessions.h"
#include "support/test_support.h"

namespace qbx::platform {

// Beside the type, where gtest finds it, so that a failure names the terminal.
void PrintTo(TerminalKind kind, std::ostream* os) { *os << terminal_kind_name(kind); }

namespace {

// libvterm as the terminal under test: after every frame it must show
// what the model holds.
class EmulatedReadBack : public test::TerminalUnderTest {
public:
    void resize(ScreenSize size) override { emulated_.resize(size); }
    void feed(std::string_view bytes) override { emulated_.feed(bytes); }
    void shows(const View& view, int frame) override {
        std::string differences = emulated_.differences(view, encoding_);
        if (!differences.empty() && failures_.size() < 2000)
            failures_ += "frame " + std::to_string(frame) + ":\n" + differences;
    }

    const std::string& failures() const { return failures_; }

private:
    TerminalEncoding encoding_{"UTF-8"};
    EmulatedTerminal emulated_{test::PAINTED_SIZES[0]};
    std::string failures_;
};

// Every way the painter may paint: as for each kind of terminal it knows.
class EmulatedScreen : public test::GameTest, public ::testing::WithParamInterface<TerminalKind> {};

INSTANTIATE_TEST_SUITE_P(EmulatedPainters, EmulatedScreen, ::testing::ValuesIn(ALL_TERMINAL_KINDS),
                         [](const ::testing::TestParamInfo<TerminalKind>& info) {
                             std::string name(terminal_kind_name(info.param));
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

TEST_P(EmulatedScreen, ShowsTheModelAfterEveryFrameOfRecordedSessions) {
    std::filesystem::copy(QBX_SOURCE_DIR "/strings", dir_ / "strings");
    for (const test::RecordedSession& c : test::recorded_sessions(QBX_SOURCE_DIR)) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(dir_ / "userdata.txt");
        VirtualTerminal& game = script(c.session);
        EmulatedReadBack emulated;
        test::PaintedSession painted(game, test::PAINTED_SIZES, GetParam(), false, emulated);
        play([&] { sign_in_then_menu(painted, folder); });
        EXPECT_TRUE(game.script_done());
        EXPECT_GT(painted.frames(), 5);
        EXPECT_EQ(painted.boxes(), c.boxes);
        EXPECT_EQ(emulated.failures(), "");
    }
}

// The real backend on a pty, its output read by the emulator; `expected`
// gets the same writes. A marker ends every step so that the test knows
// the frame has arrived.
class EmulatedPty : public ::testing::Test {
protected:
    void step(const std::function<void()>& action) {
        action();
        std::string marker = "#" + std::to_string(++steps_);
        terminal_.write(marker);
        expected_.write(marker);
        terminal_.sleep_ms(0);
        ASSERT_NE(fake_.wait_for(marker, seen_), std::string::npos);
        take_output();
    }
    // Feeds the emulator what came since the last time.
    void take_output() {
        std::string out = fake_.output();
        emulated_.feed(std::string_view(out).substr(seen_));
        seen_ = out.size();
    }
    // The window changes size while the game blocks on `blocked`.
    void resize_while_blocked(std::thread::native_handle_type blocked, ScreenSize size) {
        fake_.resize(size.rows, size.columns);
        expected_.resize(size);
        emulated_.resize(size);
        pthread_kill(blocked, SIGWINCH);
    }
    // The game writes "prompt>" and reads a line after it.
    std::string read_line_at_prompt() {
        std::string line;
        step([&] {
            terminal_.write("prompt>");
            expected_.write("prompt>");
            ASSERT_TRUE(terminal_.read_line(line));
            expected_.echoed(line, line.size());
        });
        return line;
    }
    // The same while `player` types on a thread of its own, joined before
    // the line comes back however the read ends (a failed step too).
    std::string read_line_at_prompt_while(const std::function<void()>& player) {
        std::jthread playing(player);
        return read_line_at_prompt();
    }
    // Twenty rows of text in colour on a cleared screen.
    void paint_rows_in_colour() {
        step([&] {
            terminal_.set_attribute(0x1E);
            terminal_.clear_screen();
            expected_.set_attribute(0x1E);
            expected_.clear_screen();
            std::string lines;
            for (int row = 0; row < 20; ++row) lines += "新·奇葩闯关记 " + std::to_string(row) + "\n";
            terminal_.write(lines);
            expected_.write(lines);
        });
    }
    std::string differences() { return emulated_.differences(expected_.view(), encoding_); }

    FakeTerminal fake_{FakeTerminal::NO_KITTY};
    PosixTerminal terminal_{fake_.fd(), fake_.fd()};
    TerminalEncoding encoding_{"UTF-8"};
    AnsiScreen expected_{encoding_, {24, 80}};
    EmulatedTerminal emulated_{{24, 80}};
    std::size_t seen_ = 0;
    int steps_ = 0;
};

TEST_F(EmulatedPty, TheScreenUnderAMessageBoxComesBack) {
    step([&] {
        terminal_.clear_screen();
        expected_.clear_screen();
        for (int row = 0; row < 23; ++row) {
            terminal_.write("第" + std::to_string(row) + "行:under the box\n");
            expected_.write("第" + std::to_string(row) + "行:under the box\n");
        }
    });
    // The window shrinks with the box open: the box is laid out for it.
    const std::string button = reinterpret_cast<const char*>(u8"[ 确定 ]");
    std::string with_box;
    std::jthread player([&, game = pthread_self()] {
        std::size_t at = fake_.wait_for(button);
        resize_while_blocked(game, {12, 40});
        fake_.wait_for("\x1b[?2026l", fake_.wait_for(button, at));  // the whole frame, painted again
        take_output();
        expected_.show_box("敬请期待", "该功能暂未实现,敬请期待!");
        with_box = differences();
        expected_.close_box();
        fake_.type("\r");
    });
    step([&] { terminal_.message_box("敬请期待", "该功能暂未实现,敬请期待!"); });
    player.join();
    EXPECT_EQ(with_box, "");
    EXPECT_EQ(differences(), "");
}

// The typing so far stays on the screen when the window changes size in
// the middle of a line.
TEST_F(EmulatedPty, AResizeDuringALineReadKeepsThePromptAndTheTyping) {
    std::string line = read_line_at_prompt_while([&, game = pthread_self()] {
        std::size_t at = fake_.wait_for("prompt>");
        fake_.type("ab");
        at = fake_.wait_for("ab", at);
        resize_while_blocked(game, {10, 30});
        fake_.wait_for("ab", at);  // painted again with the typing
        fake_.type("c\r");
    });
    EXPECT_EQ(line, "abc");
    EXPECT_EQ(differences(), "");
}

TEST_F(EmulatedPty, AResizeAtABlockPaintsTheScreenForTheNewWindow) {
    paint_rows_in_colour();
    for (ScreenSize size : {ScreenSize{10, 30}, ScreenSize{2, 3}, ScreenSize{30, 100}}) {
        SCOPED_TRACE(std::to_string(size.rows) + "x" + std::to_string(size.columns));
        step([&] { resize_while_blocked(pthread_self(), size); });
        EXPECT_EQ(differences(), "");
    }
}

// Storms of resizes and continues while the game waits (for a key, in a
// message box, in the middle of a typed line): once the terminal is quiet,
// the screen is laid out for the window's last size, and painted again
// after the last continue (here the shell wrote over it meanwhile).
TEST_F(EmulatedPty, NoResizeOrContinueOfAStormIsMissed) {
    constexpr int STORMS = 6;
    constexpr int SIGNALS = 40;
    constexpr ScreenSize LAST{32, 80};
    const ScreenSize sizes[] = {{10, 30}, {40, 120}, {5, 20}, {24, 80}, {2, 3}, {30, 100}, {12, 47}};
    paint_rows_in_colour();
    enum Wait { key, box, line };
    for (Wait wait : {key, box, line}) {
        for (int storm = 0; storm < STORMS; ++storm) {
            SCOPED_TRACE((wait == key   ? "waiting for a key, storm "
                          : wait == box ? "in a message box, storm "
                                        : "in a typed line, storm ") +
                         std::to_string(storm));
            // Every third signal a continue; the last ones go to the last
            // size, and half of the storms end with a continue after it.
            const bool ends_with_continue = storm % 2 == 1;
            auto is_continue = [&](int n) { return n == SIGNALS ? ends_with_continue : n % 3 == 0 && n < SIGNALS - 1; };
            std::string shown;
            std::jthread player([&, game = pthread_self(), from = fake_.output().size()] {
                fake_.wait_for(wait == line ? "ab" : wait == box ? "]" : "", from);
                for (int n = 1; n <= SIGNALS; ++n) {
                    if (is_continue(n)) {
                        take_output();
                        emulated_.feed("\x1b[H\x1b[2Jthe shell was here");
                        pthread_kill(game, SIGCONT);
                    } else {
                        resize_while_blocked(game, n >= SIGNALS - 1 ? LAST : sizes[(storm + n) % 7]);
                    }
                }
                fake_.wait_until_quiet(std::chrono::milliseconds(200));
                take_output();
                AnsiScreen shows = expected_;
                if (wait == box) shows.show_box("敬请期待", "该功能暂未实现,敬请期待!");
                if (wait == line) shows.write("ab");
                shown = emulated_.differences(shows.view(), encoding_);
                fake_.type("\r");
            });
            if (wait == key) step([&] { terminal_.wait_key(); });
            if (wait == box) step([&] { terminal_.message_box("敬请期待", "该功能暂未实现,敬请期待!"); });
            if (wait == line) {
                std::string typed = read_line_at_prompt_while([&, from = fake_.output().size()] {
                    fake_.wait_for("prompt>", from);
                    fake_.type("ab");
                });
                EXPECT_EQ(typed, "ab");
            }
            player.join();
            EXPECT_EQ(shown, "");
        }
    }
}

// Ctrl+U on a line typed over many rows leaves none of them behind, on the
// prompt's screen or on the next.
TEST_F(EmulatedPty, ALongLineErasedLeavesNoRowsBehind) {
    std::string line = read_line_at_prompt_while([&] {
        fake_.wait_for("prompt>");
        fake_.type(std::string(700, 'x'));
        fake_.type("\x15");
        fake_.type("Q0000\r");
    });
    EXPECT_EQ(line, "Q0000");
    EXPECT_EQ(differences(), "");
}

// Whatever a terminal sends as a string (an answer to a query, a report)
// is neither a key nor typing, at a key poll and at a line read.
TEST_F(EmulatedPty, TerminalStringsAreNeitherKeysNorTyping) {
    const std::string strings[] = {
        "\x1b]11;rgb:0000/0000/0000\x1b\\",  // OSC colour answer
        "\x1b]10;rgb:0101/0101/0101\x07",    // ended by BEL
        "\x1bP1$r0;1m\x1b\\",                // DCS
        "\x1b_Gi=10;OK\x1b\\",               // APC
        "\x1b^01\x1b\\",                     // PM
        "\x1bX10\x1b\\",                     // SOS
    };
    for (const std::string& string : strings) {
        SCOPED_TRACE(printable(string));
        fake_.type_and_settle(string + "z");
        EXPECT_TRUE(terminal_.key_held('Z'));
        for (int key : {'0', '1', 'G', 'I', 'M', 'R', 'B', 'O'}) EXPECT_FALSE(terminal_.key_held(key)) << char(key);

        std::string line = read_line_at_prompt_while([&, from = fake_.output().size()] {
            fake_.wait_for("prompt>", from);
            fake_.type(string + "/help\r");
        });
        EXPECT_EQ(line, "/help");
        EXPECT_EQ(differences(), "");
    }
}

// A continue after a stop paints the screen again: what was typed at a
// prompt is on it as text, and never sent to the terminal as typed.
TEST_F(EmulatedPty, ATypedEscapeSequenceNeverReachesTheTerminalWhenTheScreenIsPaintedAgain) {
    const std::string typed = "\x1b[?1049l";
    std::string line = read_line_at_prompt_while([&] {
        fake_.wait_for("prompt>");
        fake_.type(typed + "ok\r");
    });
    EXPECT_EQ(line, "ok");
    std::size_t before = fake_.output().size();
    step([&] { std::raise(SIGCONT); });
    EXPECT_EQ(fake_.output().find(typed, before), std::string::npos);
    EXPECT_EQ(differences(), "");
}

// However many continues come that the game did not stop for, with line
// reads between, the terminal holds the game's keyboard flags once while it
// runs and none after: a pager started in that window later quits on q.
TEST(EmulatedKeyboardFlags, ArePushedExactlyAsOftenAsPopped) {
    FakeTerminal fake(FakeTerminal::KITTY);
    {
        PosixTerminal terminal(fake.fd(), fake.fd());
        ASSERT_EQ(terminal.key_mode(), KeyMode::exact);
        for (int round = 1; round <= 3; ++round) {
            for (int n = 0; n < 20; ++n) std::raise(SIGCONT);
            std::jthread player([&] {
                fake.wait_for("line" + std::to_string(round) + ">");
                fake.type("ok\r");
            });
            terminal.write("line" + std::to_string(round) + ">");
            std::string line;
            EXPECT_TRUE(terminal.read_line(line));
            player.join();
            terminal.write("#" + std::to_string(round));
            terminal.sleep_ms(0);
            ASSERT_NE(fake.wait_for("#" + std::to_string(round)), std::string::npos);
            EXPECT_EQ(fake.pushed_flags(), 1) << "round " << round;
        }
    }
    ASSERT_NE(fake.wait_for("\x1b[?1049l"), std::string::npos);
    EXPECT_EQ(fake.pushed_flags(), 0);
}

// The state letter of a process (T: stopped).
char process_state(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(stat)), {});
    std::size_t name_end = all.rfind(')');
    return name_end == std::string::npos || name_end + 2 >= all.size() ? '?' : all[name_end + 2];
}

// Stops and continues in quick succession (kill -TSTP, kill -CONT), also
// ones whose continue comes while the stop puts the terminal back: the game
// (at its main menu, a job of its own as a shell starts it) runs on after
// every continue, and its keyboard flags are balanced when it ends.
TEST(EmulatedKeyboardFlags, AStopAndAContinueInQuickSuccessionNeverLeaveTheGameStopped) {
    constexpr int PAIRS = 500;
    const auto quiet = std::chrono::milliseconds(300);
    FakeTerminal fake(FakeTerminal::KITTY);
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("qbx-stops-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    pid_t game = fork();
    if (game == 0) {  // only what is safe between fork and exec
        setpgid(0, 0);
        if (chdir(folder.c_str()) == 0 && dup2(fake.fd(), 0) == 0 && dup2(fake.fd(), 1) == 1)
            execl(QBX_GAME, "qbx", static_cast<char*>(nullptr));
        _exit(127);
    }
    bool runs = fake.wait_for("Q0000") != std::string::npos;
    fake.wait_until_quiet(quiet);
    fake.type("Q0000\r");
    fake.wait_until_quiet(quiet);
    fake.type("0\r");
    fake.wait_until_quiet(quiet);
    // The continue comes at once, or up to 100 us later: while the stop is
    // on its way, while it puts the terminal back, or once it has stopped
    // the game. Once the continue is sent, the game is not stopped.
    for (int n = 1; n <= PAIRS && runs; ++n) {
        kill(game, SIGTSTP);
        const std::int64_t until = monotonic_ns() + n % 20 * 5'000;
        while (monotonic_ns() < until) {}
        kill(game, SIGCONT);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        for (int wait = 0; wait < 500 && process_state(game) == 'T'; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        runs = process_state(game) != 'T';
        EXPECT_TRUE(runs) << "the game stays stopped after pair " << n;
    }
    if (runs) {
        fake.type("\x03");  // Ctrl+C
    } else {
        kill(game, SIGKILL);
    }
    int status = 0;
    waitpid(game, &status, 0);
    std::filesystem::remove_all(folder);
    if (runs) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 130) << status;
        fake.wait_until_quiet(std::chrono::milliseconds(100));
        EXPECT_EQ(fake.pushed_flags(), 0);
    }
}

}  // namespace
}  // namespace qbx::platform
