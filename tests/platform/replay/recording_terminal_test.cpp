#include "platform/replay/recording_terminal.h"

#include <sstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "hub/main_menu.h"
#include "levels/levels.h"
#include "support/test_support.h"

namespace qbx::test {
namespace {

class RecordingTest : public GameTest {};

TEST_F(RecordingTest, ARecordedGameReplaysToTheSameScreens) {
    // The player: a code and the answer on one line, news, the save key,
    // the settings console with its message box, a key let go too early.
    const std::string played =
        "clock 77\nline Q0000 1\ndownload 5\nkey 0\nkey ctrl e\nkey 4\nkey enter\ntap 1\nkey enter\nkey b\n";
    auto& original = script(played);
    std::ostringstream session;
    platform::RecordingTerminal recorder(original, session, [] { return 0LL; });
    play([&] { sign_in_then_menu(recorder, folder); });

    platform::VirtualTerminal replayed(session.str());
    play([&] { sign_in_then_menu(replayed, folder); });

    EXPECT_GBK_EQ(replayed.transcript(), original.transcript());
    EXPECT_TRUE(replayed.script_done());
}

// A terminal reads on after Ctrl+D: the command console left by end of
// input, opened again and typed into, replays as played.
TEST_F(RecordingTest, TypingAfterEndOfInputReplaysAsPlayed) {
    auto& original = script("line Q0000 1\nkey c\neof\nkey c\nline /exit\nkey c\neof\nkey b\n");
    std::ostringstream session;
    platform::RecordingTerminal recorder(original, session, [] { return 0LL; });
    play([&] { sign_in_then_menu(recorder, folder); });
    ASSERT_TRUE(original.script_done());

    platform::VirtualTerminal replayed(session.str());
    play([&] { sign_in_then_menu(replayed, folder); });

    EXPECT_GBK_EQ(replayed.transcript(), original.transcript()) << session.str();
    EXPECT_TRUE(replayed.script_done());
}

// A recording names its format and the game, and says before each wait's
// line how long the player took there and what the screen was.
TEST_F(RecordingTest, WaitsKeepThePlayersTimeAndTheScreensCheckValue) {
    auto& original = script("line Q0000\nline 0\nkey b\nkey b\n");
    std::ostringstream session;
    long long now = 0;
    platform::RecordingTerminal recorder(original, session, [&now] { return now += 700; });
    play([&] { sign_in_then_menu(recorder, folder); });

    std::istringstream lines(session.str());
    std::string first;
    std::getline(lines, first);
    EXPECT_EQ(first, std::string("qbx-session 2 qbx ") + QBX_VERSION);
    std::vector<std::string> checks;
    for (const auto& e : platform::parse_session(session.str())) {
        if (e.kind != platform::SessionEvent::wait) continue;
        EXPECT_EQ(e.ms, 700);
        checks.push_back(e.check);
    }
    ASSERT_EQ(checks.size(), 4u) << session.str();
    // The code's prompt and the network question are different screens;
    // the main menu shown twice is the same one.
    EXPECT_NE(checks[0], checks[1]);
    EXPECT_NE(checks[1], checks[2]);
    EXPECT_EQ(checks[2], checks[3]);
}

// Held keys between sleeps: Ctrl+Z cutting the story short, W steering
// the pipe run frame by frame.
TEST_F(RecordingTest, HeldKeysBetweenSleepsReplayAsPlayed) {
    const std::string played =
        "idle 300\nhold ctrl z 60\nkey enter\nidle 100\nhold w 150\nidle 200\nhold w 50\nidle 50\nhold w 300\n"
        "key enter\n";
    auto& original = script(played);
    std::ostringstream session;
    platform::RecordingTerminal recorder(original, session, [] { return 0LL; });
    Console recording(recorder);
    play([&] { play_level8({recording, progress, random, folder}); });
    EXPECT_GBK_HAS(original.transcript(), "你一头撞在了墙壁上");

    platform::VirtualTerminal replayed(session.str());
    Console replaying(replayed);
    play([&] { play_level8({replaying, progress, random, folder}); });

    EXPECT_GBK_EQ(replayed.transcript(), original.transcript()) << session.str();
    EXPECT_TRUE(replayed.script_done());
}

}  // namespace
}  // namespace qbx::test
