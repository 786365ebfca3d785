#include "platform/posix/screen_output.h"

#include <unistd.h>

#include <cerrno>

namespace qbx::platform {
namespace {

constexpr std::string_view CLEAR = "\x1b[H\x1b[2J";
constexpr std::string_view SYNC_BEGIN = "\x1b[?2026h";
constexpr std::string_view SYNC_END = "\x1b[?2026l";

// Windows colour bits (blue 1, green 2, red 4) to the ANSI colour index
// (red 1, green 2, blue 4).
int ansi_index(int windows_colour) {
    return ((windows_colour & 1) << 2) | (windows_colour & 2) | ((windows_colour & 4) >> 2);
}

}  // namespace

// Plain white on black (7) is the terminal's own default colours, and a
// black background is the default background: on a light theme the game's
// plain text stays dark on light instead of showing black bars.
std::string sgr_for_attribute(int attribute) {
    int fg = attribute & 0x0F;
    int bg = (attribute >> 4) & 0x0F;
    if (fg == 7 && bg == 0) return "\x1b[0m";
    std::string sgr = "\x1b[0;";
    sgr += std::to_string((fg & 8 ? 90 : 30) + ansi_index(fg));
    if (bg != 0) {
        sgr += ';';
        sgr += std::to_string((bg & 8 ? 100 : 40) + ansi_index(bg));
    }
    sgr += 'm';
    return sgr;
}

ScreenOutput::ScreenOutput(TerminalEncoding& encoding)
    : encoding_(encoding), screen_(std::string("\x1b[0m") + std::string(CLEAR)) {}

void ScreenOutput::emit(std::string_view bytes) {
    queued_ += bytes;
    screen_ += bytes;
}

void ScreenOutput::emit_attribute() {
    if (attribute_ == shown_attribute_) return;
    emit(sgr_for_attribute(attribute_));
    shown_attribute_ = attribute_;
}

void ScreenOutput::write(std::string_view gbk) {
    std::string text = encoding_.stream(gbk);
    if (text.empty()) return;
    emit_attribute();
    // The terminal is in raw mode: a line feed alone would not return the
    // cursor to the start of the line.
    std::string::size_type start = 0;
    for (auto nl = text.find('\n'); nl != std::string::npos; nl = text.find('\n', start)) {
        emit(std::string_view(text).substr(start, nl - start));
        emit("\r\n");
        start = nl + 1;
    }
    emit(std::string_view(text).substr(start));
}

void ScreenOutput::set_attribute(int attribute) {
    encoding_.cut();
    attribute_ = attribute & 0xFF;
}

void ScreenOutput::clear_screen() {
    encoding_.cut();
    emit_attribute();  // the clear fills with the current background
    queued_ += CLEAR;
    screen_ = sgr_for_attribute(attribute_) + std::string(CLEAR);
}

void ScreenOutput::set_cursor_visible(bool visible) {
    cursor_visible_ = visible;
    queued_ += visible ? "\x1b[?25h" : "\x1b[?25l";
}

void ScreenOutput::overlay(std::string_view terminal_bytes) {
    queued_ += terminal_bytes;
    shown_attribute_ = -1;
}

void ScreenOutput::echoed(std::string_view terminal_text) {
    screen_ += terminal_text;
    screen_ += "\r\n";
}

void ScreenOutput::repaint() {
    queued_ += screen_;
    queued_ += cursor_visible_ ? "\x1b[?25h" : "\x1b[?25l";
    // screen_ ends with the colour the game last wrote in, not the one set since.
    shown_attribute_ = -1;
}

std::string ScreenOutput::take_frame() {
    if (queued_.empty()) return {};
    std::string frame;
    frame.reserve(SYNC_BEGIN.size() + queued_.size() + SYNC_END.size());
    frame += SYNC_BEGIN;
    frame += queued_;
    frame += SYNC_END;
    queued_.clear();
    return frame;
}

bool write_fully(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace qbx::platform
