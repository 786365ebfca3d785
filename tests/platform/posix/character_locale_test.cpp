#include "platform/posix/character_locale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace qbx::platform {
namespace {

// A locale said to be UTF-8 is not loaded: one that is not would give the
// terminal UTF-8 instead of its own encoding.
TEST(CharacterLocale, OnlyACodesetOfUtf8NamesUtf8) {
    for (const char* yes : {"C.UTF-8", "C.utf8", "en_US.UTF-8", "zh_CN.Utf-8", "sr_RS.UTF-8@latin", ".UTF-8"})
        EXPECT_TRUE(names_utf8(yes)) << yes;
    for (const char* no : {"C", "POSIX", "", "zh_CN", "zh_CN.GBK", "zh_CN.GB18030", "ja_JP.eucJP", "en_US.ISO-8859-1",
                           "de_DE@euro", "UTF-8", "en_US.UTF-16", "zh_CN.GBK@utf8", "en_US.utf8x"})
        EXPECT_FALSE(names_utf8(no)) << no;
}

// The variables in setlocale's order; an empty one counts as unset.
TEST(CharacterLocale, NameFromTheEnvironment) {
    const char* const variables[] = {"LC_ALL", "LC_CTYPE", "LANG"};
    std::optional<std::string> kept[3];
    for (int i = 0; i < 3; ++i)
        if (const char* value = std::getenv(variables[i])) kept[i] = value;
    const auto set = [&](const char* all, const char* ctype, const char* lang) {
        const char* values[] = {all, ctype, lang};
        for (int i = 0; i < 3; ++i) values[i] ? setenv(variables[i], values[i], 1) : unsetenv(variables[i]);
    };
    set("C.UTF-8", "zh_CN.GBK", "en_US.UTF-8");
    EXPECT_EQ(character_locale_name(), "C.UTF-8");
    set("", "zh_CN.GBK", "en_US.UTF-8");
    EXPECT_EQ(character_locale_name(), "zh_CN.GBK");
    set(nullptr, nullptr, "en_US.UTF-8");
    EXPECT_EQ(character_locale_name(), "en_US.UTF-8");
    set(nullptr, "", "");
    EXPECT_EQ(character_locale_name(), "C");
    for (int i = 0; i < 3; ++i) kept[i] ? setenv(variables[i], kept[i]->c_str(), 1) : unsetenv(variables[i]);
}

}  // namespace
}  // namespace qbx::platform
