// libFuzzer target for the save-code decoder: the sign-in with any bytes
// typed (lines cut at line ends), and the decoder on any bytes as a code.
//
// Checks that whatever is typed, the record holds only values a save code
// can carry, and that a code refused with error 0x01 leaves it untouched.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/input.h"
#include "platform/replay/virtual_terminal.h"
#include "progress/progress.h"
#include "progress/save_code.h"
#include "progress/sign_in.h"

using namespace qbx;

namespace {

// Types the fuzz input, line by line; the network is never used.
class TypingTerminal : public platform::VirtualTerminal {
public:
    explicit TypingTerminal(std::string_view typed) : VirtualTerminal(""), typed_(typed) {}
    bool read_line(std::string& line) override {
        if (typed_.empty()) return false;
        std::size_t end = std::min(typed_.find('\n'), typed_.size());
        line = std::string(typed_.substr(0, end));
        typed_.remove_prefix(std::min(end + 1, typed_.size()));
        return true;
    }
    void download(const std::string&, const std::string&) override {}

private:
    std::string_view typed_;
};

bool carried(const SavedProgress& p) {
    auto flag = [](int f) { return f == 0 || f == 1; };
    return p.coin >= 0 && p.coin <= 250 && p.coin % 10 == 0 && p.cs1 >= 0 && p.cs1 <= 7 && p.cs2 >= 0 &&
           p.cs2 <= 7 && flag(p.ac[0]) && flag(p.ac[1]) && flag(p.ac[2]) && flag(p.shop[0]) && flag(p.shop[1]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);

    platform::VirtualTerminal screen("");
    set_terminal(&screen);
    SavedProgress saved;
    int result = decode(screen, std::string(bytes), saved);
    if (result != 0 && result != 1) std::abort();
    if (result == 0 && !carried(saved)) std::abort();

    TypingTerminal typing(bytes);
    set_terminal(&typing);
    reset_input();
    reset_progress();
    coin = 7;  // no code decodes to 7 coins
    bool signed_in = sign_in(typing);
    SavedProgress now;
    now.coin = coin, now.cs1 = cs[1], now.cs2 = cs[2];
    std::copy(ac, ac + 3, now.ac);
    std::copy(shop, shop + 2, now.shop);
    if (signed_in ? !carried(now) : coin != 7) std::abort();
    set_terminal(nullptr);
    return 0;
}
