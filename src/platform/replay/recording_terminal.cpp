#include "platform/replay/recording_terminal.h"

#include <fstream>

#include "platform/gbk.h"

namespace qbx::platform {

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
    std::ifstream file(path, std::ios::binary);
    std::string first;
    std::getline(file, first);
    if (!first.empty()) session_ << "download " << first << "\n" << std::flush;
}

}  // namespace qbx::platform
