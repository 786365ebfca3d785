/*
 * Turns the narrow literals of a C++ source into GBK octal escapes in one forward pass.
 * Converter::run calls step until the source is used up; step looks at the next character and
 * hands it to the method for that kind of token, which appends to the output and moves the shared
 * position on. Literals with only blanks and comments between them form a run, and end_run settles
 * each run once it is known whether a prefixed literal belongs to it. Characters GBK lacks are
 * collected as errors with their line while the pass goes on, so one call can report several.
 */
#include "literal_converter.h"

#include <iconv.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <stdexcept>

namespace gbk_literals {
namespace {

// iconv's GBK, the table GCC's -fexec-charset=GBK uses too.
class GbkEncoder {
public:
    // When this throws, the destructor does not run, so iconv_close never sees the invalid
    // descriptor.
    GbkEncoder() : cd_(iconv_open("GBK", "UTF-8")) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv cannot convert UTF-8 to GBK");
    }
    ~GbkEncoder() { iconv_close(cd_); }
    // The descriptor has one owner; a copy would close it a second time.
    GbkEncoder(const GbkEncoder&) = delete;
    GbkEncoder& operator=(const GbkEncoder&) = delete;

    // The GBK bytes of one UTF-8 character; nothing when GBK lacks it.
    std::optional<std::string> encode(std::string_view utf8_char) {
        // A call without input puts the descriptor back in its initial state, so the character
        // before, converted or not, cannot affect this one.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        // iconv takes a non-const pointer but does not write through it to the input.
        char* in = const_cast<char*>(utf8_char.data());
        std::size_t in_left = utf8_char.size();
        char out[8];
        char* end = out;
        std::size_t out_left = sizeof out;
        // iconv returns the number of characters it converted irreversibly, or -1 on failure.
        // Demanding 0 therefore also turns down a look-alike put in place of a character that GBK
        // lacks.
        if (iconv(cd_, &in, &in_left, &end, &out_left) != 0 || in_left != 0) return std::nullopt;
        return std::string(out, end);
    }

private:
    iconv_t cd_;
};

// The length of the well-formed UTF-8 character at the start of `s`, 0 if
// there is none; its code point goes to `code`.
std::size_t utf8_char(std::string_view s, char32_t& code) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    // `s` must hold at least one byte. An ASCII lead gives 0 as well, so callers come here only
    // for bytes from 0x80 up.
    const unsigned char lead = byte(0);
    std::size_t length;
    char32_t min;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2, min = 0x80, code = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, min = 0x800, code = lead & 0x0F;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, min = 0x10000, code = lead & 0x07;
    else
        return 0;
    if (s.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits. E4 B8 AD starts with 4, becomes 0x138 and ends as
        // 0x4E2D.
        code = code << 6 | (byte(i) & 0x3F);
    }
    // Refuses overlong forms (E0 80 80 would give 0, below the minimum 0x800), surrogates, and
    // values past the last code point. `code` has been overwritten by then, so it means nothing
    // when the result is 0.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

// The reverse of utf8_char. It does not check for surrogates or values above 0x10FFFF;
// universal_character rules them out first.
std::string utf8_of(char32_t code) {
    std::string s;
    if (code < 0x80) {
        s += static_cast<char>(code);
    } else if (code < 0x800) {
        s += static_cast<char>(0xC0 | code >> 6);
        s += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        s += static_cast<char>(0xE0 | code >> 12);
        s += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | code >> 18);
        s += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        s += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (code & 0x3F));
    }
    return s;
}

// Three digits always, so that a digit after the escape stays a digit.
std::string octal_escapes(std::string_view bytes) {
    std::string s;
    // Reading the bytes as unsigned keeps them within 0 to 0377, so a backslash, three digits and
    // the terminator fill `escape` exactly. The bytes D6 D0 give \326\320.
    for (unsigned char b : bytes) {
        char escape[5];
        std::snprintf(escape, sizeof escape, "\\%03o", static_cast<unsigned>(b));
        s += escape;
    }
    return s;
}

std::string code_point_name(char32_t code) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code));
    return name;
}

// Bytes from 0x80 up count, so a UTF-8 identifier stays one token. Digits count too, so callers
// must test the first character themselves. The NUL that at() gives past the end does not count,
// which ends the scanning loops.
bool is_identifier_char(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u >= 0x80;
}
bool is_digit(char c) { return c >= '0' && c <= '9'; }

class Converter {
public:
    explicit Converter(std::string_view source) : src_(source) {}

    Conversion run() {
        while (pos_ < src_.size()) step();
        // A run that reaches the end of the source is still open here and may have to be undone.
        end_run();
        return std::move(out_);
    }

private:
    std::string_view src_;
    std::size_t pos_ = 0;
    Conversion out_;
    GbkEncoder gbk_;
    bool line_start_ = true;  // only blanks so far on this line

    // Adjacent literals are one literal: when one of them has an encoding
    // prefix, the whole is of that encoding and none of it becomes GBK.
    struct Piece {
        // Where the piece lies in out_.text, as offsets, because the text may move in memory as it
        // grows; `verbatim` is the same token as it stands in the source.
        std::size_t out_begin, out_end;
        std::string_view verbatim;
    };
    std::vector<Piece> run_pieces_;
    bool run_open_ = false, run_prefixed_ = false;
    // The number of errors before the open run began; meaningful only while run_open_ is set.
    std::size_t run_errors_begin_ = 0;

    // Gives NUL past the end, so looking a few characters ahead needs no bounds check.
    char at(std::size_t i) const { return i < src_.size() ? src_[i] : '\0'; }
    bool starts_with(std::string_view s) const { return src_.substr(pos_).starts_with(s); }

    // `end` must lie between pos_ and the end of the source: a smaller one would make the length
    // wrap around.
    void copy_to(std::size_t end) {
        out_.text.append(src_.substr(pos_, end - pos_));
        pos_ = end;
    }

    // Counts from the top on each call, which is affordable because only fail() asks.
    int line_at(std::size_t i) const {
        int line = 1;
        for (std::size_t k = 0; k < i && k < src_.size(); ++k) line += src_[k] == '\n';
        return line;
    }
    void fail(std::size_t i, std::string what) { out_.errors.push_back({line_at(i), std::move(what)}); }

    void step() {
        const char c = src_[pos_];
        if (c == '\n') {
            line_start_ = true;
            copy_to(pos_ + 1);
            return;
        }
        // Blanks, newlines and comments return before end_run can be reached, so literals
        // separated only by them stay in one run. They also leave line_start_ set, so a # after a
        // block comment can still start a directive.
        if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            copy_to(pos_ + 1);
            return;
        }
        if (starts_with("//")) return copy_line_comment();
        if (starts_with("/*")) {
            const std::size_t close = src_.find("*/", pos_ + 2);
            return copy_to(close == std::string_view::npos ? src_.size() : close + 2);
        }
        const bool directive = line_start_ && c == '#';
        line_start_ = false;
        if (directive) return directive_start();
        if (c == '"' || c == '\'') return plain_literal(pos_, pos_);
        if (is_identifier_char(c) && !is_digit(c)) return identifier();
        // Numbers need their own scan because the quote in 1'000 would otherwise open a character
        // literal.
        if (is_digit(c) || (c == '.' && is_digit(at(pos_ + 1)))) return number();
        end_run();
        copy_to(pos_ + 1);
    }

    void copy_line_comment() {
        std::size_t end = pos_;
        do {  // a backslash at the end of the line continues the comment
            // The two slashes come before the newline found, so looking back two characters stays
            // inside the source.
            end = src_.find('\n', end + 1);
            if (end == std::string_view::npos) return copy_to(src_.size());
        } while (src_[end - 1] == '\\' || (src_[end - 1] == '\r' && src_[end - 2] == '\\'));
        // Stops before the newline, so that step sees it and sets line_start_.
        copy_to(end);
    }

    // An include's header name is a path, not a literal.
    void directive_start() {
        end_run();
        std::size_t i = pos_ + 1;
        while (at(i) == ' ' || at(i) == '\t') ++i;
        std::size_t name_end = i;
        while (is_identifier_char(at(name_end))) ++name_end;
        const std::string_view name = src_.substr(i, name_end - i);
        if (name == "include" || name == "include_next" || name == "import") {
            const std::size_t eol = src_.find('\n', pos_);
            return copy_to(eol == std::string_view::npos ? src_.size() : eol);
        }
        // For other directives only the # is consumed; the literals in a #define then pass through
        // step and are converted.
        copy_to(pos_ + 1);
    }

    void identifier() {
        const std::size_t begin = pos_;
        std::size_t end = pos_;
        while (is_identifier_char(at(end))) ++end;
        // The whole identifier is compared, so in FOOL"x" the L is no prefix: the name is copied
        // and a plain literal follows.
        const std::string_view name = src_.substr(begin, end - begin);
        const char next = at(end);
        if (next == '"' && name == "R") return raw_literal(begin, end, true);
        if (next == '"' && (name == "LR" || name == "uR" || name == "UR" || name == "u8R"))
            return raw_literal(begin, end, false);
        if ((next == '"' || next == '\'') && (name == "L" || name == "u" || name == "U" || name == "u8"))
            return prefixed_literal(end);
        end_run();
        copy_to(end);
    }

    void number() {
        end_run();
        std::size_t i = pos_;
        while (i < src_.size()) {
            const char c = src_[i];
            // A sign after an exponent letter belongs to the number: 1e+5 is one token.
            if ((c == 'e' || c == 'E' || c == 'p' || c == 'P') && (at(i + 1) == '+' || at(i + 1) == '-'))
                i += 2;
            else if (is_identifier_char(c) || c == '.')
                ++i;
            else if (c == '\'' && is_identifier_char(at(i + 1)))
                i += 2;  // a digit separator
            else
                break;
        }
        copy_to(i);
    }

    // The end of the quoted literal opening at `open`; a literal cut off by
    // the end of its line ends there.
    std::size_t quoted_end(std::size_t open) const {
        const char quote = src_[open];
        std::size_t i = open + 1;
        while (i < src_.size() && src_[i] != '\n') {
            if (src_[i] == '\\') {
                // A backslash takes the next character with it, so \" does not close the literal
                // and a continued line does not cut it off. In "a\"b" the scan goes from index 2
                // to 4 and returns 6, one past the closing quote.
                i += at(i + 1) == '\r' && at(i + 2) == '\n' ? 3 : 2;
            } else if (src_[i++] == quote) {
                break;
            }
        }
        // A backslash as the last character of the source would carry `i` past the end.
        return std::min(i, src_.size());
    }

    // Passes over a user-defined literal suffix, such as the _x in "a"_x; returns `i` itself when
    // there is none.
    std::size_t suffix_end(std::size_t i) const {
        while (is_identifier_char(at(i))) ++i;
        return i;
    }

    void open_piece() {
        if (!run_open_) run_errors_begin_ = out_.errors.size();
        run_open_ = true;
    }
    // Call it after pos_ has passed the token and its output is written, since both ends are read
    // from there.
    void close_piece(std::size_t token_begin, std::size_t out_begin) {
        run_pieces_.push_back({out_begin, out_.text.size(), src_.substr(token_begin, pos_ - token_begin)});
    }
    void end_run() {
        if (run_prefixed_) {
            // Goes from the last piece to the first, because a replacement may change the length
            // of the text and would shift the offsets of pieces after it. For "中" L"x" the first
            // literal was already written as "\326\320" and gets its source form back here.
            for (auto it = run_pieces_.rbegin(); it != run_pieces_.rend(); ++it)
                out_.text.replace(it->out_begin, it->out_end - it->out_begin, it->verbatim);
            // With the run restored nothing in it needs a GBK form, so its errors go too.
            out_.errors.resize(run_errors_begin_);
        }
        run_pieces_.clear();
        run_open_ = run_prefixed_ = false;
    }

    void prefixed_literal(std::size_t quote) {
        open_piece();
        run_prefixed_ = true;
        // pos_ is still at the prefix, so prefix, literal and suffix are copied together. No piece
        // is recorded, as there is nothing to restore.
        copy_to(suffix_end(quoted_end(quote)));
    }

    // One character of a literal's text, as GBK escapes.
    void character(std::size_t i, std::string_view utf8, char32_t code) {
        if (std::optional<std::string> gbk = gbk_.encode(utf8))
            out_.text += octal_escapes(*gbk);
        else
            fail(i, code_point_name(code) + " (" + std::string(utf8) + ") has no GBK form");
    }

    // A non-ASCII character of the source at `i`; returns its length.
    std::size_t source_character(std::size_t i) {
        char32_t code;
        // The view runs on past the literal, but continuation bytes are 0x80 or more, so a
        // character cannot reach over the closing quote.
        const std::size_t length = utf8_char(src_.substr(i), code);
        if (length == 0) {
            fail(i, "a literal holds bytes that are not UTF-8");
            // Moves on by one byte, so a broken sequence may be reported more than once.
            return 1;
        }
        character(i, src_.substr(i, length), code);
        return length;
    }

    void plain_literal(std::size_t token_begin, std::size_t quote) {
        open_piece();
        const std::size_t out_begin = out_.text.size();
        out_.text.append(src_.substr(token_begin, quote + 1 - token_begin));
        const std::size_t end = quoted_end(quote);
        std::size_t i = quote + 1;
        while (i < end) {
            const char c = src_[i];
            if (c == '\\' && (at(i + 1) == 'u' || at(i + 1) == 'U')) {
                i = universal_character(i);
            } else if (c == '\\') {
                const std::size_t escape_end = std::min(end, at(i + 1) == '\r' ? i + 3 : i + 2);
                out_.text.append(src_.substr(i, escape_end - i));
                i = escape_end;
            } else if (static_cast<unsigned char>(c) >= 0x80) {
                i += source_character(i);
            } else {
                out_.text += c;
                ++i;
            }
        }
        // The output up to `end` is already written; moving pos_ first makes copy_to add just the
        // suffix.
        pos_ = end;
        copy_to(suffix_end(end));
        close_piece(token_begin, out_begin);
    }

    // \uXXXX or \UXXXXXXXX: the compiler would store it in UTF-8.
    std::size_t universal_character(std::size_t i) {
        const std::size_t digits = src_[i + 1] == 'u' ? 4 : 8;
        char32_t code = 0;
        for (std::size_t k = 0; k < digits; ++k) {
            const char d = at(i + 2 + k);
            const int v = is_digit(d)              ? d - '0'
                          : (d >= 'a' && d <= 'f') ? d - 'a' + 10
                          : (d >= 'A' && d <= 'F') ? d - 'A' + 10
                                                   : -1;
            if (v < 0) {  // not a well-formed name: the compiler will say so
                // Only the backslash and the letter are copied; the loop in plain_literal reads
                // the rest as ordinary text.
                out_.text.append(src_.substr(i, 2));
                return i + 2;
            }
            code = code << 4 | static_cast<char32_t>(v);
        }
        if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            fail(i, code_point_name(code) + " is not a character");
        } else {
            character(i, utf8_of(code), code);
        }
        return i + 2 + digits;
    }

    // R"delim(...)delim". A raw literal that holds non-ASCII text becomes
    // an ordinary literal, one piece per line so that the lines still match.
    void raw_literal(std::size_t token_begin, std::size_t quote, bool convert) {
        const std::size_t paren = src_.find('(', quote + 1);
        if (paren == std::string_view::npos || paren - quote - 1 > 16) {  // malformed: the compiler says why
            end_run();
            return copy_to(quote + 1);
        }
        const std::string_view delimiter = src_.substr(quote + 1, paren - quote - 1);
        // Searching for the parenthesis, delimiter and quote together lets a shorter )" stand
        // inside the content.
        const std::string closing = ")" + std::string(delimiter) + "\"";
        const std::size_t close = src_.find(closing, paren + 1);
        if (close == std::string_view::npos) {
            end_run();
            return copy_to(src_.size());
        }
        const std::size_t end = suffix_end(close + closing.size());
        const std::string_view content = src_.substr(paren + 1, close - paren - 1);
        open_piece();
        const bool ascii =
            std::none_of(content.begin(), content.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
        if (!convert || ascii) {
            // Keeps the flag if an earlier literal of the run has set it.
            run_prefixed_ = run_prefixed_ || !convert;
            const std::size_t out_begin = out_.text.size();
            copy_to(end);
            // An unchanged literal is recorded too; restoring it would put back the same text.
            if (convert) close_piece(token_begin, out_begin);
            return;
        }
        const std::size_t out_begin = out_.text.size();
        out_.text += '"';
        for (std::size_t i = paren + 1; i < close;) {
            const char c = src_[i];
            if (c == '\n') {
                // Writes the escape, closes the piece, breaks the line and opens the next piece.
                // R"(中, a newline and b)" become "\326\320\n" on one line and "b" on the next.
                out_.text += "\\n\"\n\"";
            } else if (c == '\r') {
                out_.text += "\\r";
            } else if (c == '\\' || c == '"') {
                // Backslashes and quotes are plain text in a raw literal but not in an ordinary
                // one.
                out_.text += '\\';
                out_.text += c;
            } else if (static_cast<unsigned char>(c) >= 0x80) {
                i += source_character(i);
                continue;
            } else {
                out_.text += c;
            }
            ++i;
        }
        out_.text += '"';
        // The suffix lands on the last piece, and C++ applies it to the whole joined literal.
        out_.text.append(src_.substr(close + closing.size(), end - close - closing.size()));
        pos_ = end;
        close_piece(token_begin, out_begin);
    }
};

}  // namespace

// The result owns its strings, so the source need only live as long as the call.
Conversion convert_literals(std::string_view utf8_source) { return Converter(utf8_source).run(); }

}  // namespace gbk_literals
