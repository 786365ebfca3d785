/*
 * Collects GBK text into runs of one attribute each, until take hands them over as a frame. A
 * glyph may be split across two writes: its lead byte waits in lead_ for the trail byte.
 */
#include "platform/windows_console_frame.h"

#include "platform/gbk.h"

namespace qbx::platform {
namespace {

bool is_gbk_trail(unsigned char byte) { return byte >= 0x40 && byte <= 0xFE && byte != 0x7F; }

}  // namespace

void ConsoleFrameBuilder::write(std::string_view gbk) {
    std::string whole;
    for (char c : gbk) {
        auto byte = static_cast<unsigned char>(c);
        if (lead_) {
            bool pairs = is_gbk_trail(byte);
            if (pairs) {
                whole += static_cast<char>(lead_);
                whole += c;
            }
            // A lead byte without a valid trail is dropped and the byte after it is read afresh:
            // 0xB0 then '1' (0x31) leaves just '1'.
            lead_ = 0;
            if (pairs) continue;
        }
        if (is_gbk_lead(byte))
            lead_ = byte;
        else
            whole += c;
    }
    append(whole);
}

void ConsoleFrameBuilder::append(std::string_view whole_glyphs) {
    if (whole_glyphs.empty()) return;
    if (frame_.runs.empty() || frame_.runs.back().attribute != attribute_)
        frame_.runs.push_back({attribute_, {}});
    frame_.runs.back().gbk += whole_glyphs;
}

// Runs collected so far would be wiped by the clear anyway, so they are dropped, as is a waiting
// lead byte.
void ConsoleFrameBuilder::clear_screen() {
    frame_.runs.clear();
    frame_.clear_with = attribute_;
    lead_ = 0;
}

// The attribute and a waiting lead byte outlast the frame, so the next one carries on from them.
ConsoleFrame ConsoleFrameBuilder::take() {
    ConsoleFrame frame = std::move(frame_);
    frame.attribute = attribute_;
    frame_ = ConsoleFrame{};
    return frame;
}

}  // namespace qbx::platform
