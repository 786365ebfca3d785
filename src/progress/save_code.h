// The five-character save code (存档码) and the save file that holds it.
#pragma once

#include <string>
#include <string_view>

#include "platform/terminal.h"

namespace qbx {

// Position 0: tens of coins. This order is fixed for good: changing it
// would turn every earlier code into another coin count.
inline constexpr std::string_view C_O_I_N = "QWERTYUIOPASDFGHJKLZXCVBNM";
inline constexpr std::string_view CN1 = "0abcdefg";  // positions 1 and 4: levels cleared
inline constexpr std::string_view ac_SET = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdef";
inline constexpr std::string_view shop_SET = "0123456789";

inline constexpr const char* SAVE_FILE = "userdata.txt";

// What a code carries.
struct SavedProgress {
    int coin = 0;
    int ac[3] = {0, 0, 0};
    int shop[2] = {0, 0};
    int cs1 = 0;
    int cs2 = 0;
};

std::string out(int coin, int levels1, int levels2, const int ac[3], const int shop[2]);
char ac_change(const int ac[3]);
char shop_change(const int shop[2]);
int in_coin(const std::string& code);
// Decodes one flag character into `count` flags; a bad character is
// reported and clears them all.
void char_change(char ch, int* flags, int count, platform::Terminal& handle);

// Decodes a typed code in the game's order, reporting bad characters.
// Returns 0, or 1 for error 0x01 (a bad level character).
int decode(platform::Terminal& handle, const std::string& code, SavedProgress& into);
// Puts a decoded code into the progress record.
void apply(const SavedProgress& saved);

// Replaces the save file with the code; false when it could not be written.
// The old file stays whole until the new one is complete.
bool output(const std::string& code);
// output(), and when that fails a red line that still shows the code.
bool save_progress(platform::Terminal& handle, const std::string& code);

}  // namespace qbx
