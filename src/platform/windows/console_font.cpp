#include "platform/windows/console_font.h"

#include <windows.h>

#include <cstdlib>
#include <cwchar>
#include <vector>

#include "platform/window_title.h"
#include "platform/windows/console_kind.h"
#include "platform/windows/wide.h"

namespace qbx::platform {
namespace {

// The font the console had before the game switched it, and its screen
// buffer; set only while the switch lasts.
HANDLE switched_output = nullptr;
CONSOLE_FONT_INFOEX player_font{};

// GDI stands another font in for a face it does not have: the face must
// be the one asked for, and it must hold every glyph of the game's title.
bool shows_game_glyphs(const wchar_t* face) {
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return false;
    LOGFONTW wanted{};
    wanted.lfHeight = 16;
    wanted.lfCharSet = DEFAULT_CHARSET;
    wcsncpy(wanted.lfFaceName, face, LF_FACESIZE - 1);
    HFONT font = CreateFontIndirectW(&wanted);
    bool shows = false;
    if (font) {
        HGDIOBJ before = SelectObject(dc, font);
        wchar_t got[LF_FACESIZE] = L"";
        std::wstring glyphs = widen(WINDOW_TITLE);
        std::vector<WORD> indices(glyphs.size());
        shows = GetTextFaceW(dc, LF_FACESIZE, got) > 0 && _wcsicmp(got, face) == 0 &&
                GetGlyphIndicesW(dc, glyphs.c_str(), static_cast<int>(glyphs.size()), indices.data(),
                                 GGI_MARK_NONEXISTING_GLYPHS) != GDI_ERROR;
        for (WORD index : indices) shows = shows && index != 0xFFFF;
        SelectObject(dc, before);
        DeleteObject(font);
    }
    DeleteDC(dc);
    return shows;
}

bool current_font(HANDLE output, CONSOLE_FONT_INFOEX& font) {
    font = {};
    font.cbSize = sizeof font;
    return GetCurrentConsoleFontEx(output, FALSE, &font);
}

}  // namespace

std::wstring console_font_face(void* output) {
    CONSOLE_FONT_INFOEX font;
    return current_font(output, font) ? font.FaceName : L"";
}

std::string show_game_glyphs(void* output) {
    CONSOLE_FONT_INFOEX font;
    if (switched_output || !console_window_shown() || !current_font(output, font) || shows_game_glyphs(font.FaceName))
        return "";
    for (const wchar_t* face : CHINESE_CONSOLE_FONTS) {
        if (!shows_game_glyphs(face)) continue;
        CONSOLE_FONT_INFOEX chinese = font;
        // A TrueType font of the same height; its width follows.
        chinese.dwFontSize.X = 0;
        chinese.FontFamily = FF_DONTCARE;  // the face decides
        chinese.FontWeight = FW_NORMAL;
        wcsncpy(chinese.FaceName, face, LF_FACESIZE - 1);
        chinese.FaceName[LF_FACESIZE - 1] = L'\0';
        if (!SetCurrentConsoleFontEx(output, FALSE, &chinese)) continue;
        player_font = font;
        switched_output = output;
        std::atexit(restore_console_font);
        return "";
    }
    return under_wine() ? "No Chinese in this console's font: install fonts-wqy-zenhei. Press a key."
                        : "No Chinese in this console's font: set NSimSun (Properties > Font). Press a key.";
}

void restore_console_font() {
    if (!switched_output) return;
    SetCurrentConsoleFontEx(switched_output, FALSE, &player_font);
    switched_output = nullptr;
}

}  // namespace qbx::platform
