// A Windows command line built from an argument vector, quoted so that the
// program's C runtime (and CommandLineToArgvW) splits it back into exactly
// these arguments: nothing in an argument can add another one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qbx::platform {

std::wstring quote_argument(std::wstring_view argument);
std::wstring command_line(const std::vector<std::wstring>& argv);

}  // namespace qbx::platform
