#include "platform/file_replacement.h"
#include "progress/save_code.h"

namespace qbx {

// Replaced whole, so a crash or a full disk never leaves a truncated or
// empty save, and nothing lying in the save's way is written through.
bool write_save_file(const std::string& code) { return platform::replace_file(SAVE_FILE, code); }

}  // namespace qbx
