#include "progress/save_code.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace qbx {
namespace {

// The character at `pos`, or 0 past the end of the typed text.
char at(const std::string& code, size_t pos) { return pos < code.size() ? code[pos] : '\0'; }

// A level count digit's place in its digits; anything else is -1.
int level_count(char ch) {
    size_t count = ch == '\0' ? std::string_view::npos : LEVEL_COUNT_DIGITS.find(ch);
    return count == std::string_view::npos ? -1 : static_cast<int>(count);
}

// The bits of one flag character, lowest flag first; nothing for a
// character that is not a flag digit.
std::optional<unsigned> flag_bits(char ch) {
    char upper = (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
    size_t index = upper == '\0' ? std::string_view::npos : FLAG_DIGITS.find(upper);
    if (index == std::string_view::npos) return std::nullopt;
    return static_cast<unsigned>(index);
}

bool bit(unsigned bits, int n) { return ((bits >> n) & 1) != 0; }

char achievements_digit(const Achievements& a) {
    return FLAG_DIGITS[(a.math_genius * 1 + a.close_chase * 2 + a.power_of_money * 4) % FLAG_DIGITS.size()];
}

char purchases_digit(const Purchases& p) {
    return PURCHASE_DIGITS[(p.energy_shotgun * 1 + p.energy_shield * 2) % PURCHASE_DIGITS.size()];
}

// An unknown character (or none) is no coins.
int coins_in_code(const std::string& code) {
    size_t index = COIN_TENS_DIGITS.find(at(code, 0));
    return index == std::string_view::npos || at(code, 0) == '\0' ? 0 : static_cast<int>(index) * 10;
}

}  // namespace

std::string save_code(const SavedProgress& saved) {
    // Counts of 260 and more keep the top character (250): the code stays
    // five characters long.
    int tens = std::clamp(saved.coins / 10, 0, static_cast<int>(COIN_TENS_DIGITS.size()) - 1);
    auto level = [](int n) {
        return LEVEL_COUNT_DIGITS[std::clamp(n, 0, static_cast<int>(LEVEL_COUNT_DIGITS.size()) - 1)];
    };
    std::string code;
    code += COIN_TENS_DIGITS[tens];
    code += level(saved.chapter_one_cleared);
    code += achievements_digit(saved.achievements);
    code += purchases_digit(saved.purchases);
    code += level(saved.chapter_two_cleared);
    return code;
}

DecodedCode decode_save_code(const std::string& code) {
    DecodedCode decoded;
    SavedProgress& saved = decoded.saved;
    saved.coins = coins_in_code(code);
    if (std::optional<unsigned> bits = flag_bits(at(code, 2))) {
        saved.achievements = {bit(*bits, 0), bit(*bits, 1), bit(*bits, 2)};
    } else {
        decoded.bad_achievements = true;
    }
    if (std::optional<unsigned> bits = flag_bits(at(code, 3))) {
        saved.purchases = {bit(*bits, 0), bit(*bits, 1)};
    } else {
        decoded.bad_purchases = true;
    }
    saved.chapter_one_cleared = level_count(at(code, 1));
    saved.chapter_two_cleared = level_count(at(code, 4));
    decoded.bad_level_count = saved.chapter_one_cleared < 0 || saved.chapter_two_cleared < 0;
    return decoded;
}

SaveResult save(const platform::SaveFolder& folder, const SavedProgress& saved) {
    std::string code = save_code(saved);
    bool written = write_save_file(folder, code);
    return {std::move(code), written};
}

}  // namespace qbx
