/*
 * Turns session text into events, one line at a time. SessionReader pulls a line with next_line,
 * hands it to parse_line and keeps the single event that results; blank and comment lines are
 * passed over. Reading is lazy, so empty, front and pop_front can each throw for a bad line
 * further on. check_session and parse_session are loops over the same reader and so accept exactly
 * the same sessions. Words from the session are put through printable before they enter an error
 * message, so control bytes do not reach the player's screen.
 */
#include "platform/replay/session_script.h"

#include <sstream>

#include "platform/gbk.h"
#include "platform/terminal.h"

namespace qbx::platform {

// Letters map to their upper-case character code, "a" to 65, but only lower-case names are known:
// "A" gives -1.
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

bool all_digits(const std::string& word) {
    return !word.empty() && word.find_first_not_of("0123456789") == std::string::npos;
}

int parse_ms(const std::string& word, int line_no) {
    // The digit and length checks come before stoi, which then cannot throw: 999999999 still fits
    // an int.
    if (!all_digits(word) || word.size() > 9) fail(line_no, "expected a time in ms, got '" + printable(word) + "'");
    return std::stoi(word);
}

long long parse_seconds(const std::string& word, int line_no) {
    // The length is tested before stoll runs, so a long row of digits is refused here instead of
    // overflowing.
    if (!all_digits(word) || word.size() > 12 || std::stoll(word) > MAX_CLOCK_SECONDS)
        fail(line_no, "clock needs whole seconds from 0 to " + std::to_string(MAX_CLOCK_SECONDS) + ", got '" +
                          printable(word) + "'");
    return std::stoll(word);
}

std::vector<int> parse_keys(const std::vector<std::string>& words, size_t from, size_t to, int line_no) {
    std::vector<int> keys;
    for (size_t i = from; i < to; ++i) {
        int code = key_code(words[i]);
        if (code < 0) fail(line_no, "unknown key '" + printable(words[i]) + "'");
        keys.push_back(code);
    }
    return keys;
}

// Everything after the first word and the space or tab after it, as typed
// ("line" and "download" keep their text whole, '#' included).
std::string rest_of(const std::string& raw) {
    // Only one separator is dropped, so "line  hi" with two spaces gives " hi"; a bare "line"
    // gives an empty text.
    size_t start = raw.find_first_not_of(" \t");
    size_t space = raw.find_first_of(" \t", start);
    return space == std::string::npos ? "" : raw.substr(space + 1);
}

// One line without its end; false at the end of the input.
bool next_line(std::istream& in, std::string& line, int line_no) {
    line.clear();
    for (int c = in.get(); c != std::istream::traits_type::eof(); c = in.get()) {
        if (c == '\n') return true;
        // Tested before the byte is added: a line of exactly the limit passes, and an endless one
        // cannot fill the memory.
        if (line.size() == MAX_SESSION_LINE)
            fail(line_no, "longer than " + std::to_string(MAX_SESSION_LINE) + " bytes");
        line += static_cast<char>(c);
    }
    if (in.bad()) fail(line_no, "cannot be read");
    // A last line without a newline still counts; nothing after the final newline means the end.
    return !line.empty();
}

// Bytes of one well-formed UTF-8 character at the start of `text` that is
// no control character, or 0.
size_t printable_length(std::string_view text) {
    // The caller must not pass an empty text, as the first byte is read unchecked.
    auto b = static_cast<unsigned char>(text[0]);
    if (b < 0x80) return b >= 0x20 && b != 0x7F ? 1 : 0;
    // The lead byte gives the length; continuation bytes, C0, C1 and those above F4 cannot start a
    // character and give 0.
    size_t length = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
    if (length == 0 || text.size() < length) return 0;
    for (size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 0;
    if (b == 0xC2 && static_cast<unsigned char>(text[1]) < 0xA0) return 0;  // C1 controls
    return length;
}

}  // namespace

std::string printable(std::string_view text) {
    static const char HEX[] = "0123456789abcdef";
    std::string escaped;
    while (!text.empty()) {
        // A bad byte is escaped alone and reading resumes at the next, so a broken character does
        // not swallow the text after it. Byte 0x1B comes out as \x1b.
        size_t length = printable_length(text);
        if (length > 0) {
            escaped.append(text.substr(0, length));
        } else {
            auto b = static_cast<unsigned char>(text[0]);
            escaped += "\\x";
            escaped += HEX[b >> 4];
            escaped += HEX[b & 15];
            length = 1;
        }
        text.remove_prefix(length);
    }
    return escaped;
}

namespace {

bool is_check_value(const std::string& word) {
    return word.size() == 8 && word.find_first_not_of("0123456789abcdef") == std::string::npos;
}

int parse_format(const std::vector<std::string>& words, int line_no) {
    const std::string number = words.size() > 1 ? words[1] : "";
    // Four digits at most keeps stoi in range; a well-formed but unknown number gets the clearer
    // message below.
    if (!all_digits(number) || number.size() > 4)
        fail(line_no, "the format line needs a format number, got '" + printable(number) + "'");
    const int format = std::stoi(number);
    if (format < 1 || format > SESSION_FORMAT)
        fail(line_no, "this session is of format " + number + ", which this qbx (" + QBX_VERSION +
                          ") cannot read: it reads formats up to " + std::to_string(SESSION_FORMAT) +
                          " (a newer qbx wrote it?)");
    return format;
}

// The event on one line; false for a blank or comment line. `first_event`: no
// event line came before it.
bool parse_line(std::string raw, int line_no, bool first_event, SessionEvent& e) {
    // Removed before the verbs are told apart, as line and download keep the rest of the line and
    // would keep the carriage return too.
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    std::istringstream first(raw);
    std::string verb;
    first >> verb;
    if (verb.empty() || verb[0] == '#') return false;

    // The reader passes the same event object each time; without the reset, keys or ms of the
    // event before would remain.
    e = SessionEvent{};
    e.line_no = line_no;
    if (verb == "line") {
        e.kind = SessionEvent::line;
        e.text = utf8_to_gbk(rest_of(raw));
        return true;
    }
    if (verb == "download") {
        e.kind = SessionEvent::download;
        e.text = rest_of(raw);
        return true;
    }

    std::string body = raw.substr(0, raw.find('#'));
    std::istringstream words_in(body);
    std::vector<std::string> words;
    for (std::string w; words_in >> w;) words.push_back(w);

    if (verb == "key" || verb == "tap") {
        e.kind = verb == "key" ? SessionEvent::key : SessionEvent::tap;
        size_t end = words.size();
        // In "key a for 500" end is 4: ms becomes 500, end drops to 2 and only "a" is read as a
        // key. At least three words are needed so that end - 2 never points at the verb.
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
        e.seconds = parse_seconds(words[1], line_no);
    } else if (verb == "wait") {
        e.kind = SessionEvent::wait;
        if (words.size() != 3 || !is_check_value(words[2])) fail(line_no, "wait needs a time in ms and a check value");
        e.ms = parse_ms(words[1], line_no);
        e.check = words[2];
    } else if (verb == SESSION_FORMAT_WORD) {
        if (!first_event) fail(line_no, "the format line comes before every other line of a session");
        e.kind = SessionEvent::format;
        e.format_number = parse_format(words, line_no);
        // The words after the number are joined again: "qbx-session 2 qbx 1.1.1" leaves "qbx
        // 1.1.1".
        for (size_t i = 2; i < words.size(); ++i) e.text += (i > 2 ? " " : "") + printable(words[i]);
    } else if (first_event) {
        fail(line_no, "not a qbx session: unknown event '" + printable(verb) + "'");
    } else {
        fail(line_no, "unknown event '" + printable(verb) + "'");
    }
    return true;
}

// Editors on Windows start a UTF-8 file with a byte order mark.
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

}  // namespace

SessionReader::SessionReader(std::istream& in) : in_(&in) {}

// owned_ is declared before in_ and so is set first. The stream lives on the heap, which keeps in_
// valid when the reader is moved.
SessionReader::SessionReader(std::string text)
    : owned_(std::make_unique<std::istringstream>(std::move(text))), in_(owned_.get()) {}

bool SessionReader::empty() { return !read_ahead(); }

// The reference is to next_, which the first read after pop_front overwrites; copy the event to
// keep it longer.
const SessionEvent& SessionReader::front() {
    if (!read_ahead()) throw std::logic_error("no event left in the session");
    return next_;
}

void SessionReader::pop_front() {
    // Makes sure there is an event to drop when empty or front was not called first; at the end of
    // the session this does nothing.
    read_ahead();
    has_next_ = false;
}

bool SessionReader::read_ahead() {
    std::string raw;
    // With an event already held the loop does not run, so repeated calls of empty and front read
    // nothing more.
    while (!has_next_ && !at_end_) {
        const int line_no = line_no_++;
        if (!next_line(*in_, raw, line_no)) {
            at_end_ = true;
            break;
        }
        if (line_no == 1 && raw.starts_with(BYTE_ORDER_MARK)) raw.erase(0, BYTE_ORDER_MARK.size());
        // Comments and blank lines leave seen_event_ false, so they may stand before the format
        // line.
        has_next_ = parse_line(std::move(raw), line_no, !seen_event_, next_);
        seen_event_ = seen_event_ || has_next_;
    }
    return has_next_;
}

void check_session(std::istream& in) {
    SessionReader reader(in);
    while (!reader.empty()) reader.pop_front();
}

std::deque<SessionEvent> parse_session(const std::string& text) {
    std::istringstream in(text);
    return parse_session(in);
}

std::deque<SessionEvent> parse_session(std::istream& in) {
    std::deque<SessionEvent> events;
    for (SessionReader reader(in); !reader.empty(); reader.pop_front()) events.push_back(reader.front());
    return events;
}

}  // namespace qbx::platform
