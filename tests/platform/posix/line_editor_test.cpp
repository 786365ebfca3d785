/*
 * Feeds LineEditor terminal input in the pieces that separate reads would return, and checks the
 * line it keeps, the echo, the status and the bytes left over. take() returns the echo for its
 * piece, and type_into() joins these together. Unfinished sequences and half glyphs are carried
 * from one call to the next, so how a row splits its bytes is part of the case. The constructor's
 * first argument chooses between UTF-8 and GBK input.
 */
#include "platform/posix/line_editor.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/key_decoder.h"

namespace qbx::platform {
namespace {

using Status = LineEditor::Status;

// ASCII takes one column, anything else two (a Chinese glyph).
int columns(std::string_view character) { return character.size() == 1 ? 1 : 2; }

// In C++20 a u8 literal is made of char8_t and does not convert to std::string; reading its bytes
// as char is allowed.
std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// A prompt at the top left of a window of 80 columns.
const LineEditor::Start TOP_LEFT{{24, 80}, 0, 0};

// Bytes as they arrive, read by read; "" is a pause in the typing. The echo.
std::string type_into(LineEditor& editor, const std::vector<std::string>& arrivals) {
    std::string echo;
    // An empty piece passes ESCAPE_WAIT_MS, which makes the editor give up what is unfinished. In
    // the GBK row with "a\xc4", "", "b\r" the pause matters: without it C4 and b would form one
    // glyph.
    for (const std::string& bytes : arrivals) echo += editor.take(bytes, bytes.empty() ? ESCAPE_WAIT_MS : 0);
    return echo;
}

// A literal has to be split where a hex digit follows a hex escape: "\x07b" would be the single
// byte 7B, not BEL and then b.
TEST(LineEditor, KeepsOnlyWhatWasTypedAndEditsItAsAConsole) {
    const struct Case {
        const char* what;
        std::vector<std::string> arrivals;  // read by read; "" is a pause in the typing
        // Only `done` echoes a line break. Ctrl+C and Ctrl+D end the typing without one, and
        // Ctrl+C leaves what was typed in the line.
        Status status;
        std::string line;
        // Erasing echoes "\b \b" for each column: step back, overwrite with a space, step back
        // again. A Chinese glyph takes two columns, so one backspace echoes it twice.
        std::string echo;
        // Bytes after the end of the line, kept for whoever reads next. A line feed right after
        // the carriage return belongs to the same Enter and is not among them.
        std::string rest;
        // clang-format off
    } cases[] = {
        {"a line", {"Q0000\r"}, Status::done, "Q0000", "Q0000\r\n", ""},
        {"line feed ends it too", {"ab\n"}, Status::done, "ab", "ab\r\n", ""},
        {"late probe answers are no typing", {"\x1b[?0u\x1b[?62;22cQ0", "000\r"}, Status::done, "Q0000",
         "Q0000\r\n", ""},
        {"an answer cut between two reads", {"Q\x1b[?6", "2;22c0\r"}, Status::done, "Q0", "Q0\r\n", ""},
        {"focus reports and arrows", {"\x1b[I1\x1b[D\x1b[O2\x1bOP\r"}, Status::done, "12", "12\r\n", ""},
        {"a typed escape sequence is not text", {"\x1b[?1049lx\r"}, Status::done, "x", "x\r\n", ""},
        {"Esc alone does nothing", {"a\x1b", "", "b\r"}, Status::done, "ab", "ab\r\n", ""},
        {"Alt+key is the key", {"\x1bq\r"}, Status::done, "q", "q\r\n", ""},
        {"control bytes do nothing", {"a\x01\x1a\x07" "b\r"}, Status::done, "ab", "ab\r\n", ""},
        {"tab splits words as a space", {"/a\tb\r"}, Status::done, "/a b", "/a b\r\n", ""},
        {"backspace erases a character", {"ab\x7f" "c\x08\r"}, Status::done, "a", "ab\b \bc\b \b\r\n", ""},
        {"backspace erases a whole glyph", {utf8(u8"a你\x7f\r")}, Status::done, "a", utf8(u8"a你") + "\b \b\b \b\r\n", ""},
        {"a glyph cut between two reads", {"\xe4\xbd", "\xa0\r"}, Status::done, utf8(u8"你"), utf8(u8"你") + "\r\n", ""},
        {"broken UTF-8 is dropped", {"a\x80\xe4z\r"}, Status::done, "az", "az\r\n", ""},
        {"backspace on an empty line", {"\x7f" "a\r"}, Status::done, "a", "a\r\n", ""},
        {"Ctrl+U erases the line", {"abc\x15" "d\r"}, Status::done, "d", "abc\b \b\b \b\b \bd\r\n", ""},
        {"Ctrl+W erases a word", {"ab cd \x17\r"}, Status::done, "ab ", "ab cd \b \b\b \b\b \b\r\n", ""},
        {"Ctrl+D on an empty line", {"\x04" "next"}, Status::end_of_input, "", "", "next"},
        {"Ctrl+D after typing does nothing", {"a\x04\r"}, Status::done, "a", "a\r\n", ""},
        {"Ctrl+C", {"ab\x03"}, Status::interrupted, "ab", "ab", ""},
        {"what follows the line is left", {"a\r\nb\x1b[97u"}, Status::done, "a", "a\r\n", "b\x1b[97u"},
        {"still typing", {"ab"}, Status::typing, "ab", "ab", ""},
        {"a colour answer is no typing", {"\x1b]11;rgb:0000/0000/0000\x1b\\/help\r"}, Status::done, "/help",
         "/help\r\n", ""},
        {"a title string ended by BEL", {"\x1b]0;PWNED\x07ok\r"}, Status::done, "ok", "ok\r\n", ""},
        {"a DCS answer cut between two reads", {"1\x1bP1$r0", "m\x1b", "\\2\r"}, Status::done, "12", "12\r\n", ""},
        {"APC, PM and SOS", {"\x1b_G\x1b\\\x1b^p\x1b\\\x1bXs\x07" "a\r"}, Status::done, "a", "a\r\n", ""},
        {"a C1 control is no text", {"a\xc2\x9b" "2J\xc2\x85\r"}, Status::done, "a2J", "a2J\r\n", ""},
        {"an endless sequence is dropped", {"\x1b[" + std::string(3 * MAX_SEQUENCE, '1'), "1u" "ok\r"},
         Status::done, "ok", "ok\r\n", ""},
        {"a dropped sequence whose rest stopped", {"\x1b]" + std::string(2 * MAX_SEQUENCE, '1'), "", "ok\r"},
         Status::done, "ok", "ok\r\n", ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The editor needs `columns` to know how many cells an erased character covered.
        LineEditor editor(true, columns, TOP_LEFT);
        // In the endless sequence row the digits alone exceed MAX_SEQUENCE, yet the "1u" of the
        // next read still belongs to them. The editor has to go on swallowing up to the final u,
        // so that only "ok" is typed.
        std::string echo = type_into(editor, c.arrivals);
        EXPECT_EQ(editor.status(), c.status);
        EXPECT_EQ(editor.line(), c.line);
        EXPECT_EQ(echo, c.echo);
        EXPECT_EQ(editor.rest(), c.rest);
    }
}

// The rest of an escape sequence may still be on its way: it waits for it
// instead of typing its bytes.
TEST(LineEditor, ACutOffSequenceWaitsForItsRest) {
    LineEditor editor(true, columns, TOP_LEFT);
    // No final byte has come yet, so nothing is echoed. The 0 says that no time has passed, which
    // keeps the sequence from being given up.
    EXPECT_EQ(editor.take("\x1b[?62;", 0), "");
    EXPECT_TRUE(editor.waiting());
    // The c completes the sequence, which is dropped whole: neither piece may reach the line.
    EXPECT_EQ(editor.take("22c", 0), "");
    EXPECT_FALSE(editor.waiting());
    EXPECT_EQ(editor.line(), "");
}

// A lead byte is half a glyph unless a trail byte follows: a control byte
// after it counts as itself.
TEST(LineEditor, GbkTerminalsTypeTwoBytesAGlyph) {
    // In the DEL row C4 is dropped, because 7F cannot be a trail byte, and the DEL then erases the
    // a before it. The line ends up empty, with one "\b \b" in the echo.
    const struct Case {
        const char* what;
        std::vector<std::string> arrivals;
        Status status;
        std::string line;
        std::string echo;
    } cases[] = {
        {"a glyph, erased", {"a\xc4\xe3\x7f\r"}, Status::done, "a", "a\xc4\xe3\b \b\b \b\r\n"},
        {"a glyph cut between two reads", {"\xc4", "\xe3\r"}, Status::done, "\xc4\xe3", "\xc4\xe3\r\n"},
        {"a stray lead byte before Enter", {"a\xc4\r"}, Status::done, "a", "a\r\n"},
        {"before an escape sequence", {"\xc4\x1b[?1049lx\r"}, Status::done, "x", "x\r\n"},
        {"before Ctrl+C", {"\xc4\x03"}, Status::interrupted, "", ""},
        {"before DEL", {"a\xc4\x7f\r"}, Status::done, "", "a\b \b\r\n"},
        {"alone at the end of the typing", {"a\xc4", "", "b\r"}, Status::done, "ab", "ab\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With false, C4 E3 is one character of two bytes; columns() gives it two columns, so
        // erasing it takes two steps.
        LineEditor editor(false, columns, TOP_LEFT);
        std::string echo = type_into(editor, c.arrivals);
        EXPECT_EQ(editor.status(), c.status);
        EXPECT_EQ(editor.line(), c.line);
        EXPECT_EQ(echo, c.echo);
    }
}

TEST(LineEditor, ALineHoldsAtMostAConsolesWorth) {
    LineEditor editor(true, columns, TOP_LEFT);
    // The ten bytes over the limit are dropped and the first MAX_LINE stay. The limit counts
    // bytes, so a line of Chinese glyphs holds fewer characters.
    editor.take(std::string(LineEditor::MAX_LINE + 10, 'x') + "\r", 0);
    EXPECT_EQ(editor.line().size(), LineEditor::MAX_LINE);
}

}  // namespace
}  // namespace qbx::platform
