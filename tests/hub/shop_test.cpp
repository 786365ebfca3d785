/*
 * Drives the shop with scripted keys and checks the shelf, the answers to a purchase and the coins
 * and goods left in progress. After an answer the shop waits a second, clears the screen and draws
 * the shelf again, so a purchase script needs one more key to leave. The virtual clock and the
 * transcript make that short-lived answer visible to the tests.
 */
#include "console/console.h"
#include "hub/screens.h"
#include "progress/progress.h"
#include "hub/hub_test.h"

namespace qbx::test {
namespace {

class ShopTest : public HubTest {};

TEST_F(ShopTest, ShelfInItsColours) {
    progress.saved.coins = 60;
    progress.saved.purchases.energy_shield = true;  // a shield flag from a save code
    auto& t = script("key x\n");
    play([&] { shop_screen(game()); });
    // The title of an article tells whether it is owned: 8 for the gun not yet bought, 11 for the
    // shield already held.
    EXPECT_GBK_EQ(colors(), LOGO_MARKS +
                                "\n"
                                "{9}老墨的良心商店-童叟无欺\n"
                                "温馨提示:老墨的商店绝对{13}非常非常良心且便宜{7},不骗人\n"
                                "ps:你购买的商品只有在标注的适用关卡中才能使用!\n"
                                "{6}剩余金币:60\n"
                                "\n"
                                "{8}商品1:[能量弹枪]\n"
                                "能力值:{4}C\n"
                                "描述:新手必备远程武器,价格便宜,子弹还能化为能量体穿墙攻击,买到就是赚到!\n"
                                "使用方法:按下Ctrl+想要发射子弹的方向(如Ctrl+W,Ctrl+D)即可直接击中对应方向的敌人\n"
                                "射程:{4}很近(2格)\n"
                                "价格:{10}60金币\n"
                                "适用关卡:暂时仅可用于1-5,1-7\n"
                                "\n"
                                "{11}商品2:[能量护盾]\n"
                                "能力值:{6}B\n"
                                "描述:新手必备的防御器具,让你进可攻,退可守!\n"
                                "价格:{10}60金币\n"
                                "适用关卡:暂无\n"
                                "\n");
    // Leaving without a purchase costs no waiting time.
    EXPECT_EQ(t.now_ms(), 0);
}

TEST_F(ShopTest, BuyingAndTheRefusals) {
    // The gun and shield columns are 0 or 1 and are turned into the flags of the record when a row
    // is set up.
    struct Case {
        const char* name;
        int coins, gun, shield;
        const char* keys;
        int answer_colour;
        std::string answer;
        int coins_after, gun_after;
        int gun_colour;  // of the gun's line on the shelf shown next
    };
    // The coins are tested before the ownership: with 50 coins an owned gun is refused for lack of
    // money, with 100 because it is owned. A sale takes 60, so 75 leaves 15. The shield is refused
    // even at 250 coins, far above its marked price.
    const Case cases[] = {
        {"60 coins buy the gun", 60, 0, 0, "1", 10, "你成功买下了商品[能量弹枪]!", 0, 1, 11},
        {"key 1 wins over key 2", 75, 0, 0, "1 2", 10, "你成功买下了商品[能量弹枪]!", 15, 1, 11},
        {"owned, with coins to spare", 100, 1, 0, "1", 4, "你已经购买过这件商品了", 100, 1, 11},
        {"owned, short of coins", 50, 1, 0, "1", 4, "金币不足,购买失败!", 50, 1, 11},
        {"short of coins", 59, 0, 0, "1", 4, "金币不足,购买失败!", 59, 0, 8},
        {"the shield is never sold", 250, 0, 0, "2", 4, "金币不足,购买失败!", 250, 0, 8},
        {"not even when owned", 250, 0, 1, "2", 4, "金币不足,购买失败!", 250, 0, 8},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        progress = {};
        progress.saved.coins = k.coins;
        progress.saved.purchases = {.energy_shotgun = k.gun != 0, .energy_shield = k.shield != 0};
        // Colour marks in the transcript show the answer before it is cleared.
        auto& t = script("key " + std::string(k.keys) + "\nkey x\n", true);
        // The first key line buys or is refused, and the x after it ends the visit from the
        // redrawn shelf.
        play([&] { shop_screen(game()); });
        // The answer is the last line before the clear.
        EXPECT_GBK_HAS(t.transcript(), "{" + std::to_string(k.answer_colour) + "}" + k.answer + "\n--- ");
        // The clock is read after the shop was left, so the second belongs to the answer alone and
        // the x adds nothing.
        EXPECT_EQ(t.now_ms(), 1000);  // shown for one second
        EXPECT_EQ(progress.saved.coins, k.coins_after);
        EXPECT_EQ(progress.saved.purchases.energy_shotgun, k.gun_after);
        EXPECT_EQ(progress.saved.purchases.energy_shield, k.shield);
        // This shelf was drawn after the answer, so it must already show the new balance.
        EXPECT_GBK_HAS(t.screen_colors(), "{6}剩余金币:" + std::to_string(k.coins_after) + "\n");
        EXPECT_GBK_HAS(t.screen_colors(), "{" + std::to_string(k.gun_colour) + "}商品1:[能量弹枪]");
        EXPECT_GBK_LACKS(t.screen(), k.answer);  // the next shelf no longer shows it
    }
}

TEST_F(ShopTest, AnyOtherKeyOrNoneLeaves) {
    for (const char* key : {"key s\n", "tap 1\n", "key enter\n"}) {
        SCOPED_TRACE(key);
        // Exactly the price of the gun: if the tapped 1 were taken as a purchase, the coins would
        // drop to 0 and the flag would be set.
        progress.saved.coins = 60;
        script(key);
        EXPECT_TRUE(returns([&] { shop_screen(game()); }));
        EXPECT_EQ(progress.saved.coins, 60);
        EXPECT_EQ(progress.saved.purchases.energy_shotgun, 0);
    }
}

}  // namespace
}  // namespace qbx::test
