/*
 * Checks which line is taken from a version file's bytes, and whether that line announces news.
 */
#include "progress/version_file.h"

#include <gtest/gtest.h>

#include <string>

namespace qbx {
namespace {

// Only the start of the file is read, whatever the server sent.
TEST(VersionFile, OnlyTheFirstCharacterOfTheFirstLineCounts) {
    const struct {
        std::string file;
        std::string line;
        // True for "4", 0x7F and the run of z; false for "3.9", 0x80 and an empty line, even with
        // "9" on the next.
        bool news;
    } cases[] = {
        {"4\nrest", "4", true},
        {"", "", false},
        {"\n9", "", false},
        {"3.9", "3.9", false},
        {"\x7f", "\x7f", true},
        {"\x80", "\x80", false},
        {std::string(VERSION_LINE_LIMIT + 5, 'z'), std::string(VERSION_LINE_LIMIT, 'z'), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.substr(0, 8));
        EXPECT_EQ(version_line(c.file), c.line);
        EXPECT_EQ(announces_news(version_line(c.file)), c.news);
    }
}

}  // namespace
}  // namespace qbx
