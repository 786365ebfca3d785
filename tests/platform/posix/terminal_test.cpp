// The POSIX backend on a pty, with a stand-in terminal on the other side.
#include "platform/posix/terminal.h"

#include <gtest/gtest.h>
#include <termios.h>

#include <cstring>
#include <thread>

#include "console/console.h"
#include "hub/sign_in.h"
#include "platform/posix/fake_terminal.h"

namespace qbx::platform {
namespace {

std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

constexpr auto npos = std::string::npos;
// The game's push and pop of its keyboard flags, with focus reports (the
// probe pushes and pops the flags for a moment too, without them).
const std::string KEYS_PUSHED = "\x1b[>11u\x1b[?1004h";
const std::string KEYS_POPPED = "\x1b[<u\x1b[?1004l";

// Kitty reports: press, and the release event type.
std::string press(int code, int mods = 1) { return "\x1b[" + std::to_string(code) + ";" + std::to_string(mods) + "u"; }
std::string release(int code) { return "\x1b[" + std::to_string(code) + ";1:3u"; }

bool same_settings(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

TEST(PosixTerminal, ProbesTheKeyboardAndPutsEverythingBack) {
    struct Case {
        const char* what;
        int granted_flags;
        KeyMode mode;
    } cases[] = {
        {"kitty", FakeTerminal::KITTY, KeyMode::exact},
        {"protocol without event types", 1, KeyMode::fallback},
        {"plain terminal", FakeTerminal::NO_KITTY, KeyMode::fallback},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeTerminal fake(c.granted_flags);
        termios before;
        ASSERT_EQ(tcgetattr(fake.fd(), &before), 0);
        {
            PosixTerminal terminal(fake.fd(), fake.fd());
            EXPECT_EQ(terminal.key_mode(), c.mode);
            EXPECT_EQ(terminal.exact_keys(), c.mode == KeyMode::exact) << "as the game asks";
            termios raw;
            tcgetattr(fake.fd(), &raw);
            EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | ISIG), 0u);
            EXPECT_EQ(raw.c_iflag & IXON, 0u);
        }
        termios after;
        tcgetattr(fake.fd(), &after);
        EXPECT_TRUE(same_settings(before, after));

        ASSERT_NE(fake.wait_for("\x1b[?1049l"), npos);
        std::string out = fake.output();
        std::size_t screen_on = out.find("\x1b[?1049h");
        std::size_t screen_off = out.find("\x1b[?1049l");
        ASSERT_NE(screen_on, npos);
        EXPECT_EQ(out.find("\x1b[?u\x1b[?2026$p\x1b[>0q\x1b[c"), 0u);  // asked before anything else
        std::size_t pushed = out.find(KEYS_PUSHED, screen_on);
        std::size_t popped = out.find(KEYS_POPPED, screen_on);
        if (c.mode == KeyMode::exact) {
            // The flags go on the alternate screen's own stack, so they are
            // pushed after entering it and popped before leaving it.
            EXPECT_NE(pushed, npos);
            EXPECT_LT(popped, screen_off);
        } else {
            EXPECT_EQ(pushed, npos);
            EXPECT_EQ(popped, npos);
        }
        EXPECT_NE(out.find("\x1b[0m\x1b[?25h\x1b[?1049l", screen_on), npos);
    }
}

// The painter suits the terminal only when the terminal names itself.
TEST(TerminalProbe, TellsWhichTerminalAnswersWithItsName) {
    struct Case {
        const char* name;  // "": the terminal does not answer
        TerminalKind kind;
    } cases[] = {
        {"XTerm(379)", TerminalKind::xterm},
        {"tmux 3.3a", TerminalKind::tmux},
        {"kitty(0.26.5)", TerminalKind::kitty},
        {"WezTerm 20230712-072601-f4abf8fd", TerminalKind::unknown},
        {"", TerminalKind::unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeTerminal fake(FakeTerminal::NO_KITTY);
        fake.answer_version(c.name);
        TtyModes modes(fake.fd(), fake.fd());
        InputReader input(fake.fd(), KeyMode::fallback);
        EXPECT_EQ(probe_terminal(fake.fd(), input).kind, c.kind);
    }
}

// The first screen is not held back by the start-up questions: it goes
// out before their answers are waited for (for up to 200 ms, on a terminal
// that answers late or never), and the answers still count.
TEST(PosixTerminal, TheFirstScreenGoesOutBeforeTheAnswersAreWaitedFor) {
    FakeTerminal fake(FakeTerminal::NO_KITTY, 100);
    int replies_when_shown = -1;
    std::jthread watcher([&] {
        fake.wait_for("first screen");
        replies_when_shown = fake.replies();
    });
    PosixTerminal terminal(fake.fd(), fake.fd());
    terminal.write("first screen");
    terminal.sleep_ms(0);
    watcher.join();
    EXPECT_EQ(replies_when_shown, 0);
    EXPECT_TRUE(fake.wait_for_replies(2));
}

// The game's first screen is the sign-in, a line read: its prompt does
// not wait for the answers either, and what is typed as soon as it shows
// belongs to the line (the wait for the answers leaves it be).
TEST(PosixTerminal, TheFirstPromptGoesOutBeforeTheAnswersAndKeepsItsTyping) {
    FakeTerminal fake(FakeTerminal::KITTY, 100);
    int replies_when_shown = -1;
    std::jthread player([&] {
        fake.wait_for("code:");
        replies_when_shown = fake.replies();
        fake.type("Q0000\r");
    });
    PosixTerminal terminal(fake.fd(), fake.fd());
    terminal.write("code:");
    std::string line;
    ASSERT_TRUE(terminal.read_line(line));
    player.join();
    EXPECT_EQ(replies_when_shown, 0);
    EXPECT_EQ(line, "Q0000");
    EXPECT_EQ(terminal.key_mode(), KeyMode::exact);  // the answers still count
}

TEST(PosixTerminal, RefusesWhatIsNoTerminal) {
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    try {
        PosixTerminal terminal(pipe_fds[0], pipe_fds[1]);
        ADD_FAILURE() << "a pipe was taken for a terminal";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("tcgetattr"), npos) << error.what();
    }
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    FakeTerminal fake(FakeTerminal::NO_KITTY);  // and a real one can still be taken over after that
    PosixTerminal terminal(fake.fd(), fake.fd());
}

// In synchronized-output brackets where the terminal says it has them.
TEST(PosixTerminal, OutputGoesOutInOneFrameWhenTheGameBlocks) {
    struct Case {
        const char* terminal;
        FakeTerminal::Synchronized answer;
        bool bracketed;
    } cases[] = {
        {"with synchronized output", FakeTerminal::WITH_SYNCHRONIZED_OUTPUT, true},
        {"without", FakeTerminal::WITHOUT_SYNCHRONIZED_OUTPUT, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.terminal);
        FakeTerminal fake(FakeTerminal::NO_KITTY, 0, 24, 80, c.answer);
        PosixTerminal terminal(fake.fd(), fake.fd());
        std::size_t started = fake.wait_for("\x1b[2J");
        terminal.write("A");
        terminal.key_held('A');  // a key query is no block
        terminal.set_attribute(12);
        terminal.write("好\n");
        terminal.sleep_ms(0);
        const std::string glyph = "A\x1b[91m" + utf8(u8"好");
        ASSERT_NE(fake.wait_for(c.bracketed ? "\x1b[?2026l" : glyph, started), npos);
        std::string frame = fake.output().substr(started);
        EXPECT_NE(frame.find(glyph), npos) << frame;
        EXPECT_EQ(frame.find("\x1b[?2026h") != npos, c.bracketed) << frame;
        if (c.bracketed) {
            EXPECT_EQ(frame.find("\x1b[?2026l"), frame.size() - 8) << frame;
        }
    }
}

TEST(PosixTerminal, ExactKeysAreHeldFromPressToRelease) {
    FakeTerminal fake(FakeTerminal::KITTY);
    PosixTerminal terminal(fake.fd(), fake.fd());
    // Key reports come once the game has pushed its flags, after the answers.
    ASSERT_EQ(terminal.key_mode(), KeyMode::exact);
    fake.type_and_settle(press('a'));
    EXPECT_TRUE(terminal.key_held('A'));
    fake.type_and_settle(release('a') + press(57442) + press('z', 5));
    EXPECT_FALSE(terminal.key_held('A'));
    EXPECT_TRUE(terminal.key_held('Z'));
    EXPECT_TRUE(terminal.key_held(VK_CTRL));
    fake.type_and_settle(press(57399));  // keypad 0
    EXPECT_FALSE(terminal.key_held('0'));
    fake.type_and_settle("\x1b[O");  // focus lost
    EXPECT_FALSE(terminal.key_held('Z'));
}

TEST(PosixTerminal, CtrlCEndsTheGame) {
    for (bool kitty : {true, false}) {
        SCOPED_TRACE(kitty ? "kitty" : "plain terminal");
        FakeTerminal fake(kitty ? FakeTerminal::KITTY : FakeTerminal::NO_KITTY);
        PosixTerminal terminal(fake.fd(), fake.fd());
        fake.type_and_settle(kitty ? press('c', 5) : "\x03");
        try {
            terminal.key_held('C');
            ADD_FAILURE() << "no GameExit";
        } catch (const GameExit& end) {
            EXPECT_EQ(end.status, 130);
        }
    }
}

// A key pressed to skip a narration must not also end the pause after it;
// a modifier or a release does not end it either.
TEST(PosixTerminal, WaitKeyEndsOnlyOnAPressAfterItBegan) {
    struct Case {
        bool kitty;
        std::string before, during;
    } cases[] = {
        {true, press('a'), release('a') + press(57441, 2) + press('b')},
        {false, "a", "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kitty ? "kitty" : "plain terminal");
        FakeTerminal fake(c.kitty ? FakeTerminal::KITTY : FakeTerminal::NO_KITTY);
        PosixTerminal terminal(fake.fd(), fake.fd());
        fake.type_and_settle(c.before);
        std::jthread player([&] {
            fake.wait_for("prompt");
            fake.type(c.during);
        });
        terminal.write("prompt");
        terminal.wait_key();
        EXPECT_TRUE(terminal.key_held('B'));
        player.join();
    }
}

TEST(PosixTerminal, TypedLinesArriveAsGbkWithKeyReportsOff) {
    FakeTerminal fake(FakeTerminal::KITTY);
    PosixTerminal terminal(fake.fd(), fake.fd());
    ASSERT_EQ(terminal.key_mode(), KeyMode::exact);
    fake.type_and_settle(press('t'));  // held when the line began: its release goes unreported
    ASSERT_TRUE(terminal.key_held('T'));
    std::jthread player([&] {
        std::size_t at = fake.wait_for("\x1b[?1049h");
        at = fake.wait_for(KEYS_POPPED, at);
        fake.type(utf8(u8"你好 Q0\r"));
        at = fake.wait_for(KEYS_PUSHED, at);
        fake.wait_for(KEYS_POPPED, at);
        fake.type("\x04");  // Ctrl+D on an empty line
    });
    std::string line;
    ASSERT_TRUE(terminal.read_line(line));
    EXPECT_EQ(line, "你好 Q0");
    EXPECT_FALSE(terminal.read_line(line));
    player.join();
    termios raw;
    tcgetattr(fake.fd(), &raw);
    EXPECT_EQ(raw.c_lflag & (ECHO | ICANON), 0u);  // raw again afterwards
    EXPECT_FALSE(terminal.key_held('T'));
}

// The game's console on this terminal, and a progress record.
struct OnTerminal {
    explicit OnTerminal(Terminal& terminal) : console(terminal) {}
    Console console;
    Progress progress;
    Random random;
    platform::SaveFolder folder;  // nothing is saved: the network is not asked for
};

// Over a slow link the answers to the keyboard probe come after it gave
// up, while the sign-in waits for the code.
TEST(PosixTerminal, LateAnswersToTheProbeNeverReachTheSignIn) {
    FakeTerminal fake(FakeTerminal::KITTY, 400);
    PosixTerminal terminal(fake.fd(), fake.fd());
    EXPECT_EQ(terminal.key_mode(), KeyMode::fallback);
    OnTerminal on(terminal);
    std::jthread player([&] {
        fake.wait_for_replies(2);
        fake.type("Q0000 0\r");
    });
    on.progress.saved.coins = 50;
    bool signed_in = sign_in({on.console, on.progress, on.random, on.folder});
    player.join();
    EXPECT_TRUE(signed_in);
    EXPECT_EQ(on.progress.saved.coins, 0);
    EXPECT_EQ(fake.output().find("62;22c"), npos);  // not echoed either
}

// Ctrl+D ends the read it is typed at; the next prompt reads again.
TEST(PosixTerminal, EndOfInputEndsOnlyTheReadItIsTypedAt) {
    FakeTerminal fake(FakeTerminal::NO_KITTY);
    PosixTerminal terminal(fake.fd(), fake.fd());
    OnTerminal on(terminal);
    std::jthread player([&] {
        std::size_t at = fake.wait_for("first prompt");
        fake.type("\x04");
        fake.wait_for("second prompt", at);
        fake.type("again\r");
    });
    std::string word;
    terminal.write("first prompt");
    EXPECT_FALSE(on.console.input.read_word(word));
    on.console.input.drop_line();
    terminal.write("second prompt");
    EXPECT_TRUE(on.console.input.read_word(word));
    player.join();
    EXPECT_EQ(word, "again");
}

TEST(PosixTerminal, MessageBoxClosesOnEnter) {
    FakeTerminal fake(FakeTerminal::KITTY);
    PosixTerminal terminal(fake.fd(), fake.fd());
    std::jthread player([&] {
        fake.wait_for(utf8(u8"[ 确定 ]"));
        fake.type(press('x') + release('x') + press(13));
    });
    terminal.message_box("敬请期待", "该功能暂未实现,敬请期待!");
    player.join();
    EXPECT_TRUE(terminal.key_held(VK_RETURN));  // it was Enter that closed it, not x
}

}  // namespace
}  // namespace qbx::platform
