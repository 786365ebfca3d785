#include "platform/windows/console_state.h"

#include <windows.h>

#include <stdexcept>

#include "platform/window_title.h"
#include "platform/windows/wide.h"

namespace qbx::platform {
namespace {

// The one console the game runs on, for the control handler (which runs
// on a thread of its own).
std::atomic<ConsoleState*> active{nullptr};

// Kept from the player's mode whatever the game does: the insert/overwrite
// choice of line editing. QuickEdit stays off while the game runs: a click
// in the window would start a selection and freeze the game until Enter.
constexpr DWORD KEPT_INPUT_FLAGS = ENABLE_INSERT_MODE;

// How long the control handler keeps cancelling a line read: the read may
// only just be starting when Ctrl+C comes, and the reading thread notices
// the interrupt between its reads.
constexpr int CANCEL_TRIES = 100;
constexpr DWORD CANCEL_RETRY_MS = 10;

BOOL WINAPI on_control(DWORD event) {
    ConsoleState* state = active.load();
    if (!state) return FALSE;
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
            state->interrupt();
            return TRUE;  // the blocked call ends the game, cleaning up on the way
        default:
            // Closing the window, logging off, shutting down: Windows ends the
            // process once this returns.
            state->restore();
            return FALSE;
    }
}

}  // namespace

ConsoleState::ConsoleState(void* input, void* output) : input_(input), output_(output) {
    DWORD mode = 0;
    DWORD output_mode = 0;
    CONSOLE_CURSOR_INFO cursor{};
    if (!GetConsoleMode(input_, &mode) || !GetConsoleMode(output_, &output_mode) ||
        !GetConsoleCursorInfo(output_, &cursor))
        throw std::runtime_error("standard input and output must be a console");
    original_mode_ = mode;
    original_cursor_size_ = cursor.dwSize;
    original_cursor_visible_ = cursor.bVisible;
    wchar_t title[1024] = L"";
    GetConsoleTitleW(title, 1024);
    original_title_ = title;
    SetConsoleTitleW(widen(WINDOW_TITLE).c_str());
    interrupt_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!interrupt_) throw std::runtime_error("cannot create an event");
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &reading_thread_, 0, FALSE,
                    DUPLICATE_SAME_ACCESS);
    active = this;
    SetConsoleCtrlHandler(on_control, TRUE);
    use_key_input();
}

ConsoleState::~ConsoleState() {
    restore();
    SetConsoleCtrlHandler(on_control, FALSE);
    active = nullptr;
    CloseHandle(interrupt_);
    if (reading_thread_) CloseHandle(reading_thread_);
}

// Window input: a change of the window's size wakes a wait for keys.
void ConsoleState::use_key_input() {
    line_input_ = false;
    SetConsoleMode(input_, (original_mode_ & KEPT_INPUT_FLAGS) | ENABLE_EXTENDED_FLAGS | ENABLE_WINDOW_INPUT);
}

void ConsoleState::use_line_input() {
    SetConsoleMode(input_, (original_mode_ & KEPT_INPUT_FLAGS) | ENABLE_EXTENDED_FLAGS | ENABLE_PROCESSED_INPUT |
                               ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT);
    line_input_ = true;
}

// Windows ends the read at Ctrl+C itself (and there is then nothing to
// cancel); until the reader has gone back to key input, every read it
// starts is cancelled.
void ConsoleState::interrupt() {
    SetEvent(interrupt_);
    for (int i = 0; i < CANCEL_TRIES && line_input_ && reading_thread_; ++i) {
        CancelSynchronousIo(reading_thread_);
        Sleep(CANCEL_RETRY_MS);
    }
}

bool ConsoleState::interrupted(unsigned long timeout_ms) const {
    return WaitForSingleObject(interrupt_, timeout_ms) == WAIT_OBJECT_0;
}

void ConsoleState::restore() {
    if (restored_.exchange(true)) return;
    // With the extended flags, so that QuickEdit is put back too.
    SetConsoleMode(input_, original_mode_ | ENABLE_EXTENDED_FLAGS);
    CONSOLE_CURSOR_INFO cursor{original_cursor_size_, original_cursor_visible_};
    SetConsoleCursorInfo(output_, &cursor);
    SetConsoleTextAttribute(output_, 7);
    SetConsoleTitleW(original_title_.c_str());
}

}  // namespace qbx::platform
