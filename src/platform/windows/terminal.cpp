#include "platform/windows/terminal.h"

#include <windows.h>
#include <timeapi.h>

#include <optional>
#include <utility>

#include "platform/exit_status.h"
#include "platform/windows/console_font.h"
#include "platform/windows/console_kind.h"
#include "platform/windows/console_output.h"
#include "platform/windows/key_event.h"
#include "platform/windows/process.h"
#include "platform/windows/wide.h"

namespace qbx::platform {
namespace {

// Ctrl+C ends a line read at once, but its signal reaches the control
// handler on another thread a moment later.
constexpr DWORD INTERRUPT_GRACE_MS = 500;

std::int64_t monotonic_ns() {
    static const std::int64_t frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<std::int64_t>(f.QuadPart);
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    // Whole seconds and the rest apart, so that the product cannot overflow.
    std::int64_t ticks = now.QuadPart;
    return ticks / frequency * 1'000'000'000 + ticks % frequency * 1'000'000'000 / frequency;
}

// The console window: where it is in the screen buffer and its size.
struct ConsoleWindow {
    WindowOrigin origin;
    ScreenSize size;
};

ConsoleWindow console_window(HANDLE output) {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(output, &info)) return {};
    const SMALL_RECT& w = info.srWindow;
    return {{w.Top, w.Left}, {w.Bottom - w.Top + 1, w.Right - w.Left + 1}};
}

// The cells a glyph of code page 936 gets, as the console draws them.
struct GlyphCells {
    GlyphColumns columns;
    WideGlyphCells wide;
};

GlyphCells console_glyph_cells() {
    if (!under_wine()) return {double_width, WideGlyphCells::flagged_halves};
    // Wine's console on a terminal (its console window is never shown
    // there) hands the terminal one character a cell, and the terminal
    // gives a glyph two columns: one cell each.
    if (!console_window_shown()) return {[](std::uint16_t) { return 1; }, WideGlyphCells::flagged_halves};
    return {double_width, WideGlyphCells::glyph_then_blank};
}

// The console's window as the screen model sees it, its glyphs' cells
// asked of the console once.
ConsoleScreen screen_for(HANDLE output) {
    GlyphCells cells = console_glyph_cells();
    return ConsoleScreen(console_window(output).size, std::move(cells.columns), cells.wide);
}

ConsoleKey classify(const KEY_EVENT_RECORD& key) {
    return classify_key_event({key.bKeyDown != FALSE, key.wVirtualKeyCode, static_cast<char16_t>(key.uChar.UnicodeChar),
                               key.dwControlKeyState});
}

}  // namespace

WindowsTerminal::WindowsTerminal()
    : input_(GetStdHandle(STD_INPUT_HANDLE)),
      output_(GetStdHandle(STD_OUTPUT_HANDLE)),
      console_(input_, output_),
      screen_(screen_for(output_)),
      origin_(console_window(output_).origin) {
    // Sleeps and waits to the millisecond instead of the default 15.6 ms tick.
    timeBeginPeriod(1);
    tell_about_font(show_game_glyphs(output_));
}

// The line stays until a key is pressed: the game's first screen clears
// the window.
void WindowsTerminal::tell_about_font(const std::string& advice) {
    if (advice.empty()) return;
    std::wstring line = widen(advice + "\n");
    DWORD written = 0;
    WriteConsoleW(output_, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    try {
        while (!take_input(INFINITE)) {}
    } catch (...) {
        timeEndPeriod(1);
        throw;
    }
    origin_ = console_window(output_).origin;
    screen_.forget();
}

WindowsTerminal::~WindowsTerminal() {
    flush();
    timeEndPeriod(1);
}

void WindowsTerminal::flush(bool for_line) {
    ConsoleWindow window = console_window(output_);
    if (window.size != screen_.window()) screen_.resize(window.size);
    if (window.origin != origin_) screen_.forget();
    origin_ = window.origin;
    if (std::optional<ConsoleFrame> frame = screen_.take(for_line)) draw_frame(output_, *frame, origin_);
}

bool WindowsTerminal::take_input(unsigned long timeout_ms) {
    HANDLE waits[] = {console_.interrupt_event(), input_};
    DWORD woke = WaitForMultipleObjects(2, waits, FALSE, timeout_ms);
    if (woke == WAIT_OBJECT_0) throw GameExit{exit_status::interrupted, ""};
    if (woke == WAIT_TIMEOUT) return false;
    if (woke != WAIT_OBJECT_0 + 1) throw GameExit{exit_status::terminal_gone, ""};

    bool pressed = false;
    DWORD pending = 0;
    while (GetNumberOfConsoleInputEvents(input_, &pending) && pending > 0) {
        INPUT_RECORD records[32];
        DWORD count = 0;
        if (!ReadConsoleInputW(input_, records, 32, &count)) throw GameExit{exit_status::terminal_gone, ""};
        for (DWORD i = 0; i < count; ++i) {
            if (records[i].EventType != KEY_EVENT) continue;
            ConsoleKey key = classify(records[i].Event.KeyEvent);
            if (key == ConsoleKey::interrupt) throw GameExit{exit_status::interrupted, ""};
            pressed = pressed || key == ConsoleKey::keystroke;
        }
    }
    return pressed;
}

bool WindowsTerminal::key_held(int virtual_key) { return GetAsyncKeyState(virtual_key) & 0x8000; }

void WindowsTerminal::wait_for_press(bool) {
    while (!take_input(INFINITE)) flush();
}

// Input that comes meanwhile is taken in, so that Ctrl+C ends the game.
void WindowsTerminal::wait_until(std::int64_t deadline_ns) {
    for (std::int64_t now = monotonic_ns(); now < deadline_ns; now = monotonic_ns()) {
        take_input(static_cast<DWORD>((deadline_ns - now + SleepPace::NS_PER_MS - 1) / SleepPace::NS_PER_MS));
        flush();
    }
}

std::int64_t WindowsTerminal::now_ns() { return monotonic_ns(); }

void WindowsTerminal::message_box(std::string_view caption, std::string_view text) {
    show_before_wait();
    MessageBoxW(GetConsoleWindow(), widen(text).c_str(), widen(caption).c_str(), MB_ICONERROR | MB_OK);
}

// Line input starts fresh: whatever was typed before the prompt was shown
// has been taken as key presses already and is not part of the line. It
// starts before the prompt shows: a Ctrl+C that came in key input would
// stay in the line as a character, and the read would go on.
bool WindowsTerminal::read_line(std::string& line) {
    take_pending_input();
    console_.use_line_input();
    std::wstring typed;
    bool got = false;
    try {
        show_before_wait(true);
        got = read_typed_line(typed);
    } catch (...) {
        console_.use_key_input();
        throw;
    }
    console_.use_key_input();
    if (!got) return false;
    line = narrow(typed);
    screen_.echoed(line);
    return true;
}

// Reads up to the line end, which is not kept. Ctrl+Z ends the input as the
// C runtime reads a console: what was typed before it on the line counts,
// and a line that starts with it is the end of input.
bool WindowsTerminal::read_typed_line(std::wstring& typed) {
    for (;;) {
        wchar_t buffer[256];
        DWORD count = 0;
        BOOL ok = ReadConsoleW(input_, buffer, 256, &count, nullptr);
        if (!ok || count == 0) {
            if (console_.interrupted(INTERRUPT_GRACE_MS)) throw GameExit{exit_status::interrupted, ""};
            if (!ok) throw GameExit{exit_status::terminal_gone, ""};
            return false;
        }
        // Nor does a line that ended as Ctrl+C came.
        if (console_.interrupted()) throw GameExit{exit_status::interrupted, ""};
        typed.append(buffer, count);
        auto end = typed.find(L'\n');
        if (end != std::wstring::npos) {
            typed.erase(end);
            break;
        }
    }
    if (!typed.empty() && typed.back() == L'\r') typed.pop_back();
    auto stop = typed.find(L'\x1a');
    if (stop == std::wstring::npos) return true;
    typed.erase(stop);
    return !typed.empty();
}

void WindowsTerminal::open_url(const std::string& url) { open_in_browser(widen(url)); }

// Input that comes while curl works is taken in, so that Ctrl+C ends the
// game (and the download with it) at once.
void WindowsTerminal::fetch(const std::string& url, const std::string& path) {
    download_with_curl(widen(url), widen(path), [this](void* curl) {
        HANDLE waits[] = {curl, console_.interrupt_event(), input_};
        DWORD woke;
        while ((woke = WaitForMultipleObjects(3, waits, FALSE, INFINITE)) > WAIT_OBJECT_0 && woke <= WAIT_OBJECT_0 + 2)
            take_input(0);
    });
}

}  // namespace qbx::platform
