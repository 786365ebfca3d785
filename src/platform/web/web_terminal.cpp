#include "platform/web/web_terminal.h"

#include <emscripten.h>

#include <cmath>
#include <cstdint>
#include <utility>

#include "platform/file_replacement.h"
#include "platform/web/page_bridge.h"

namespace qbx::platform {
namespace {

// A typed line never outgrows the widget's row; the version file is one line.
constexpr int LINE_CAPACITY = 4096;
constexpr int FETCH_CAPACITY = 4096;

// The last part of a URL's path: the file the page keeps beside itself.
std::string file_name_of(const std::string& url) {
    std::string path = url.substr(0, url.find_first_of("?#"));
    return path.substr(path.find_last_of('/') + 1);
}

ScreenSize widget_size() { return {qbx_page_rows(), qbx_page_columns()}; }

}  // namespace

// The page's xterm.js holds its screen back between synchronized-output
// brackets (mode 2026), as the page ships it.
WebTerminal::WebTerminal(std::string save_file)
    : encoding_("UTF-8"), output_(encoding_, widget_size()), save_(std::move(save_file)) {
    output_.set_synchronized_output(true);
    output_.suit(TerminalKind::xterm_js);
}

WebTerminal::~WebTerminal() { flush(); }

// A widget that changed size since the last frame is painted anew.
void WebTerminal::flush(bool for_line) {
    ScreenSize size = widget_size();
    if (size != output_.window()) output_.resize(size);
    std::string frame = output_.take_frame(for_line);
    if (!frame.empty()) qbx_page_write(frame.data(), static_cast<int>(frame.size()));
    save_.sync();
}

// The page has taken in every key event by the time the game runs again.
bool WebTerminal::key_held(int virtual_key) { return qbx_page_key_held(virtual_key) != 0; }

// Browsers keep Ctrl+W for themselves unless the page has locked the
// keyboard (in full screen); the other chords the game uses reach it.
bool WebTerminal::ctrl_chord_reaches_game(int letter) const { return letter != 'W' || qbx_page_keyboard_locked() != 0; }

// A widget that changes size meanwhile gets the screen painted anew at once.
void WebTerminal::wait_for_press(bool closes_box) {
    while (qbx_page_wait_press(closes_box ? 1 : 0) != 0) flush();
}

void WebTerminal::wait_until(std::int64_t deadline_ns) {
    std::int64_t left = deadline_ns - now_ns();
    // Asyncify gives the page its turn even when the deadline has passed.
    emscripten_sleep(left > 0 ? static_cast<unsigned>(left / SleepPace::NS_PER_MS) : 0);
}

std::int64_t WebTerminal::now_ns() { return static_cast<std::int64_t>(std::llround(emscripten_get_now() * 1e6)); }

// The widget edits the line as a cooked terminal would and echoes it.
bool WebTerminal::read_line(std::string& line) {
    show_for_input(true);
    std::string typed(LINE_CAPACITY, '\0');
    int length;
    // A new size of the widget paints the screen anew; the typing goes on.
    while ((length = qbx_page_read_line(typed.data(), LINE_CAPACITY)) < 0) flush(true);
    typed.resize(static_cast<std::size_t>(length));
    qbx_page_release_keys();
    line = encoding_.to_gbk(typed);
    output_.echoed(line, typed.size());
    return true;
}

void WebTerminal::open_url(const std::string& url) { qbx_page_open_url(url.c_str()); }

// The page's own folder holds the version file, as the project's site
// holds it beside the download page.
void WebTerminal::fetch(const std::string& url, const std::string& path) {
    std::string body(FETCH_CAPACITY, '\0');
    int length = qbx_page_fetch(file_name_of(url).c_str(), body.data(), FETCH_CAPACITY);
    body.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    replace_file(path, body);
}

}  // namespace qbx::platform
