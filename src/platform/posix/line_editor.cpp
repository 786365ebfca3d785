#include "platform/posix/line_editor.h"

#include <algorithm>

#include "platform/gbk.h"

namespace qbx::platform {
namespace {

constexpr char ESC = 0x1B;
constexpr char CTRL_C = 0x03;
constexpr char CTRL_D = 0x04;
constexpr char CTRL_U = 0x15;
constexpr char CTRL_W = 0x17;
constexpr char BACKSPACE = 0x08;
constexpr char DELETE = 0x7F;

bool is_continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

std::string csi(int n, char final) { return "\x1b[" + std::to_string(n) + final; }

}  // namespace

LineEditor::LineEditor(bool utf8, Columns columns, Start start, Dropping dropping)
    : utf8_(utf8), columns_(std::move(columns)), dropping_(dropping) {
    echo_again(start);
}

std::size_t LineEditor::character_length(unsigned char lead) const {
    if (lead < 0x80) return 1;
    if (!utf8_) return is_gbk_lead(lead) ? 2 : 0;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// A GBK lead byte followed by no trail byte (a control byte, say) is half a
// glyph: the byte after it counts on its own.
bool LineEditor::continues_character(unsigned char byte) const {
    return utf8_ ? is_continuation(byte) : is_gbk_trail(byte);
}

// U+0080-U+009F: in UTF-8 the C1 controls (U+009B starts a control
// sequence, as ESC [ does).
bool LineEditor::is_control_character(std::string_view character) const {
    return utf8_ && character.size() == 2 && static_cast<unsigned char>(character[0]) == 0xC2 &&
           static_cast<unsigned char>(character[1]) < 0xA0;
}

void LineEditor::next_row() {
    ++cursor_.row;
    cursor_.column = 0;
    if (start_row_ + cursor_.row - scrolled_ >= window_.rows) ++scrolled_;  // the terminal scrolls
}

// Placed as a terminal places it: a character that does not fit on the
// row goes on the next one.
void LineEditor::add(std::string_view character, std::string& echo) {
    if (line_.size() + character.size() > MAX_LINE || is_control_character(character)) return;
    const int width = std::max(1, columns_(character));
    Place back = cursor_;
    if (wrap_pending_ || (cursor_.column + width > window_.columns && cursor_.column > 0)) next_row();
    if (wrap_pending_) back = cursor_;
    wrap_pending_ = false;
    starts_.push_back(line_.size());
    places_.push_back({cursor_, back});
    cursor_.column += width;
    if (cursor_.column >= window_.columns) {
        cursor_.column = window_.columns - 1;
        wrap_pending_ = true;
    }
    line_ += character;
    longest_ = std::max(longest_, line_.size());
    echo += character;
}

// Within one row "\b \b" erases as a console does. A backspace cannot go
// up to a row the line wrapped from, and where it goes from the last column
// differs between terminals, so across rows the cursor is moved by rows and
// to the column, and everything after it erased.
void LineEditor::erase_from(std::size_t keep, std::string& echo) {
    if (keep >= starts_.size()) return;
    const Place to = places_[keep].back;
    if (to.row == cursor_.row && !wrap_pending_) {
        for (int n = cursor_.column - to.column; n > 0; --n) echo += "\b \b";
    } else {
        const int window_row = start_row_ + to.row - scrolled_;
        const int up = cursor_.row - to.row - std::max(0, -window_row);
        if (up > 0) echo += csi(up, 'A');
        if (window_row < 0) {
            // Scrolled out at the top: the window scrolls back down, and
            // what is kept of that row is written again.
            for (int n = -window_row; n > 0; --n) echo += "\x1bM";
            scrolled_ += window_row;
            std::size_t first = keep;
            while (first > 0 && places_[first - 1].start.row == to.row) --first;
            if (first < keep) {
                echo += csi(places_[first].start.column + 1, 'G');
                echo += std::string_view(line_).substr(starts_[first], starts_[keep] - starts_[first]);
            }
        }
        echo += csi(to.column + 1, 'G');
        echo += "\x1b[J";
    }
    cursor_ = to;
    wrap_pending_ = false;
    line_.erase(starts_[keep]);
    starts_.resize(keep);
    places_.resize(keep);
}

// As a console's Ctrl+W: the blanks before the cursor, then the word.
std::size_t LineEditor::word_start() const {
    std::size_t keep = starts_.size();
    while (keep > 0 && line_[starts_[keep - 1]] == ' ') --keep;
    while (keep > 0 && line_[starts_[keep - 1]] != ' ') --keep;
    return keep;
}

std::string LineEditor::echo_again(Start start) {
    window_ = {std::max(1, start.window.rows), std::max(1, start.window.columns)};
    start_row_ = std::clamp(start.row, 0, window_.rows - 1);
    scrolled_ = 0;
    cursor_ = {0, std::clamp(start.column, 0, window_.columns - 1)};
    wrap_pending_ = false;
    std::string typed;
    typed.swap(line_);
    starts_.clear();
    places_.clear();
    std::string echo;
    for (std::size_t at = 0; at < typed.size();) {
        std::size_t length = std::max<std::size_t>(1, character_length(static_cast<unsigned char>(typed[at])));
        add(std::string_view(typed).substr(at, length), echo);
        at += length;
    }
    return echo;
}

std::string LineEditor::take(std::string_view bytes, int quiet_ms) {
    std::string echo;
    if (status_ != Status::typing) return echo;
    const bool stale = quiet_ms >= ESCAPE_WAIT_MS;
    pending_ += bytes;
    const std::string_view in(pending_);
    std::size_t i = 0;
    while (i < in.size() && status_ == Status::typing) {
        if (dropping_ != Dropping::nothing) {
            DroppedRest rest = rest_of_dropped(dropping_, in.substr(i), stale);
            i += rest.length;
            if (!rest.ended) break;
            dropping_ = Dropping::nothing;
            continue;
        }
        const char byte = in[i];
        const auto b = static_cast<unsigned char>(byte);
        if (byte == ESC) {
            EscapeSequence seq = scan_escape(in.substr(i), stale);
            if (seq.kind == EscapeSequence::cut_off && !stale) break;
            dropping_ = seq.dropping;
            i += seq.length;  // Alt+key: the key itself comes next
            continue;
        }
        if (byte == '\r' || byte == '\n') {
            status_ = Status::done;
            echo += "\r\n";
            ++i;
            if (byte == '\r' && i < in.size() && in[i] == '\n') ++i;
            break;
        }
        if (b >= 0x20 && b != DELETE) {
            std::size_t length = character_length(b);
            std::size_t complete = 1;
            while (complete < length && i + complete < in.size() &&
                   continues_character(static_cast<unsigned char>(in[i + complete])))
                ++complete;
            if (complete < length && i + complete == in.size() && !stale) break;  // the rest is on its way
            if (length != 0 && complete == length) add(in.substr(i, length), echo);
            i += length != 0 && complete == length ? length : 1;  // a broken character is dropped
            continue;
        }
        switch (byte) {
            case CTRL_C: status_ = Status::interrupted; break;
            case CTRL_D:
                if (line_.empty()) status_ = Status::end_of_input;
                break;
            case BACKSPACE:
            case DELETE: erase_from(starts_.empty() ? 0 : starts_.size() - 1, echo); break;
            case CTRL_U: erase_from(0, echo); break;
            case CTRL_W: erase_from(word_start(), echo); break;
            case '\t': add(" ", echo); break;  // words are split at either
            default: break;                    // other control bytes do nothing here
        }
        ++i;
    }
    pending_.erase(0, i);
    if (stale && status_ == Status::typing) dropping_ = Dropping::nothing;
    return echo;
}

}  // namespace qbx::platform
