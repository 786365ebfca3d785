#include "progress/save_code.h"

#include <signal.h>
#include <sys/resource.h>

#include <filesystem>

#include "progress/progress.h"
#include "support/test_support.h"

namespace qbx::test {
namespace {

class SaveCodeTest : public GameTest {
protected:
    std::size_t files_in_folder() const {
        auto entries = std::filesystem::directory_iterator(dir_);
        return static_cast<std::size_t>(std::distance(begin(entries), end(entries)));
    }
};

// Files this process writes stop growing at `bytes`, as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &previous_);
        signal_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        signal(SIGXFSZ, signal_);
    }

private:
    rlimit previous_;
    void (*signal_)(int);
};

TEST_F(SaveCodeTest, EncodesEveryPosition) {
    struct Case {
        int coin, levels1, levels2;
        int ac[3], shop[2];
        const char* code;
    } cases[] = {
        {0, 0, 0, {0, 0, 0}, {0, 0}, "Q0000"},
        {95, 1, 0, {1, 0, 0}, {0, 0}, "Pa100"},   // the units are lost
        {250, 7, 1, {1, 1, 1}, {1, 0}, "Mg71a"},
        {259, 7, 1, {1, 1, 1}, {1, 1}, "Mg73a"},  // the last character is 250
        {900, 3, 0, {0, 1, 0}, {0, 1}, "Mc220"},  // 260 and more stay on 250
        {60, 2, 0, {2, 0, 1}, {1, 5}, "Ub410"},   // only a flag of exactly 1 counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(out(c.coin, c.levels1, c.levels2, c.ac, c.shop), c.code);
    }
}

TEST_F(SaveCodeTest, DecodesTypedCodes) {
    struct Case {
        const char* code;
        int coin, cs1, cs2, ac[3], shop[2];
        bool flag_error;  // "读入数据错误" shown
        int result;       // 1: error 0x01
    } cases[] = {
        {"Q0000", 0, 0, 0, {0, 0, 0}, {0, 0}, false, 0},
        {"Ag71a", 100, 7, 1, {1, 1, 1}, {1, 0}, false, 0},
        {"Qgb1a", 0, 7, 1, {1, 1, 0}, {1, 0}, false, 0},  // b: index 11
        {"QgB1a", 0, 7, 1, {1, 1, 0}, {1, 0}, false, 0},  // flags ignore case
        {"Q0z30", 0, 0, 0, {1, 1, 0}, {1, 1}, false, 0},  // z: 35 = 0b100011
        {"q0000", 0, 0, 0, {0, 0, 0}, {0, 0}, false, 0},  // unknown coin character: 0, silently
        {"Q0!20", 0, 0, 0, {0, 0, 0}, {0, 1}, true, 0},   // bad flag: that record cleared
        {"Q00", 0, 0, 0, {0, 0, 0}, {0, 0}, true, 1},     // short: flag error, then 0x01
        {"Q5000", 0, 0, 0, {0, 0, 0}, {0, 0}, false, 1},
        {"Qh000", 0, 0, 0, {0, 0, 0}, {0, 0}, false, 1},
        {"QA000", 0, 0, 0, {0, 0, 0}, {0, 0}, false, 1},
        {"Q000h", 0, 0, 0, {0, 0, 0}, {0, 0}, false, 1},
        {"Q0000extra", 0, 0, 0, {0, 0, 0}, {0, 0}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        auto& t = script("");
        SavedProgress saved;
        int result = decode(t, c.code, saved);
        EXPECT_EQ(result, c.result);
        if (result == 0) {
            EXPECT_EQ(saved.coin, c.coin);
            EXPECT_EQ(saved.cs1, c.cs1);
            EXPECT_EQ(saved.cs2, c.cs2);
            EXPECT_EQ(std::vector<int>(saved.ac, saved.ac + 3), std::vector<int>(c.ac, c.ac + 3));
            EXPECT_EQ(std::vector<int>(saved.shop, saved.shop + 2), std::vector<int>(c.shop, c.shop + 2));
        }
        EXPECT_EQ(t.screen().find("读入数据错误,请检查你的输入") != std::string::npos, c.flag_error);
        EXPECT_EQ(t.screen().find("读入存档码错误,代码:0x01") != std::string::npos, c.result == 1);
    }
}

TEST_F(SaveCodeTest, ErrorsAreRedAndWaitASecond) {
    auto& t = script("");
    SavedProgress saved;
    EXPECT_EQ(decode(t, "Q0?0h", saved), 1);
    EXPECT_GBK_EQ(t.screen_colors(), "{12}读入数据错误,请检查你的输入\n{12}读入存档码错误,代码:0x01\n");
    EXPECT_EQ(t.now_ms(), 2000);
    EXPECT_EQ(t.attribute(), 7);
}

TEST_F(SaveCodeTest, RoundTripKeepsEverythingButTheUnits) {
    const int ac_in[3] = {1, 0, 1}, shop_in[2] = {0, 1};
    auto& t = script("");
    SavedProgress saved;
    ASSERT_EQ(decode(t, out(137, 5, 0, ac_in, shop_in), saved), 0);
    EXPECT_EQ(saved.coin, 130);
    EXPECT_EQ(saved.cs1, 5);
    EXPECT_EQ(saved.ac[0] + 2 * saved.ac[1] + 4 * saved.ac[2], 5);
    EXPECT_EQ(saved.shop[0] + 2 * saved.shop[1], 2);
}

TEST_F(SaveCodeTest, SaveFileHoldsOneCodeWithoutLineEnd) {
    ASSERT_TRUE(output("Rc000"));
    ASSERT_TRUE(output("Q0000"));
    EXPECT_EQ(file("userdata.txt"), "Q0000");
    EXPECT_EQ(files_in_folder(), 1u);  // no temporary file left
}

TEST_F(SaveCodeTest, FailedSaveKeepsTheOldFileAndSaysSo) {
    ASSERT_TRUE(output("Rc000"));
    auto& t = script("");
    {
        FileSizeLimit disk_full(3);  // the new code is cut short
        EXPECT_FALSE(save_progress(t, "Q0000"));
    }
    EXPECT_EQ(file("userdata.txt"), "Rc000");
    EXPECT_EQ(files_in_folder(), 1u);
    EXPECT_GBK_EQ(t.screen_colors(), "{12}存档失败:无法写入./file/userdata.txt,请记下你的存档码:Q0000\n");
}

// A link where an older game kept its temporary file (or anything else in
// the folder) is never written through.
TEST_F(SaveCodeTest, SavingNeverWritesThroughALink) {
    write_file("victim.txt", "precious");
    std::filesystem::create_symlink(dir_ / "victim.txt", dir_ / "userdata.txt.tmp");
    ASSERT_TRUE(output("Q0000"));
    EXPECT_EQ(file("victim.txt"), "precious");
    EXPECT_EQ(file("userdata.txt"), "Q0000");
}

}  // namespace
}  // namespace qbx::test
