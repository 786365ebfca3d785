/*
 * Matches the name at the front of a terminal's answer to a kind, and gives each kind a printable
 * name; both fall back to unknown.
 */
#include "platform/terminal_kind.h"

namespace qbx::platform {

std::string_view terminal_kind_name(TerminalKind kind) {
    switch (kind) {
        case TerminalKind::xterm: return "xterm";
        case TerminalKind::xterm_js: return "xterm.js";
        case TerminalKind::kitty: return "kitty";
        case TerminalKind::tmux: return "tmux";
        // Shares the final return with values outside the enum.
        case TerminalKind::unknown: break;
    }
    return "unknown";
}

TerminalKind terminal_kind_of(std::string_view version) {
    auto starts = [version](std::string_view name) {
        // The strict size test keeps version[name.size()] in range: "kitty(0.26.5)" has '(' at
        // index 5 and matches, a bare "kitty" does not.
        return version.size() > name.size() && version.substr(0, name.size()) == name &&
               (version[name.size()] == '(' || version[name.size()] == ' ');
    };
    if (starts("XTerm")) return TerminalKind::xterm;
    if (starts("xterm.js")) return TerminalKind::xterm_js;
    if (starts("kitty")) return TerminalKind::kitty;
    if (starts("tmux")) return TerminalKind::tmux;
    return TerminalKind::unknown;
}

}  // namespace qbx::platform
