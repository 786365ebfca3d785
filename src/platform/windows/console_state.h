// The console's input mode, cursor, colour and title as the player had
// them, the game's input mode and title while it runs, and Ctrl+C / Ctrl+Break / closing the
// window caught so that the console is put back on every way out.
#pragma once

#include <atomic>
#include <string>

namespace qbx::platform {

class ConsoleState {
public:
    // Takes over the console of these handles (an input and a screen
    // buffer). Throws std::runtime_error when they are not a console.
    ConsoleState(void* input, void* output);
    ~ConsoleState();
    ConsoleState(const ConsoleState&) = delete;
    ConsoleState& operator=(const ConsoleState&) = delete;

    // Key events only, no echo, Ctrl+C as a key (the game's mode).
    void use_key_input();
    // The console edits and echoes a line; Ctrl+C is a signal, and it
    // cuts short a line read of the thread that made this console state
    // (Wine's console would go on reading up to the next Enter).
    void use_line_input();

    // Signalled on Ctrl+Break, and on Ctrl+C while the console takes it as
    // a signal; stays signalled. For waits alongside the input handle.
    void* interrupt_event() const { return interrupt_; }
    // Whether the interrupt came within timeout_ms.
    bool interrupted(unsigned long timeout_ms = 0) const;

    // Puts back the player's input mode, cursor and title, and attribute 7.
    // Safe to call more than once and from the control handler's thread.
    void restore();

    // For the control handler: signals the interrupt and ends a line read
    // that is under way.
    void interrupt();

private:
    void* input_;
    void* output_;
    void* interrupt_;
    void* reading_thread_ = nullptr;
    std::atomic<bool> line_input_{false};
    unsigned long original_mode_ = 0;
    unsigned long original_cursor_size_ = 25;
    bool original_cursor_visible_ = true;
    std::wstring original_title_;
    std::atomic<bool> restored_{false};
};

}  // namespace qbx::platform
