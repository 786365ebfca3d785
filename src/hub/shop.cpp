// 老墨的良心商店: two items on the shelf, only the energy shotgun for sale.
// A purchase lives in memory until the next save.
#include "console/console.h"
#include "hub/screens.h"

namespace qbx {
namespace {

constexpr int PRICE = 60;

int item_colour(bool owned) { return owned ? BRIGHT_CYAN : GREY; }

// "label" in white, then the value in its own colour on the same line.
void field(Console& console, const char* label, int colour, const char* value) {
    put(console, WHITE, label);
    put(console, colour, value);
    put(console, "\n");
}

void draw_shop(Console& console, const SavedProgress& saved) {
    clear_screen(console);
    draw_logo(console);
    put(console, BRIGHT_BLUE, "老墨的良心商店-童叟无欺\n");
    put(console, WHITE, "温馨提示:老墨的商店绝对");
    put(console, BRIGHT_MAGENTA, "非常非常良心且便宜");
    put(console, WHITE, ",不骗人\nps:你购买的商品只有在标注的适用关卡中才能使用!\n");
    put(console, DARK_YELLOW, "剩余金币:");
    put(console, saved.coins);
    put(console, "\n\n");

    put(console, item_colour(saved.purchases.energy_shotgun), "商品1:[能量弹枪]\n");
    field(console, "能力值:", RED, "C");
    field(console,
          "描述:新手必备远程武器,价格便宜,子弹还能化为能量体穿墙攻击,买到就是赚到!\n"
          "使用方法:按下Ctrl+想要发射子弹的方向(如Ctrl+W,Ctrl+D)即可直接击中对应方向的敌人\n"
          "射程:",
          RED, "很近(2格)");
    field(console, "价格:", BRIGHT_GREEN, "60金币");
    put(console, WHITE, "适用关卡:暂时仅可用于1-5,1-7\n\n");

    put(console, item_colour(saved.purchases.energy_shield), "商品2:[能量护盾]\n");
    field(console, "能力值:", DARK_YELLOW, "B");
    put(console, WHITE, "描述:新手必备的防御器具,让你进可攻,退可守!\n");
    field(console, "价格:", BRIGHT_GREEN, "60金币");
    put(console, WHITE, "适用关卡:暂无\n\n");
    reset_colour(console);
}

void buy_shotgun(Console& console, SavedProgress& saved) {
    if (saved.coins >= PRICE && !saved.purchases.energy_shotgun) {
        put(console, BRIGHT_GREEN, "你成功买下了商品[能量弹枪]!\n");
        saved.coins -= PRICE;
        saved.purchases.energy_shotgun = true;
    } else if (saved.coins >= PRICE) {
        put(console, RED, "你已经购买过这件商品了\n");
    } else {
        put(console, RED, "金币不足,购买失败!\n");
    }
}

// The shield is on the shelf but not for sale, whatever the purse says.
void buy_shield(Console& console) { put(console, RED, "金币不足,购买失败!\n"); }

}  // namespace

void shop_screen(Game game) {
    Console& console = game.console;
    SavedProgress& saved = game.progress.saved;
    for (;;) {
        draw_shop(console, saved);
        wait_for_key(console);
        if (key_down(console, '1'))
            buy_shotgun(console, saved);
        else if (key_down(console, '2'))
            buy_shield(console);
        else
            return;
        reset_colour(console);
        sleep_seconds(console, 1);  // the answer stays up for a second, then the shelf is redrawn
    }
}

}  // namespace qbx
