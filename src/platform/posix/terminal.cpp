#include "platform/posix/terminal.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "platform/exit_status.h"
#include "platform/gbk.h"
#include "platform/posix/key_probe.h"
#include "platform/posix/process.h"
#include "platform/posix/write_fully.h"
#include "platform/window_title.h"

namespace qbx::platform {
namespace {

constexpr std::int64_t NS_PER_MS = SleepPace::NS_PER_MS;
constexpr std::int64_t FOREVER = INT64_MAX;

bool closes_message_box(const KeyEvent& e) {
    return is_keystroke(e) && (e.vk == VK_RETURN || e.vk == VK_SPACE || e.vk == VK_ESCAPE);
}

}  // namespace

PosixTerminal::PosixTerminal() : PosixTerminal(STDIN_FILENO, STDOUT_FILENO) {}

PosixTerminal::PosixTerminal(int in_fd, int out_fd)
    : out_fd_(out_fd),
      encoding_(terminal_codeset()),
      modes_(in_fd, out_fd),
      input_(in_fd, KeyMode::fallback),
      probe_(out_fd),
      output_(encoding_, window_size(out_fd)) {
    modes_.start_screen(encoding_.convert(WINDOW_TITLE));
}

PosixTerminal::~PosixTerminal() { flush(); }

void PosixTerminal::take_answers() {
    if (answered_) return;
    answered_ = true;
    const TerminalAnswers answers = probe_.finish(input_);
    mode_ = answers.keys;
    input_.set_mode(mode_);
    // From the next frame on: the first one paints everything anyway.
    output_.set_synchronized_output(answers.synchronized_output);
    output_.suit(answers.kind);
    if (mode_ == KeyMode::exact) modes_.start_kitty_keys();
}

void PosixTerminal::flush(bool for_line) {
    take_signals();
    std::string frame = output_.take_frame(for_line);
    if (!frame.empty()) write_fully(out_fd_, frame);
    take_answers();
}

std::vector<KeyEvent> PosixTerminal::take_input(std::int64_t deadline_ns) {
    std::vector<KeyEvent> events = input_.wait(deadline_ns);
    if (!answered_) probe_.hear(events);
    take_signals();
    if (input_.keys().interrupted()) throw GameExit{exit_status::interrupted, ""};
    return events;
}

bool PosixTerminal::take_signals() {
    modes_.stop_if_asked();
    bool resumed = modes_.take_resumed();
    if (resumed) resume();
    bool resized = resize_.take();
    if (resized) output_.resize(window_size(out_fd_));
    return resumed || resized;
}

// Back from a stop: the terminal was someone else's meanwhile, and its
// window may have changed size. Painted at the next block.
void PosixTerminal::resume() {
    input_.release_all_keys();
    output_.resize(window_size(out_fd_));
}

// With the answers first: they tell how to read the keys.
bool PosixTerminal::key_held(int virtual_key) {
    take_answers();
    take_input(0);
    return input_.keys().held(virtual_key, monotonic_ns() / NS_PER_MS);
}

void PosixTerminal::wait_for_press(bool closes_box) {
    for (;;) {
        for (const KeyEvent& e : take_input(FOREVER))
            if (closes_box ? closes_message_box(e) : is_keystroke(e)) return;
        flush();
    }
}

// Input that comes meanwhile is taken in, so that Ctrl+C ends the game.
void PosixTerminal::wait_until(std::int64_t deadline_ns) {
    do {
        take_input(deadline_ns);
        flush();
    } while (monotonic_ns() < deadline_ns);
}

// Line input starts fresh: whatever was typed before the prompt was shown
// has been taken as key presses already and is not part of the line (what
// is typed while the first prompt waits for the terminal's answers stays
// bytes, and is). The line is edited here rather than by the terminal
// driver, so that what the terminal sends besides the typing (an answer to
// the keyboard probe that comes late, a focus report) never ends up in it.
bool PosixTerminal::read_line(std::string& line) {
    show_for_input(true);
    modes_.begin_line_input();
    LineEditor editor(
        encoding_.typed_utf8(), [this](std::string_view character) { return gbk_columns(encoding_.to_gbk(character)); },
        echo_start(), input_.take_dropping());
    try {
        read_typed_line(editor);
    } catch (...) {
        modes_.end_line_input();
        throw;
    }
    modes_.end_line_input();
    input_.give_back(editor.rest(), editor.dropping());
    input_.release_all_keys();
    if (editor.status() == LineEditor::Status::interrupted) throw GameExit{exit_status::interrupted, ""};
    if (editor.status() == LineEditor::Status::end_of_input) {
        output_.typed_over(editor.longest());
        return false;
    }
    line = encoding_.to_gbk(editor.line());
    output_.echoed(line, editor.longest());
    return true;
}

void PosixTerminal::read_typed_line(LineEditor& editor) {
    while (editor.status() == LineEditor::Status::typing) {
        std::int64_t deadline = editor.waiting() ? input_.last_byte_ns() + ESCAPE_WAIT_MS * NS_PER_MS : FOREVER;
        std::string bytes = input_.take_bytes(deadline);
        if (take_signals()) {  // the screen is painted again, and the typing so far with it
            flush(true);
            write_fully(out_fd_, editor.echo_again(echo_start()));
        }
        int quiet_ms =
            static_cast<int>(std::min<std::int64_t>((monotonic_ns() - input_.last_byte_ns()) / NS_PER_MS, 1 << 20));
        std::string echo = editor.take(bytes, quiet_ms);
        if (!echo.empty()) write_fully(out_fd_, echo);
    }
}

// Where the terminal's cursor waits for the echo after flush(true).
LineEditor::Start PosixTerminal::echo_start() const {
    View view = output_.view();
    return {view.grid.size, view.cursor_row, view.cursor_column};
}

void PosixTerminal::open_url(const std::string& url) {
#ifdef __APPLE__
    start_detached({"open", url});
#else
    start_detached({"xdg-open", url});
#endif
}

// A stop that halts the download stops the game with it, the terminal put
// back; on the continue the screen is painted again at once.
void PosixTerminal::fetch(const std::string& url, const std::string& path) {
    download_with_curl(url, path, [this] { flush(); });
}

}  // namespace qbx::platform
