// libFuzzer target for session files: the parser on any bytes, and what it
// accepts played through the virtual terminal as a game would (keys,
// lines, sleeps, polls, a message box), without any file.
//
// Checks that the parser either reads a session or says why, and that the
// virtual terminal's clock only ever moves forward.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "platform/replay/session_script.h"
#include "platform/replay/virtual_terminal.h"

using namespace qbx::platform;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    try {
        check_session(in);
    } catch (const SessionSyntaxError& error) {
        if (std::string(error.what()).rfind("line ", 0) != 0) std::abort();
        return 0;
    }
    in.clear();
    in.seekg(0);
    VirtualTerminal terminal(in, nullptr, false);
    long long before = terminal.now_ms();
    try {
        for (unsigned step = 0; step < 64; ++step) {
            switch (step % 5) {
                case 0: terminal.wait_key(); break;
                case 1: terminal.sleep_ms(50); break;
                case 2: terminal.key_held('A'), terminal.key_held(VK_CTRL); break;
                case 3: {
                    std::string line;
                    terminal.read_line(line);
                    break;
                }
                case 4: terminal.clock_seconds(); break;
            }
            if (terminal.now_ms() < before) std::abort();
            before = terminal.now_ms();
        }
    } catch (const ScriptEnd&) {
    } catch (const ScriptMismatch&) {}
    return 0;
}
