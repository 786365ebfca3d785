#include "platform/gbk.h"

namespace qbx::platform {

std::string whole_glyphs(std::string_view gbk, unsigned char& lead) {
    std::string whole;
    whole.reserve(gbk.size() + 1);
    for (char c : gbk) {
        auto b = static_cast<unsigned char>(c);
        if (lead) {
            bool trail = is_gbk_trail(b);
            if (trail) {
                whole += static_cast<char>(lead);
                whole += c;
            }
            lead = 0;
            if (trail) continue;
        }
        if (is_gbk_lead(b))
            lead = b;
        else
            whole += c;
    }
    return whole;
}

}  // namespace qbx::platform
