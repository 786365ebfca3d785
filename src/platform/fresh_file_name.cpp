/*
 * Builds the name of a fresh file and reads the process number back out of such a name; the two
 * agree on the dot, the order of the dash-separated numbers and the ending, so they must change
 * together.
 */
#include "platform/fresh_file_name.h"

#include <algorithm>
#include <cstdint>

namespace qbx::platform {
namespace {

constexpr std::string_view TEMPORARY_END = ".tmp";

}  // namespace

std::string fresh_file_name(const std::string& path, long long process, unsigned serial, unsigned long long stamp) {
    return path + "." + std::to_string(process) + "-" + std::to_string(serial) + "-" + std::to_string(stamp) +
           std::string(TEMPORARY_END);
}

long long fresh_file_maker(std::string_view entry, std::string_view name) {
    if (!entry.starts_with(name) || !entry.ends_with(TEMPORARY_END)) return 0;
    entry.remove_prefix(name.size());
    entry.remove_suffix(TEMPORARY_END.size());
    if (!entry.starts_with('.')) return 0;
    entry.remove_prefix(1);
    long long process = 0;
    int fields = 0;
    // One step past the last character is let in, so that an empty last field is seen and refused:
    // "12-3-" gives 0.
    for (std::size_t i = 0; i <= entry.size(); ++fields) {
        std::size_t end = std::min(entry.find('-', i), entry.size());
        std::string_view digits = entry.substr(i, end - i);
        // Eighteen digits always fit a long long, so stoll cannot throw.
        if (digits.empty() || digits.size() > 18 || digits.find_first_not_of("0123456789") != std::string_view::npos)
            return 0;
        if (fields == 0) process = std::stoll(std::string(digits));
        i = end + 1;
    }
    return fields == 3 && process > 0 && process <= INT32_MAX ? process : 0;
}

}  // namespace qbx::platform
