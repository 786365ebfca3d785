#include "platform/web/web_view_console.h"

#include <emscripten.h>

#include <algorithm>
#include <climits>

#include "platform/web/page_bridge.h"
#include "platform/web/viewer_bridge.h"

namespace qbx::platform {
namespace {

// More keys than anyone types between two frames.
constexpr int KEYS_CAPACITY = 256;

}  // namespace

// The page's xterm.js holds its screen back between synchronized-output
// brackets (mode 2026), as the page ships it.
WebViewConsole::WebViewConsole() : encoding_("UTF-8"), painter_(encoding_) { painter_.set_synchronized_output(true); }

ScreenSize WebViewConsole::window() {
    const ScreenSize now{qbx_page_rows(), qbx_page_columns()};
    if (now != window_) painter_.forget();
    window_ = now;
    return window_;
}

void WebViewConsole::show(const View& view) {
    const std::string bytes = painter_.paint(view);
    if (!bytes.empty()) qbx_page_write(bytes.data(), static_cast<int>(bytes.size()));
}

std::string WebViewConsole::keys(long long wait_ms) {
    std::string typed(KEYS_CAPACITY, '\0');
    const int wait = wait_ms < 0 ? -1 : static_cast<int>(std::min<long long>(wait_ms, INT_MAX));
    typed.resize(static_cast<std::size_t>(qbx_viewer_keys(wait, typed.data(), KEYS_CAPACITY)));
    return typed;
}

long long WebViewConsole::now_ms() { return static_cast<long long>(emscripten_get_now()); }

}  // namespace qbx::platform
