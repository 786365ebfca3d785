// The five-character save code (存档码) and the save file that holds it.
#pragma once

#include <string>
#include <string_view>

#include "platform/save_folder.h"
#include "progress/progress.h"

namespace qbx {

// Position 0: tens of coins. This order is fixed for good: changing it
// would turn every earlier code into another coin count.
inline constexpr std::string_view COIN_TENS_DIGITS = "QWERTYUIOPASDFGHJKLZXCVBNM";
// Positions 1 and 4: the levels cleared in chapter one and two, "0" for
// none, then a to g. The level catalog is built only while no chapter has
// more levels than these digits count.
inline constexpr std::string_view LEVEL_COUNT_DIGITS = "0abcdefg";
// Position 2: the achievements as bits (1, 2, 4). Both flag positions are
// read with these digits, in either case.
inline constexpr std::string_view FLAG_DIGITS = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdef";
// Position 3: the purchases as bits (1, 2).
inline constexpr std::string_view PURCHASE_DIGITS = "0123456789";

inline constexpr const char* SAVE_FILE = "userdata.txt";

std::string save_code(const SavedProgress& saved);

// A typed code read in the game's order. A bad flag character clears the
// flags it stands for; a bad level character refuses the whole code
// (error 0x01).
struct DecodedCode {
    SavedProgress saved;
    bool bad_achievements = false;
    bool bad_purchases = false;
    bool bad_level_count = false;
};
DecodedCode decode_save_code(const std::string& code);

// Replaces the save file with the code; false when it could not be written.
// The old file stays whole until the new one is complete.
bool write_save_file(const platform::SaveFolder& folder, const std::string& code);
// The code of `saved`, written to the save file.
SaveResult save(const platform::SaveFolder& folder, const SavedProgress& saved);

}  // namespace qbx
