// The two notice files that ship with the game, read as the board reads
// them: their titles and bodies must survive the byte-wise markup.
#include <filesystem>
#include <sstream>

#include "hub/hub_test.h"
#include "hub/notice_board.h"
#include "hub/screens.h"
#include "platform/gbk.h"

namespace qbx::test {
namespace {

class NoticeFilesTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        // The base set-up runs first because the copy goes into the fixture's dir_. The tests then
        // read the shipped files without touching the originals.
        std::filesystem::copy(QBX_SOURCE_DIR "/strings", dir_ / "strings");
    }
};

// These are the bytes the board acts on in a body. A marker added to the board must be added here
// as well, or the glyph check below will miss it.
bool is_marker(unsigned char byte) { return byte == ' ' || byte == 'D' || byte == 'E' || byte == 'L'; }

// Columns a console gives a GBK line: two for a glyph, one for ASCII.
size_t columns(const std::string& line) {
    size_t width = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        // The extra step skips the trail byte and counts the second column, so one letter and one
        // glyph make 3.
        if (platform::is_gbk_lead(static_cast<unsigned char>(line[i]))) ++i, ++width;
        ++width;
    }
    return width;
}

TEST_F(NoticeFilesTest, TitleIsTheWholeFirstLineOfSeventeenBytes) {
    for (int n : {1, 2}) {
        SCOPED_TRACE(n);
        std::string text = read_notice_file(n);
        // Stops the test here if the file is too short, since the walk below indexes the first 17
        // bytes.
        ASSERT_GT(text.size(), 17u);
        EXPECT_EQ(text.find('\n'), 17u);
        // Steps glyph by glyph. A two-byte glyph starting on the 17th byte would carry i to 18.
        size_t i = 0;
        while (i < 17) i += platform::is_gbk_lead(static_cast<unsigned char>(text[i])) ? 2 : 1;
        EXPECT_EQ(i, 17u) << "the title ends inside a glyph";
    }
}

TEST_F(NoticeFilesTest, NoGlyphOfTheBodyIsTakenForAMarker) {
    for (int n : {1, 2}) {
        SCOPED_TRACE(n);
        std::string body = read_notice_file(n).substr(17);
        for (size_t i = 0; i < body.size(); ++i) {
            auto byte = static_cast<unsigned char>(body[i]);
            if (platform::is_gbk_lead(byte)) {
                ASSERT_LT(i + 1, body.size()) << "a glyph cut off at the end";
                // Consumes the trail byte together with its lead. Trail bytes start at 0x40, so
                // they can equal the letters D, E or L, which the board would then take for
                // markup.
                auto trail = static_cast<unsigned char>(body[++i]);
                EXPECT_TRUE(trail >= 0x40 && trail <= 0xFE && trail != 0x7F) << "not GBK at byte " << i;
                EXPECT_FALSE(is_marker(trail)) << "glyph " << utf8(body.substr(i - 1, 2)) << " at byte " << i;
            } else {
                EXPECT_TRUE(byte == '\n' || (byte >= 0x20 && byte < 0x7F)) << "control byte at " << i;
            }
        }
    }
}

TEST_F(NoticeFilesTest, BothPagesFitAnEightyColumnConsole) {
    // D shows the second page and x closes the board, so exactly two dumps are expected.
    script("key d\nkey x\n");
    EXPECT_TRUE(returns([&] { notice_board_screen(console()); }));
    std::istringstream lines(transcript());
    int pages = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("--- ")) ++pages;
        EXPECT_LE(columns(line), 80u) << utf8(line);
    }
    EXPECT_EQ(pages, 2);
    EXPECT_GBK_HAS(transcript(), "新·奇葩闯关记\n");  // the first page opens with the logo
}

}  // namespace
}  // namespace qbx::test
