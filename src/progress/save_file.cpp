#include "progress/save_code.h"

namespace qbx {

// Replaced whole, so a crash or a full disk never leaves a truncated or
// empty save, and nothing lying in the save's way is written through.
bool write_save_file(const platform::SaveFolder& folder, const std::string& code) {
    return folder.replace(SAVE_FILE, code);
}

}  // namespace qbx
