// Which terminal the game draws on, as far as it tells: the painter picks
// what that terminal does cheaply. A terminal that does not say keeps the
// painter's general choice.
#pragma once

#include <string_view>

namespace qbx::platform {

enum class TerminalKind { unknown, xterm, xterm_js, kitty, tmux };

inline constexpr TerminalKind ALL_TERMINAL_KINDS[] = {TerminalKind::unknown, TerminalKind::xterm,
                                                      TerminalKind::xterm_js, TerminalKind::kitty, TerminalKind::tmux};

std::string_view terminal_kind_name(TerminalKind kind);

// The kind a terminal's name and version (its answer to XTVERSION,
// CSI > 0 q: "XTerm(379)", "kitty(0.26.5)", "tmux 3.3a") names.
TerminalKind terminal_kind_of(std::string_view version);

}  // namespace qbx::platform
