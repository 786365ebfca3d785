// How the command line says why the program cannot go on.
#pragma once

#include <cstdio>
#include <string>

#include "platform/stdio_stream.h"
#include "platform/wrap_words.h"

namespace qbx {

// The message on standard error, after the program's name, laid out for
// the terminal.
inline void tell_error(const std::string& message) {
    platform::write_all(stderr, platform::wrap_words("qbx: " + message) + "\n");
}

}  // namespace qbx
