// The level entry points. Each runs one whole level, its endings and its
// first-clear reward included, and returns to the chapter menu.
#pragma once

#include "levels/game.h"

namespace qbx {

void play_level1(Game game);  // 第一关:初探矩阵
void play_level2(Game game);  // 第二关:千万别手欠!
void play_level3(Game game);  // 第三关:我的密码!
void play_level4(Game game);  // 第四关:两面夹击
void play_level5(Game game);  // 第五关:天黑请闭眼
void play_level6(Game game);  // 第六关:防不胜防!
void play_level7(Game game);  // 第七关:千万别手欠2(boss!)
void play_level8(Game game);  // 第八关:计算小能手 (chapter two)

}  // namespace qbx
