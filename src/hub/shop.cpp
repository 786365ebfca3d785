// 老墨的良心商店: two items on the shelf, only the energy shotgun for sale.
// A purchase lives in memory until the next save.
#include "console/console.h"
#include "hub/screens.h"
#include "progress/progress.h"

namespace qbx {
namespace {

constexpr int PRICE = 60;

int item_colour(int owned) { return owned != 0 ? BRIGHT_CYAN : GREY; }

// "label" in white, then the value in its own colour on the same line.
void field(Terminal& handle, const char* label, int colour, const char* value) {
    put(handle, WHITE, label);
    put(handle, colour, value);
    put(handle, "\n");
}

void draw_shop(Terminal& handle) {
    cls();
    logo(handle);
    put(handle, BRIGHT_BLUE, "老墨的良心商店-童叟无欺\n");
    put(handle, WHITE, "温馨提示:老墨的商店绝对");
    put(handle, BRIGHT_MAGENTA, "非常非常良心且便宜");
    put(handle, WHITE, ",不骗人\nps:你购买的商品只有在标注的适用关卡中才能使用!\n");
    put(handle, DARK_YELLOW, "剩余金币:");
    put(handle, coin);
    put(handle, "\n\n");

    put(handle, item_colour(shop[0]), "商品1:[能量弹枪]\n");
    field(handle, "能力值:", RED, "C");
    field(handle,
          "描述:新手必备远程武器,价格便宜,子弹还能化为能量体穿墙攻击,买到就是赚到!\n"
          "使用方法:按下Ctrl+想要发射子弹的方向(如Ctrl+W,Ctrl+D)即可直接击中对应方向的敌人\n"
          "射程:",
          RED, "很近(2格)");
    field(handle, "价格:", BRIGHT_GREEN, "60金币");
    put(handle, WHITE, "适用关卡:暂时仅可用于1-5,1-7\n\n");

    put(handle, item_colour(shop[1]), "商品2:[能量护盾]\n");
    field(handle, "能力值:", DARK_YELLOW, "B");
    put(handle, WHITE, "描述:新手必备的防御器具,让你进可攻,退可守!\n");
    field(handle, "价格:", BRIGHT_GREEN, "60金币");
    put(handle, WHITE, "适用关卡:暂无\n\n");
    colorclear(handle);
}

void buy_shotgun(Terminal& handle) {
    if (coin >= PRICE && shop[0] == 0) {
        put(handle, BRIGHT_GREEN, "你成功买下了商品[能量弹枪]!\n");
        coin -= PRICE;
        shop[0] = 1;
    } else if (coin >= PRICE) {
        put(handle, RED, "你已经购买过这件商品了\n");
    } else {
        put(handle, RED, "金币不足,购买失败!\n");
    }
}

// The shield is on the shelf but not for sale, whatever the purse says.
void buy_shield(Terminal& handle) { put(handle, RED, "金币不足,购买失败!\n"); }

}  // namespace

void shop_list(Terminal& handle) {
    for (;;) {
        draw_shop(handle);
        pause();
        if (key_down('1'))
            buy_shotgun(handle);
        else if (key_down('2'))
            buy_shield(handle);
        else
            return;
        colorclear(handle);
        wait(1);  // the answer stays up for a second, then the shelf is redrawn
    }
}

}  // namespace qbx
