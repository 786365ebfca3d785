/*
 * Gives the tests readable failures for GBK texts, and a private folder and scripted terminal to
 * run in. A failed check hands both texts to GoogleTest's printer, which comes back to PrintTo
 * here to turn the bytes into UTF-8 glyphs and escapes. Setup creates an empty folder that the
 * file helpers work in, and teardown deletes it; the terminal and console exist only once script()
 * has been called.
 */
#include "support/test_support.h"

#include <fstream>
#include <sstream>

#include "platform/gbk.h"

namespace qbx::test {

std::string utf8(const std::string& gbk) { return platform::gbk_to_utf8(gbk); }

// Control characters (a screen's escape, say) as \xNN, so that they cannot
// act on the terminal that shows the failure, and so are bytes that are no
// glyph (half a glyph, a cut-off lead byte).
void PrintTo(const GameText& text, std::ostream* out) {
    const std::string& gbk = text.gbk;
    if (gbk.find('\n') != std::string::npos) *out << "\n";
    *out << '"';
    // Two hex digits, high half first: 0x1B is printed as \x1B.
    auto escaped = [out](unsigned char byte) {
        const char* digits = "0123456789ABCDEF";
        *out << "\\x" << digits[byte >> 4] << digits[byte & 0xF];
    };
    for (std::size_t i = 0; i < gbk.size();) {
        auto byte = static_cast<unsigned char>(gbk[i]);
        if (byte < 0x80) {
            if ((byte < 0x20 && byte != '\n') || byte == 0x7F) {
                escaped(byte);
            } else {
                *out << gbk[i];
            }
            ++i;
            continue;
        }
        std::string glyph;
        // The bound is checked first, so a lead byte at the very end is not paired with a byte
        // past the text.
        if (i + 1 < gbk.size() && platform::is_gbk_lead(byte) &&
            platform::is_gbk_trail(static_cast<unsigned char>(gbk[i + 1])))
            glyph = utf8(gbk.substr(i, 2));
        // A real question mark is below 0x80 and was handled above, so "?" here comes from the
        // conversion and counts as no glyph.
        if (glyph.empty() || glyph == "?") {
            escaped(byte);
            // Only the one byte is passed over, so the next is judged afresh: 0xC4 0x20 gives \xC4
            // and then a space.
            ++i;
        } else {
            *out << glyph;
            i += 2;
        }
    }
    *out << '"';
}

namespace {

std::string shown(const std::string& gbk) { return ::testing::PrintToString(GameText{gbk}); }

::testing::AssertionResult failure(const char* what, const char* first_expression, const std::string& first,
                                   const char* second_expression, const std::string& second) {
    return ::testing::AssertionFailure() << what << "\n  " << utf8(first_expression)
                                         << "\n    Which is: " << shown(first) << "\n  " << utf8(second_expression)
                                         << "\n    Which is: " << shown(second);
}

}  // namespace

::testing::AssertionResult texts_equal(const char* actual_expression, const char* expected_expression,
                                       const std::string& actual, const std::string& expected) {
    if (actual == expected) return ::testing::AssertionSuccess();
    return failure("Expected equal game texts:", actual_expression, actual, expected_expression, expected);
}

::testing::AssertionResult text_contains(const char* text_expression, const char* part_expression,
                                         const std::string& text, const std::string& part) {
    // An empty part is found at position 0 of any text, so it passes here and fails in text_lacks.
    if (text.find(part) != std::string::npos) return ::testing::AssertionSuccess();
    return failure("Expected the game text to contain the part:", text_expression, text, part_expression, part);
}

::testing::AssertionResult text_lacks(const char* text_expression, const char* part_expression, const std::string& text,
                                      const std::string& part) {
    if (text.find(part) == std::string::npos) return ::testing::AssertionSuccess();
    return failure("Expected the game text not to contain the part:", text_expression, text, part_expression, part);
}

void GameTest::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    // Parameterized tests have a slash in their names, which would make nested folders of one
    // name.
    for (char& ch : name)
        if (ch == '/') ch = '_';
    dir_ = std::filesystem::temp_directory_path() / ("qbx-test-" + std::to_string(::getpid()) + "-" + name);
    // A folder left by an earlier process with the same id would otherwise bring its files into
    // this test.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    folder = platform::SaveFolder(dir_);
    progress = {};
}

void GameTest::TearDown() { std::filesystem::remove_all(dir_); }

platform::VirtualTerminal& GameTest::script(const std::string& session, bool mark_colours) {
    // The console was built on the old terminal, so it goes first; the assignment below destroys
    // that terminal.
    console_.reset();
    terminal_ = std::make_unique<platform::VirtualTerminal>(session, nullptr, mark_colours);
    console_ = std::make_unique<Console>(*terminal_);
    return *terminal_;
}

std::string GameTest::file(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

void GameTest::write_file(const std::string& name, const std::string& content) const {
    // The name may hold folders, as in "a/b.txt", and an output stream does not create them.
    std::filesystem::create_directories((dir_ / name).parent_path());
    std::ofstream(dir_ / name, std::ios::binary) << content;
}

bool GameTest::exists(const std::string& name) const { return std::filesystem::exists(dir_ / name); }

}  // namespace qbx::test
