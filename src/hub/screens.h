// The screens the main menu opens.
#pragma once

#include "platform/terminal.h"

namespace qbx {

void atimet(platform::Terminal& handle);                             // achievements
void ctrl(platform::Terminal& handle, platform::Terminal& window);   // settings console
void notice(platform::Terminal& handle);                             // notice board
void ch_case1(platform::Terminal& handle);                           // chapter one
void ch_case2(platform::Terminal& handle);                           // chapter two
void cmd(platform::Terminal& handle);                                // command console
void shop_list(platform::Terminal& handle);                          // shop

}  // namespace qbx
