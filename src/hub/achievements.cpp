// The achievements list: what each achievement asks for once it is won,
// placeholders while it is not.
#include "console/console.h"
#include "hub/screens.h"

namespace qbx {
namespace {

struct Entry {
    bool Achievements::*won;
    const char* title;
    const char* unlocked;
    const char* locked;
};

// In the order of the save code's bits.
const Entry ENTRIES[] = {
    {&Achievements::math_genius, "成就1:[数学天才!]",
     "获得难度:简单\n获得条件:在第四关内使用电视收听怪咖的发言\n描述:谁教你这么计算的???",
     "获得难度:简单\n获得条件:-\n描述:-\n该成就暂未解锁,快去冒险模式探险吧!"},
    {&Achievements::close_chase, "成就2:[极限拉扯I]",
     "获得难度:中等\n获得条件:在第五关触发机制怪并在追逐中成功抵达终点\n描述:都说怪物很厉害,原来不过如此!",
     "获得难度:中等\n获得条件:-\n描述:-\n该成就暂未解锁,快去冒险模式探险吧!"},
    {&Achievements::power_of_money, "成就3:['钞'能力的力量!]",
     "获得难度:中等\n获得条件:通关1-6在商店购买到[能量弹枪]后,回头打败1-5的怪物\n描述:怪物:难道这就是钞能力的火力吗...",
     "获得难度:中等\n获得条件:-\n描述:-\n该成就暂未解锁,快去自行探索吧!"},
};

}  // namespace

void achievements_screen(Console& console, const Achievements& achievements) {
    put(console, BRIGHT_BLUE, "成就列表(3)\n");
    for (const Entry& a : ENTRIES) {
        bool won = achievements.*a.won;
        put(console, won ? BRIGHT_GREEN : GREY, a.title);
        put(console, "\n");
        reset_colour(console);
        put(console, won ? a.unlocked : a.locked);
        put(console, "\n");
    }
    put(console, "\n按任意键返回首页\n");
    wait_for_key(console);
}

}  // namespace qbx
