/*
 * Builds and recognises one name pattern, so a change to either function needs the matching change
 * in the other.
 */
#include "platform/fresh_file_name.h"

#include <algorithm>

namespace qbx::platform {
namespace {

constexpr std::string_view TEMPORARY_END = ".tmp";

}  // namespace

std::string fresh_file_name(const std::string& path, long long process, unsigned serial, unsigned long long stamp) {
    return path + "." + std::to_string(process) + "-" + std::to_string(serial) + "-" + std::to_string(stamp) +
           std::string(TEMPORARY_END);
}

bool is_fresh_file_name(std::string_view entry, std::string_view name) {
    if (!entry.starts_with(name) || !entry.ends_with(TEMPORARY_END)) return false;
    entry.remove_prefix(name.size());
    entry.remove_suffix(TEMPORARY_END.size());
    // For the name "save", this refuses "save2.1-2-3.tmp", which belongs to "save2".
    if (!entry.starts_with('.')) return false;
    entry.remove_prefix(1);
    int fields = 0;
    // The <= lets an empty last field be seen: "1-2-" reaches i == 4, finds no digits and is
    // refused.
    for (std::size_t i = 0; i <= entry.size(); ++fields) {
        std::size_t end = std::min(entry.find('-', i), entry.size());
        std::string_view digits = entry.substr(i, end - i);
        if (digits.empty() || digits.size() > 18 || digits.find_first_not_of("0123456789") != std::string_view::npos)
            return false;
        i = end + 1;
    }
    return fields == 3;
}

}  // namespace qbx::platform
