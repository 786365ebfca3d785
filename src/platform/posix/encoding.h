// The game's GBK text in the terminal's own encoding (the locale's codeset),
// and typed text back to GBK.
#pragma once

#include <iconv.h>

#include <string>
#include <string_view>

namespace qbx::platform {

// The codeset of LC_CTYPE. "C"/POSIX locales report ASCII; that usually
// means the locale is simply unset, and then UTF-8 is the best guess.
std::string terminal_codeset();

class TerminalEncoding {
public:
    explicit TerminalEncoding(const std::string& codeset);
    ~TerminalEncoding();
    TerminalEncoding(const TerminalEncoding&) = delete;
    TerminalEncoding& operator=(const TerminalEncoding&) = delete;

    // Text written piece by piece: a lead byte at the end of one piece waits
    // for its trail byte in the next; a lead byte followed by anything else
    // is dropped (a glyph cut in half cannot be shown).
    std::string stream(std::string_view gbk);
    // Forgets a waiting lead byte: what comes next is not text.
    void cut() { lead_ = 0; }

    // A whole text on its own; a lead byte at its end is dropped.
    std::string convert(std::string_view gbk) const;
    // The terminal types UTF-8 (else a GBK-like double-byte encoding).
    bool typed_utf8() const { return from_utf8_; }
    // Typed text to GBK; what GBK cannot hold becomes '?'.
    std::string to_gbk(std::string_view typed) const;

private:
    std::string encode(const std::string& whole_glyphs) const;

    bool pass_through_;
    bool from_utf8_;
    iconv_t to_terminal_;
    iconv_t from_terminal_;
    unsigned char lead_ = 0;
};

// Screen columns of GBK text: a glyph takes two, any other byte one.
int gbk_columns(std::string_view gbk);

}  // namespace qbx::platform
