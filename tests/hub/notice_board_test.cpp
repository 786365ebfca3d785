/*
 * Checks how notice files are read, marked up and shown as pages, first with small files written
 * by the tests and then with the files that ship with the game. A file is read into text with
 * uniform line ends, its first 17 bytes become the title, and the remaining bytes go through the
 * markup, where a space, L, D and E have a meaning. The markup works on bytes and not on glyphs,
 * so a GBK glyph whose second byte equals a marker would be torn apart; the tests of the shipped
 * files guard against that. Size limits hold for both the text read and the page made from it.
 */
#include "hub/notice_board.h"

#include <filesystem>
#include <sstream>
#include <vector>

#include "console/console.h"
#include "hub/hub_test.h"
#include "hub/screens.h"
#include "platform/gbk.h"

namespace qbx::test {
namespace {

class NoticeBoardTest : public HubTest {
protected:
    // Opens the board and leaves it with a key that turns no page.
    void show() {
        script("key x\n");
        // The board must close by itself on that key; being cut off at the end of the script would
        // fail here.
        EXPECT_TRUE(returns([&] { notice_board_screen(console(), folder); }));
    }
};

// Four glyphs of two bytes, the colon and eight digits make 8 + 1 + 8 = 17, so a body appended to
// it starts exactly after the title.
const std::string TITLE = "公告标题:12345678";  // 17 bytes
const std::string FOOTER = "\n<- A 上一页 | 下一页 D ->\n按任意键返回首页\n";

TEST_F(NoticeBoardTest, ReadsEveryLineWithALineEnd) {
    struct Case {
        const char* name;
        const char* content;  // nullptr: no file
        std::string text;
    };
    const Case cases[] = {
        {"last line without a line end", "a\nb", "a\nb\n"},
        {"last line with one", "a\nb\n", "a\nb\n"},
        {"Windows line ends", "a\r\nb\r\n", "a\nb\n"},
        {"empty file", "", ""},
        {"no file", nullptr, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Removes the file of the row before, without which the row for a missing file would still
        // find one.
        std::filesystem::remove_all(dir_ / "strings");
        // Tests the pointer, not the text: an empty string still writes an empty file.
        if (k.content) write_file("strings/notice2.qbx", k.content);
        EXPECT_EQ(read_notice_file(folder, 2), k.text);
    }
}

TEST_F(NoticeBoardTest, PageOneIsFileOneAndEveryOtherNumberFileTwo) {
    write_file("strings/notice1.qbx", "one");
    write_file("strings/notice2.qbx", "two");
    EXPECT_EQ(read_notice_file(folder, 1), "one\n");
    // Page 0 and page 3 do not fail; any number tried here other than 1 reads the second file.
    for (int n : {2, 0, 3}) EXPECT_EQ(read_notice_file(folder, n), "two\n");
}

TEST_F(NoticeBoardTest, TitleInBlueThenTheBodyWithItsMarkup) {
    struct Case {
        const char* name;
        std::string body;
        std::string shown;  // after the title's line, with colour marks
    };
    const Case cases[] = {
        {"a space is a line break", "你 好", "你\n好\n"},
        {"L is the logo, then white again", "上L下", "上" + LOGO_MARKS + "\n下\n"},
        {"D indents by 54", "D右", std::string(54, ' ') + "右\n"},
        {"E indents by 49", "E右", std::string(49, ' ') + "右\n"},
        {"the file's line ends are kept", "\n一\n二", "\n一\n二\n"},
        {"other ASCII as it is", "v1.1-x!", "v1.1-x!\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The file is written without a final line end; the reader adds it, which is why each
        // expected body ends with one.
        write_file("strings/notice1.qbx", TITLE + k.body);
        show();
        EXPECT_GBK_EQ(colors(), "{9}" + TITLE + "\n" + k.shown + FOOTER);
    }
}

TEST_F(NoticeBoardTest, MarkersAreReadByteByByte) {
    // 長 is 0xE9 0x4C in GBK: its second byte reads as the logo marker.
    write_file("strings/notice1.qbx", TITLE + "\xE9\x4C");
    show();
    // 0xE9 stays behind alone and 0x4C turns into the logo. One of the two line ends after the
    // logo belongs to the logo, the other to the file.
    EXPECT_EQ(screen(), TITLE + "\n\xE9新·奇葩闯关记\n\n" + FOOTER);
}

TEST_F(NoticeBoardTest, TitleIsWrittenAsItIs) {
    // The three markers with their spaces take 6 bytes and 0 to A another 11, which makes 17, so
    // BC is left as the body.
    write_file("strings/notice1.qbx", "L D E 0123456789ABC");  // markers inside the 17 bytes
    show();
    EXPECT_GBK_EQ(colors(), "{9}L D E 0123456789A\nBC\n" + FOOTER);

    write_file("strings/notice1.qbx", "短");  // shorter than a title: all of it
    show();
    // The first line end was added by the reader and counts as part of the short title; the second
    // is the one the board writes after a title.
    EXPECT_GBK_EQ(colors(), "{9}短\n\n" + FOOTER);
}

// A file far beyond any real notice is read up to the limit, and its
// markers cannot spread a page beyond it either.
TEST_F(NoticeBoardTest, AHugeFileMakesAPageOfBoundedSize) {
    // The markers grow by different amounts: D becomes 54 bytes and L becomes 15, while x stays a
    // single byte.
    for (char marker : {'D', 'x', 'L'}) {
        SCOPED_TRACE(marker);
        write_file("strings/notice1.qbx", TITLE + std::string(2 << 20, marker));
        std::string text = read_notice_file(folder, 1);
        EXPECT_EQ(text.size(), NOTICE_LIMIT + 1);  // and the line end
        size_t page = 0;
        // A logo counts as 15 bytes: seven glyphs of two bytes and its line end.
        for (const NoticePiece& piece : notice_body(text.substr(TITLE.size())))
            page += piece.logo ? 15 : piece.text.size();
        EXPECT_LE(page, NOTICE_LIMIT);
        // A page may stop short because the next marker no longer fits, at most 54 bytes. The x
        // page is short for another reason: the title takes 17 bytes of the text, which leaves the
        // limit less 16.
        EXPECT_GT(page, NOTICE_LIMIT - 60);
    }
    // The loop ended with L, so the file still on disk is the one full of logos.
    show();  // a page of logos
    EXPECT_LE(screen().size(), 2 * NOTICE_LIMIT);
}

TEST_F(NoticeBoardTest, MissingFilesGiveEmptyPages) {
    script("key d\nkey x\n");
    EXPECT_TRUE(returns([&] { notice_board_screen(console(), folder); }));
    // The lone line end before the footer is the one written after the empty title.
    EXPECT_GBK_EQ(colors(), "\n" + FOOTER);
}

TEST_F(NoticeBoardTest, ATurnsBackAndDForwardBothWrapping) {
    write_file("strings/notice1.qbx", "first-page-title!\n");
    write_file("strings/notice2.qbx", "other-page-title!\n");
    // From page one, A wraps to page two, D wraps back to one, D goes on to two and A returns to
    // one; S turns no page and closes the board.
    script("key a\nkey d\nkey d\nkey a\nkey s\n");
    EXPECT_TRUE(returns([&] { notice_board_screen(console(), folder); }));
    std::vector<std::string> titles;
    std::istringstream lines(transcript());
    for (std::string line; std::getline(lines, line);)
        if (line.ends_with("-title!")) titles.push_back(line);
    EXPECT_THAT(titles, ::testing::ElementsAre("first-page-title!", "other-page-title!", "first-page-title!",
                                               "other-page-title!", "first-page-title!"));
}

// ---- The two notice files that ship with the game, read as the board reads
// them: their titles and bodies must survive the byte-wise markup.
class NoticeFilesTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        // The tests read a copy in their own folder, so the source files are left alone.
        std::filesystem::copy(QBX_SOURCE_DIR "/strings", dir_ / "strings");
    }
};

bool is_marker(unsigned char byte) { return byte == ' ' || byte == 'D' || byte == 'E' || byte == 'L'; }

// Columns a console gives a GBK line: two for a glyph, one for ASCII.
size_t columns(const std::string& line) {
    size_t width = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        // A lead byte takes its second byte with it, so the pair adds two columns and an ASCII
        // byte adds one.
        if (platform::is_gbk_lead(static_cast<unsigned char>(line[i]))) ++i, ++width;
        ++width;
    }
    return width;
}

TEST_F(NoticeFilesTest, TitleIsTheWholeFirstLineOfSeventeenBytes) {
    for (int n : {1, 2}) {
        SCOPED_TRACE(n);
        std::string text = read_notice_file(folder, n);
        // Stops the test here on a short text, since the walk below reads up to byte 16.
        ASSERT_GT(text.size(), 17u);
        EXPECT_EQ(text.find('\n'), 17u);
        // Steps glyph by glyph: a two-byte glyph that began at byte 16 would carry the count to 18
        // instead of 17.
        size_t i = 0;
        while (i < 17) i += platform::is_gbk_lead(static_cast<unsigned char>(text[i])) ? 2 : 1;
        EXPECT_EQ(i, 17u) << "the title ends inside a glyph";
    }
}

TEST_F(NoticeFilesTest, NoGlyphOfTheBodyIsTakenForAMarker) {
    for (int n : {1, 2}) {
        SCOPED_TRACE(n);
        std::string body = read_notice_file(folder, n).substr(17);
        for (size_t i = 0; i < body.size(); ++i) {
            auto byte = static_cast<unsigned char>(body[i]);
            if (platform::is_gbk_lead(byte)) {
                ASSERT_LT(i + 1, body.size()) << "a glyph cut off at the end";
                auto trail = static_cast<unsigned char>(body[++i]);
                EXPECT_TRUE(trail >= 0x40 && trail <= 0xFE && trail != 0x7F) << "not GBK at byte " << i;
                // Second bytes start at 0x40 and so can equal D, E or L (0x44, 0x45, 0x4C).
                // Replace such a glyph in the notice if this fails, as the board would split it.
                EXPECT_FALSE(is_marker(trail)) << "glyph " << utf8(body.substr(i - 1, 2)) << " at byte " << i;
            } else {
                EXPECT_TRUE(byte == '\n' || (byte >= 0x20 && byte < 0x7F)) << "control byte at " << i;
            }
        }
    }
}

TEST_F(NoticeFilesTest, BothPagesFitAnEightyColumnConsole) {
    script("key d\nkey x\n");
    EXPECT_TRUE(returns([&] { notice_board_screen(console(), folder); }));
    std::istringstream lines(transcript());
    int pages = 0;
    for (std::string line; std::getline(lines, line);) {
        // The board dumps the screen at each wait for a key, so two scripted keys give two
        // headers, one for each page.
        if (line.starts_with("--- ")) ++pages;
        EXPECT_LE(columns(line), 80u) << utf8(line);
    }
    EXPECT_EQ(pages, 2);
    EXPECT_GBK_HAS(transcript(), "新·奇葩闯关记\n");  // the first page opens with the logo
}

}  // namespace
}  // namespace qbx::test
