#include "platform/replay/session_script.h"

#include <sstream>

#include "platform/gbk.h"
#include "platform/terminal.h"

namespace qbx::platform {

int key_code(const std::string& name) {
    if (name.size() == 1) {
        char ch = name[0];
        if (ch >= '0' && ch <= '9') return ch;
        if (ch >= 'a' && ch <= 'z') return ch - 'a' + 'A';
        return -1;
    }
    if (name == "ctrl") return VK_CTRL;
    if (name == "enter") return 0x0D;
    if (name == "esc") return 0x1B;
    if (name == "space") return 0x20;
    return -1;
}

namespace {

[[noreturn]] void fail(int line_no, const std::string& what) {
    throw SessionSyntaxError("line " + std::to_string(line_no) + ": " + what);
}

int parse_ms(const std::string& word, int line_no) {
    if (word.empty() || word.find_first_not_of("0123456789") != std::string::npos || word.size() > 9)
        fail(line_no, "expected a time in ms, got '" + word + "'");
    return std::stoi(word);
}

std::vector<int> parse_keys(const std::vector<std::string>& words, size_t from, size_t to,
                            int line_no) {
    std::vector<int> keys;
    for (size_t i = from; i < to; ++i) {
        int code = key_code(words[i]);
        if (code < 0) fail(line_no, "unknown key '" + words[i] + "'");
        keys.push_back(code);
    }
    return keys;
}

// Everything after the first word, as typed ("line" and "download" keep
// their text whole, '#' included).
std::string rest_of(const std::string& raw) {
    size_t start = raw.find_first_not_of(" \t");
    size_t space = raw.find(' ', start);
    return space == std::string::npos ? "" : raw.substr(space + 1);
}

}  // namespace

std::deque<SessionEvent> parse_session(const std::string& text) {
    std::deque<SessionEvent> events;
    std::istringstream in(text);
    std::string raw;
    int line_no = 0;
    while (std::getline(in, raw)) {
        ++line_no;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::istringstream first(raw);
        std::string verb;
        first >> verb;
        if (verb.empty() || verb[0] == '#') continue;

        SessionEvent e{};
        e.line_no = line_no;
        if (verb == "line") {
            e.kind = SessionEvent::line;
            e.text = utf8_to_gbk(rest_of(raw));
            events.push_back(e);
            continue;
        }
        if (verb == "download") {
            e.kind = SessionEvent::download;
            e.text = rest_of(raw);
            events.push_back(e);
            continue;
        }

        std::string body = raw.substr(0, raw.find('#'));
        std::istringstream words_in(body);
        std::vector<std::string> words;
        for (std::string w; words_in >> w;) words.push_back(w);

        if (verb == "key" || verb == "tap") {
            e.kind = verb == "key" ? SessionEvent::key : SessionEvent::tap;
            size_t end = words.size();
            if (verb == "key" && end >= 3 && words[end - 2] == "for") {
                e.ms = parse_ms(words[end - 1], line_no);
                end -= 2;
            }
            e.keys = parse_keys(words, 1, end, line_no);
            if (e.keys.empty()) fail(line_no, verb + " needs at least one key");
        } else if (verb == "hold") {
            e.kind = SessionEvent::hold;
            if (words.size() < 3) fail(line_no, "hold needs keys and a time");
            e.ms = parse_ms(words.back(), line_no);
            e.keys = parse_keys(words, 1, words.size() - 1, line_no);
        } else if (verb == "idle") {
            e.kind = SessionEvent::idle;
            if (words.size() != 2) fail(line_no, "idle needs a time");
            e.ms = parse_ms(words[1], line_no);
        } else if (verb == "eof") {
            e.kind = SessionEvent::eof;
        } else if (verb == "clock") {
            e.kind = SessionEvent::clock;
            if (words.size() != 2) fail(line_no, "clock needs seconds");
            try {
                e.seconds = std::stoll(words[1]);
            } catch (const std::exception&) {
                fail(line_no, "clock needs seconds");
            }
        } else {
            fail(line_no, "unknown event '" + verb + "'");
        }
        events.push_back(e);
    }
    return events;
}

}  // namespace qbx::platform
