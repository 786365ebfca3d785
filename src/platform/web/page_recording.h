// The recording of the game being played in the page, kept by the page as
// it grows (the same format as a --record file), so that the player can
// share the run so far at any time.
#pragma once

#include <ostream>
#include <streambuf>

namespace qbx::platform {

class PageRecording : private std::streambuf, public std::ostream {
public:
    PageRecording() : std::ostream(this) {}

private:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* bytes, std::streamsize count) override;
};

}  // namespace qbx::platform
