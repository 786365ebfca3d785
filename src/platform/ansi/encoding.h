// The game's GBK text in the terminal's own encoding (the locale's codeset),
// and typed text back to GBK.
#pragma once

#include <iconv.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ansi/gbk_encoder.h"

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

    // A whole text on its own; a lead byte at its end is dropped.
    std::string convert(std::string_view gbk) const;
    // The terminal types UTF-8 (else a GBK-like double-byte encoding).
    bool typed_utf8() const { return from_utf8_; }
    // Typed text to GBK; what GBK cannot hold becomes '?'.
    std::string to_gbk(std::string_view typed) const;

    // A two-byte glyph (lead << 8 | trail) as the terminal takes it, and the
    // columns the terminal gives it: two in a GBK terminal; elsewhere what
    // the character is (the middle dot takes one), one for a '?' that
    // stands for a glyph the terminal's encoding cannot hold.
    const std::string& glyph(std::uint16_t code) const;
    int columns(std::uint16_t code) const;

private:
    struct Glyph {
        std::string bytes;
        int columns;
    };
    std::string encode(const std::string& whole_glyphs) const;
    const Glyph& look_up(std::uint16_t code) const;

    iconv_t typed_iconv() const;

    std::string codeset_;
    bool pass_through_;
    bool from_utf8_;
    // None for a UTF-8 terminal: the table compiled in decodes GBK for it.
    iconv_t to_terminal_;
    // A UTF-8 terminal's is opened at the first typed text, after the first
    // screen.
    mutable iconv_t from_terminal_;
    mutable bool from_terminal_opened_;
    // Each glyph looked up, once; a deque keeps every one where it is.
    mutable std::deque<Glyph> glyphs_;
    // Per lead byte, where in glyphs_ its trail bytes' glyphs are (1 for
    // the first, 0 until looked up), laid out when the first of them is
    // looked up: a screen uses few of GBK's lead bytes, and of each few
    // trail bytes. Two bytes a place rather than a pointer's eight: the
    // sign-in screen's nineteen lead bytes take 7 kB of fresh memory, not 29.
    mutable std::vector<std::unique_ptr<std::uint16_t[]>> places_;
    // Where iconv cannot encode GBK, typed UTF-8 goes through this table.
    mutable std::unique_ptr<GbkEncoder> typed_encoder_;
};

}  // namespace qbx::platform
