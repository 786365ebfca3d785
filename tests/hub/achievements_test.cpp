/*
 * Shows the achievements page for none, all and one of the three flags and compares the coloured
 * text. Each test scripts the key that leaves the page, runs the screen and then reads what was
 * drawn. Colour 8 marks a locked title and 10 a won one.
 */
#include "console/console.h"
#include "hub/hub_test.h"
#include "hub/screens.h"
#include "progress/progress.h"

namespace qbx::test {
namespace {

class AchievementsTest : public HubTest {};

// Relies on the fixture's progress starting with no achievement won.
TEST_F(AchievementsTest, AllLockedInGrey) {
    script("key x\n");
    EXPECT_TRUE(returns([&] { achievements_screen(console(), progress.saved.achievements); }));
    // A locked entry keeps its title and difficulty but shows "-" for condition and description,
    // then a hint. The third entry's hint is worded differently from the other two.
    EXPECT_GBK_EQ(colors(),
                  "{9}成就列表(3)\n"
                  "{8}成就1:[数学天才!]\n"
                  "获得难度:简单\n获得条件:-\n描述:-\n该成就暂未解锁,快去冒险模式探险吧!\n"
                  "{8}成就2:[极限拉扯I]\n"
                  "获得难度:中等\n获得条件:-\n描述:-\n该成就暂未解锁,快去冒险模式探险吧!\n"
                  "{8}成就3:['钞'能力的力量!]\n"
                  "获得难度:中等\n获得条件:-\n描述:-\n该成就暂未解锁,快去自行探索吧!\n"
                  "\n"
                  "按任意键返回首页\n");
}

// A won entry shows its condition and description, and the hint line is gone.
TEST_F(AchievementsTest, AllWonInGreenWithTheirStories) {
    progress.saved.achievements = {.math_genius = true, .close_chase = true, .power_of_money = true};
    script("key x\n");
    EXPECT_TRUE(returns([&] { achievements_screen(console(), progress.saved.achievements); }));
    EXPECT_GBK_EQ(colors(),
                  "{9}成就列表(3)\n"
                  "{10}成就1:[数学天才!]\n"
                  "获得难度:简单\n获得条件:在第四关内使用电视收听怪咖的发言\n描述:谁教你这么计算的???\n"
                  "{10}成就2:[极限拉扯I]\n"
                  "获得难度:中等\n获得条件:在第五关触发机制怪并在追逐中成功抵达终点\n"
                  "描述:都说怪物很厉害,原来不过如此!\n"
                  "{10}成就3:['钞'能力的力量!]\n"
                  "获得难度:中等\n获得条件:通关1-6在商店购买到[能量弹枪]后,回头打败1-5的怪物\n"
                  "描述:怪物:难道这就是钞能力的火力吗...\n"
                  "\n"
                  "按任意键返回首页\n");
}

TEST_F(AchievementsTest, EachAchievementShowsByItsOwnFlag) {
    // Only the middle flag is set, so a screen that mixed up the flags would colour the wrong
    // title.
    progress.saved.achievements.close_chase = true;
    script("tap x\n");  // any key returns, even one already released
    EXPECT_TRUE(returns([&] { achievements_screen(console(), progress.saved.achievements); }));
    EXPECT_GBK_HAS(colors(), "{8}成就1:[数学天才!]\n获得难度:简单\n获得条件:-\n");
    EXPECT_GBK_HAS(colors(), "{10}成就2:[极限拉扯I]\n获得难度:中等\n获得条件:在第五关");
    EXPECT_GBK_HAS(colors(), "{8}成就3:['钞'能力的力量!]\n获得难度:中等\n获得条件:-\n");
}

}  // namespace
}  // namespace qbx::test
