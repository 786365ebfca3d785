#include "platform/replay/recording_terminal.h"

#include "platform/file_start.h"
#include "platform/gbk.h"

namespace qbx::platform {
namespace {

// The version file's first line as far as the game reads it.
constexpr std::size_t RECORDED_LINE_LIMIT = 4096;

}  // namespace

RecordingTerminal::RecordingTerminal(Terminal& inner, std::ostream& session)
    : inner_(inner), session_(session) {
    session_ << "# recorded by qbx\nclock " << inner_.clock_seconds() << "\n" << std::flush;
}

void RecordingTerminal::record_keys() {
    std::string keys;
    if (inner_.key_held(VK_CTRL)) keys += " ctrl";
    for (char key = '0'; key <= '9'; ++key)
        if (inner_.key_held(key)) keys += std::string(" ") + key;
    for (char key = 'A'; key <= 'Z'; ++key)
        if (inner_.key_held(key)) keys += std::string(" ") + static_cast<char>(key - 'A' + 'a');
    // A key already let go counts as pressed and released before the poll.
    session_ << (keys.empty() ? "tap space" : "key" + keys) << "\n" << std::flush;
}

void RecordingTerminal::wait_key() {
    inner_.wait_key();
    record_keys();
}

void RecordingTerminal::message_box(std::string_view caption, std::string_view text) {
    inner_.message_box(caption, text);
    session_ << "key enter\n" << std::flush;
}

bool RecordingTerminal::read_line(std::string& line) {
    bool typed = inner_.read_line(line);
    session_ << (typed ? "line " + gbk_to_utf8(line) : std::string("eof")) << "\n" << std::flush;
    return typed;
}

void RecordingTerminal::download(const std::string& url, const std::string& path) {
    inner_.download(url, path);
    std::string start = read_file_start(path, RECORDED_LINE_LIMIT);
    std::string first = start.substr(0, start.find('\n'));
    if (!first.empty()) session_ << "download " << first << "\n" << std::flush;
}

}  // namespace qbx::platform
