/*
 * Carries GBK text out to the terminal and typed text back, by a way the codeset's name picks at
 * construction: bytes unchanged, the compiled-in table for output in UTF-8, or iconv. Typed UTF-8
 * takes iconv too, or a GbkEncoder where iconv has no such conversion. Outgoing text passes
 * whole_glyphs before encode, and a single glyph goes down the same way once, after which look_up
 * answers from its cache. Const methods change the caches and iconv's state, so calls on one
 * object must not overlap.
 */
#include "platform/ansi/encoding.h"

#include <langinfo.h>
#include <strings.h>

#include <cerrno>
#include <stdexcept>

#include "platform/gbk.h"
#include "platform/gbk_unicode.h"

namespace qbx::platform {
namespace {

const iconv_t NO_ICONV = reinterpret_cast<iconv_t>(-1);

bool same_name(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

iconv_t open_iconv(const char* to, const char* from) {
    iconv_t cd = iconv_open(to, from);
    if (cd == NO_ICONV)
        throw std::runtime_error(std::string("cannot convert text from ") + from + " to " + to +
                                 " (iconv); set a UTF-8 or GBK locale");
    return cd;
}

// Typed text to GBK: iconv where it can; where it only decodes GBK (musl)
// and the terminal speaks UTF-8, to_gbk turns the decoder around instead.
iconv_t open_typed_iconv(const std::string& codeset, bool from_utf8) {
    iconv_t cd = iconv_open("GBK", codeset.c_str());
    if (cd == NO_ICONV && !from_utf8) return open_iconv("GBK", codeset.c_str());  // says why it cannot
    return cd;
}

// Bytes one unconvertible character takes, so that it becomes one '?'.
using UnitLength = std::size_t (*)(std::string_view rest);

std::size_t gbk_unit(std::string_view rest) {
    return is_gbk_lead(static_cast<unsigned char>(rest[0])) && rest.size() > 1 ? 2 : 1;
}

std::size_t utf8_unit(std::string_view rest) {
    // Continuation bytes go with their lead: an unconvertible E2 82 AC is one unit of three bytes
    // and leaves one '?', not three.
    std::size_t n = 1;
    while (n < rest.size() && (static_cast<unsigned char>(rest[n]) & 0xC0) == 0x80) ++n;
    return n;
}

std::size_t byte_unit(std::string_view) { return 1; }

std::string run_iconv(iconv_t cd, std::string_view in, UnitLength unit) {
    // The descriptor is used again for each text, so it is put back to its initial state; an
    // earlier text may have stopped midway.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::string converted;
    char* src = const_cast<char*>(in.data());
    std::size_t left = in.size();
    char buffer[512];
    while (left > 0) {
        char* dst = buffer;
        std::size_t room = sizeof buffer;
        std::size_t rc = iconv(cd, &src, &left, &dst, &room);
        converted.append(buffer, dst - buffer);
        // E2BIG only means the buffer is full: iconv has moved src and left on, and the next round
        // continues there. Any other error leaves src at the unit that failed. A unit is at least
        // one byte and at most what is left, so the loop ends and left cannot wrap.
        if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
            std::size_t skip = unit(std::string_view(src, left));
            converted += '?';
            src += skip;
            left -= skip;
        }
    }
    return converted;
}

}  // namespace

// Reads the current locale, so setlocale has to run before this for the user's codeset to be seen.
std::string terminal_codeset() {
    std::string codeset = nl_langinfo(CODESET);
    if (codeset.empty() || same_name(codeset, "ANSI_X3.4-1968") || same_name(codeset, "US-ASCII") ||
        same_name(codeset, "ASCII"))
        return "UTF-8";
    return codeset;
}

// The two flags are declared before the descriptors, whose initializers read them. A codeset iconv
// does not know throws here, except UTF-8, whose typed side is not opened yet.
TerminalEncoding::TerminalEncoding(const std::string& codeset)
    : codeset_(codeset),
      pass_through_(same_name(codeset, "GBK") || same_name(codeset, "GB18030") || same_name(codeset, "CP936")),
      from_utf8_(same_name(codeset, "UTF-8") || same_name(codeset, "UTF8")),
      to_terminal_(pass_through_ || from_utf8_ ? NO_ICONV : open_iconv(codeset.c_str(), "GBK")),
      from_terminal_(pass_through_ || from_utf8_ ? NO_ICONV : open_typed_iconv(codeset, false)),
      from_terminal_opened_(!from_utf8_) {}

TerminalEncoding::~TerminalEncoding() {
    if (to_terminal_ != NO_ICONV) iconv_close(to_terminal_);
    if (from_terminal_ != NO_ICONV) iconv_close(from_terminal_);
}

std::string TerminalEncoding::convert(std::string_view gbk) const {
    unsigned char lead = 0;
    return encode(whole_glyphs(gbk, lead));
}

std::string TerminalEncoding::encode(const std::string& whole) const {
    if (pass_through_) return whole;
    return from_utf8_ ? whole_gbk_to_utf8(whole) : run_iconv(to_terminal_, whole, gbk_unit);
}

iconv_t TerminalEncoding::typed_iconv() const {
    if (!from_terminal_opened_) {
        from_terminal_ = open_typed_iconv(codeset_, from_utf8_);
        // Set even when the open failed, so that NO_ICONV is remembered and iconv_open is not
        // tried for every typed text.
        from_terminal_opened_ = true;
    }
    return from_terminal_;
}

std::string TerminalEncoding::to_gbk(std::string_view typed) const {
    if (pass_through_) return std::string(typed);
    if (typed_iconv() == NO_ICONV) {
        // Building the table decodes every two-byte glyph through convert, so it waits for the
        // first typed text that needs it.
        if (!typed_encoder_)
            typed_encoder_ = std::make_unique<GbkEncoder>([this](std::string_view gbk) { return convert(gbk); });
        return typed_encoder_->encode(typed);
    }
    return run_iconv(from_terminal_, typed, from_utf8_ ? utf8_unit : byte_unit);
}

const std::string& TerminalEncoding::glyph(std::uint16_t code) const { return look_up(code).bytes; }
int TerminalEncoding::columns(std::uint16_t code) const { return look_up(code).columns; }

const TerminalEncoding::Glyph& TerminalEncoding::look_up(std::uint16_t code) const {
    constexpr int TRAILS = 0xFE - 0x40 + 1;
    const int lead = code >> 8;
    const int trail = code & 0xFF;
    static const Glyph NONE{"?", 1};
    if (!is_gbk_lead(static_cast<unsigned char>(lead)) || !is_gbk_trail(static_cast<unsigned char>(trail))) return NONE;
    if (places_.empty()) places_.resize(0xFE - 0x81 + 1);
    auto& trails = places_[static_cast<std::size_t>(lead - 0x81)];
    if (!trails) trails = std::make_unique<std::uint16_t[]>(TRAILS);
    // Code 0xB0A1 is row 0xB0 - 0x81 = 47, place 0xA1 - 0x40 = 97. make_unique zeroes a new row,
    // which makes each place read as not looked up.
    std::uint16_t& place = trails[trail - 0x40];
    if (place != 0) return glyphs_[place - 1];
    const char gbk[] = {static_cast<char>(lead), static_cast<char>(trail)};
    Glyph g{convert(std::string_view(gbk, 2)), 0};
    if (pass_through_) {
        g.columns = 2;
    } else if (g.bytes == "?") {
        g.columns = 1;
    } else {
        // A UTF-8 terminal's bytes are the character already.
        const std::string utf8 = from_utf8_ ? g.bytes : gbk_to_utf8(std::string_view(gbk, 2));
        g.columns = terminal_columns(next_code_point(utf8).first);
    }
    glyphs_.push_back(std::move(g));
    // The size after the push is the new index plus one, which keeps 0 free. At most 126 leads
    // times 191 trails, 24066 places, can be filled, so the number fits 16 bits.
    place = static_cast<std::uint16_t>(glyphs_.size());  // GBK has fewer than 65535 two-byte glyphs
    return glyphs_.back();
}

}  // namespace qbx::platform
