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
#include "hub/sign_in.h"
#include "platform/replay/virtual_terminal.h"
#include "progress/save_code.h"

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
    auto count = [](int n) { return n >= 0 && n <= 7; };
    return p.coins >= 0 && p.coins <= 250 && p.coins % 10 == 0 && count(p.chapter_one_cleared) &&
           count(p.chapter_two_cleared);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);

    DecodedCode decoded = decode_save_code(std::string(bytes));
    if (!decoded.bad_level_count && !carried(decoded.saved)) std::abort();

    TypingTerminal typing(bytes);
    Console console(typing);
    Progress progress;
    progress.saved.coins = 7;  // no code decodes to 7 coins
    Random random;
    const platform::SaveFolder folder;  // nothing is downloaded into it: download does nothing
    bool signed_in = sign_in({console, progress, random, folder});
    if (signed_in ? !carried(progress.saved) : progress.saved.coins != 7) std::abort();
    return 0;
}
