/*
 * Reduces a screen to a hash by feeding it the number of rows in use, the cells row by row, then
 * the cursor. The order of the add calls is part of the value: changing it makes earlier
 * recordings mismatch.
 */
#include "platform/replay/screen_check.h"

#include <cstdint>

namespace qbx::platform {
namespace {

// FNV-1a, 32 bits: a short value that any change of a cell changes.
class Fnv {
public:
    void add(std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) {
            hash_ ^= (value >> shift) & 0xFF;
            hash_ *= 16777619u;
        }
    }
    std::uint32_t value() const { return hash_; }

private:
    std::uint32_t hash_ = 2166136261u;
};

}  // namespace

std::string check_value(const ScreenModel& screen) {
    const Grid& page = screen.page();
    const ScreenSize need = screen.needed();
    Fnv fnv;
    fnv.add(static_cast<std::uint32_t>(need.rows));
    for (int row = 0; row < need.rows && row < page.size.rows; ++row)
        for (int column = 0; column < page.size.columns; ++column) {
            // A blank on black is any blank on black.
            const Cell& cell = page.at(row, column);
            // The part starts at bit 16, above the glyph: glyph 0x41 with part 1 adds 0x10041.
            fnv.add(cell.glyph | static_cast<std::uint32_t>(cell.part) << 16);
            fnv.add(cell.blank() && looks_same(cell, Cell{' ', 0}) ? 0 : cell.attribute);
        }
    fnv.add(static_cast<std::uint32_t>(screen.cursor_row()));
    fnv.add(static_cast<std::uint32_t>(screen.cursor_column()));
    fnv.add(screen.cursor_visible() ? 1 : 0);
    static const char HEX[] = "0123456789abcdef";
    std::string text(8, '0');
    // Highest digit first with leading zeros kept, since is_check_value accepts exactly eight
    // digits.
    for (int i = 0; i < 8; ++i) text[i] = HEX[(fnv.value() >> (28 - 4 * i)) & 15];
    return text;
}

}  // namespace qbx::platform
