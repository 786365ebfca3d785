// The level entry points. Each runs one whole level, its endings and its
// first-clear reward included, and returns to the chapter menu.
#pragma once

#include "platform/terminal.h"

namespace qbx {

void case1(platform::Terminal& handle);  // 第一关:初探矩阵
void case2(platform::Terminal& handle);  // 第二关:千万别手欠!
void case3(platform::Terminal& handle);  // 第三关:我的密码!
void case4(platform::Terminal& handle);  // 第四关:两面夹击
void case5(platform::Terminal& handle);  // 第五关:天黑请闭眼
void case6(platform::Terminal& handle);  // 第六关:防不胜防!
void case7(platform::Terminal& handle);  // 第七关:千万别手欠2(boss!)
void case8(platform::Terminal& handle);  // 第八关:计算小能手 (chapter two)

}  // namespace qbx
