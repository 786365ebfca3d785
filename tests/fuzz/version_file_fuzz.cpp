// libFuzzer target for the update check's reading of data.txt: whatever
// the server sent, the first line and the news it announces.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "progress/version_file.h"

using namespace qbx;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view file(reinterpret_cast<const char*>(data), size);
    std::string line = version_line(file);
    if (line.size() > VERSION_LINE_LIMIT || line.find('\n') != std::string::npos || file.substr(0, line.size()) != line)
        std::abort();
    unsigned char first = file.empty() ? 0 : static_cast<unsigned char>(file[0]);
    if (announces_news(line) != (first > '3' && first <= 0x7F)) std::abort();
    return 0;
}
