// GBK conversions through the Windows code page 936.
#include <windows.h>

#include "platform/gbk.h"
#include "platform/windows/wide.h"

namespace qbx::platform {

// Glyph by glyph, so that a byte which is not part of a valid glyph becomes
// one '?' and the byte after it is read afresh.
std::string gbk_to_utf8(std::string_view gbk) {
    std::wstring wide;
    for (std::size_t i = 0; i < gbk.size();) {
        auto byte = static_cast<unsigned char>(gbk[i]);
        wchar_t glyph = 0;
        if (byte < 0x80) {
            wide += static_cast<wchar_t>(byte);
            ++i;
        } else if (is_gbk_lead(byte) && i + 1 < gbk.size() &&
                   MultiByteToWideChar(GBK_CODE_PAGE, MB_ERR_INVALID_CHARS, gbk.data() + i, 2, &glyph, 1) == 1) {
            wide += glyph;
            i += 2;
        } else {
            wide += L'?';
            ++i;
        }
    }
    return narrow(wide, UTF8_CODE_PAGE);
}

// Invalid UTF-8 reads as U+FFFD, which GBK cannot hold: '?'.
std::string utf8_to_gbk(std::string_view utf8) { return narrow(widen(utf8, UTF8_CODE_PAGE)); }

}  // namespace qbx::platform
