#include "platform/web/page_recording.h"

#include "platform/web/viewer_bridge.h"

namespace qbx::platform {

// Nothing is buffered here: the recorder writes whole lines.
PageRecording::int_type PageRecording::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char byte = traits_type::to_char_type(c);
    qbx_page_record(&byte, 1);
    return c;
}

std::streamsize PageRecording::xsputn(const char* bytes, std::streamsize count) {
    qbx_page_record(bytes, static_cast<int>(count));
    return count;
}

}  // namespace qbx::platform
