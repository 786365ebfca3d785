#include "platform/posix/line_editor.h"

#include "platform/gbk.h"
#include "platform/key_decoder.h"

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

}  // namespace

std::size_t LineEditor::character_length(unsigned char lead) const {
    if (lead < 0x80) return 1;
    if (!utf8_) return is_gbk_lead(lead) ? 2 : 0;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

void LineEditor::add(std::string_view character, std::string& echo) {
    if (line_.size() + character.size() > MAX_LINE) return;
    starts_.push_back(line_.size());
    line_ += character;
    echo += character;
}

void LineEditor::erase_last(std::string& echo) {
    if (starts_.empty()) return;
    std::size_t start = starts_.back();
    starts_.pop_back();
    for (int n = columns_(std::string_view(line_).substr(start)); n > 0; --n) echo += "\b \b";
    line_.erase(start);
}

// As a console's Ctrl+W: the blanks before the cursor, then the word.
void LineEditor::erase_word(std::string& echo) {
    while (!starts_.empty() && line_[starts_.back()] == ' ') erase_last(echo);
    while (!starts_.empty() && line_[starts_.back()] != ' ') erase_last(echo);
}

std::string LineEditor::take(std::string_view bytes, int quiet_ms) {
    std::string echo;
    if (status_ != Status::typing) return echo;
    pending_ += bytes;
    std::size_t i = 0;
    while (i < pending_.size() && status_ == Status::typing) {
        const char byte = pending_[i];
        const auto b = static_cast<unsigned char>(byte);
        if (byte == ESC) {
            EscapeSequence seq = scan_escape(std::string_view(pending_).substr(i));
            if (seq.kind == EscapeSequence::cut_off && quiet_ms < ESCAPE_WAIT_MS) break;
            i += seq.length;  // Alt+key: the key itself comes next
            continue;
        }
        if (byte == '\r' || byte == '\n') {
            status_ = Status::done;
            echo += "\r\n";
            ++i;
            if (byte == '\r' && i < pending_.size() && pending_[i] == '\n') ++i;
            break;
        }
        if (b >= 0x20 && b != DELETE) {
            std::size_t length = character_length(b);
            std::size_t complete = 1;
            while (complete < length && i + complete < pending_.size() &&
                   (!utf8_ || is_continuation(static_cast<unsigned char>(pending_[i + complete]))))
                ++complete;
            if (complete < length && i + complete == pending_.size()) break;  // the rest is on its way
            if (length != 0 && complete == length) add(std::string_view(pending_).substr(i, length), echo);
            i += length != 0 && complete == length ? length : 1;  // a broken character is dropped
            continue;
        }
        switch (byte) {
            case CTRL_C: status_ = Status::interrupted; break;
            case CTRL_D:
                if (line_.empty()) status_ = Status::end_of_input;
                break;
            case BACKSPACE:
            case DELETE: erase_last(echo); break;
            case CTRL_U:
                while (!starts_.empty()) erase_last(echo);
                break;
            case CTRL_W: erase_word(echo); break;
            case '\t': add(" ", echo); break;  // words are split at either
            default: break;                     // other control bytes do nothing here
        }
        ++i;
    }
    pending_.erase(0, i);
    return echo;
}

}  // namespace qbx::platform
