// libFuzzer target for the key decoder, built and run by the Clang build:
//   cmake --build --preset test-clang && ctest --preset test-clang -L fuzz
// or for longer: build/test-clang/tests/fuzz/key_decoder_fuzz CORPUS_DIR
//
// Input: one byte of split points, then the terminal's bytes. Checks that
// bytes arriving in pieces decode to what they decode to in one piece (the
// reader never knows how the terminal's writes were cut), that what waits
// for more stays within one sequence's bound, and that input left alone
// long enough is always used up.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/key_decoder.h"
#include "platform/posix/key_state.h"

using namespace qbx::platform;

namespace {

std::vector<KeyEvent> decode_in_pieces(std::string_view input, KeyMode mode, unsigned step) {
    std::vector<KeyEvent> events;
    std::string unread;
    Dropping dropping = Dropping::nothing;
    for (std::size_t at = 0; at < input.size(); at += step) {
        unread += input.substr(at, step);
        DecodedKeys d = decode_keys(unread, mode, 0, dropping);
        if (d.consumed > unread.size()) std::abort();
        events.insert(events.end(), d.events.begin(), d.events.end());
        unread.erase(0, d.consumed);
        // What waits is at most the start of one sequence.
        if (unread.size() >= MAX_SEQUENCE) std::abort();
        dropping = d.dropping;
    }
    DecodedKeys last = decode_keys(unread, mode, ESCAPE_WAIT_MS, dropping);
    if (last.consumed != unread.size() || last.dropping != Dropping::nothing) std::abort();
    events.insert(events.end(), last.events.begin(), last.events.end());
    return events;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const unsigned step = 1 + data[0] % 8;
    std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    for (KeyMode mode : {KeyMode::exact, KeyMode::fallback}) {
        std::vector<KeyEvent> whole = decode_in_pieces(input, mode, input.size() + 1);
        if (decode_in_pieces(input, mode, step) != whole) std::abort();
        KeyState keys;
        std::int64_t now = 0;
        for (const KeyEvent& e : whole) keys.apply(e, now += 7);
        for (int vk : {int{'0'}, int{'9'}, int{'A'}, int{'Z'}, 0x11}) keys.held(vk, now);
    }
    return 0;
}
