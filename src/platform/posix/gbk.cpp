// GBK conversions through iconv (glibc, macOS and the BSDs all have GBK;
// musl, the C library of Alpine Linux and of Emscripten, only decodes it).
#include "platform/gbk.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

#include "platform/ansi/gbk_encoder.h"

namespace qbx::platform {
namespace {

std::string convert(const char* to, const char* from, std::string_view in) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    std::string converted;
    char* src = const_cast<char*>(in.data());
    size_t src_left = in.size();
    char buffer[256];
    while (src_left > 0) {
        char* dst = buffer;
        size_t dst_left = sizeof buffer;
        size_t rc = iconv(cd, &src, &src_left, &dst, &dst_left);
        converted.append(buffer, dst - buffer);
        if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
            // Invalid or incomplete sequence: show one mark and skip a byte.
            converted += '?';
            ++src;
            --src_left;
        }
    }
    iconv_close(cd);
    return converted;
}

}  // namespace

std::string gbk_to_utf8(std::string_view gbk) { return convert("UTF-8", "GBK", gbk); }
// Where iconv only decodes GBK, its decoder turned around: a session's
// lines are read in the web page too.
std::string utf8_to_gbk(std::string_view utf8) {
    static const bool iconv_encodes = [] {
        iconv_t cd = iconv_open("GBK", "UTF-8");
        if (cd == reinterpret_cast<iconv_t>(-1)) return false;
        iconv_close(cd);
        return true;
    }();
    if (iconv_encodes) return convert("GBK", "UTF-8", utf8);
    static const GbkEncoder encoder(gbk_to_utf8);
    return encoder.encode(utf8);
}

}  // namespace qbx::platform
