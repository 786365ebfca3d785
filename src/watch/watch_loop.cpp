#include "watch/watch_loop.h"

namespace qbx {

// Time passes up to the moment keys come, and then the keys act.
void watch(Viewer& viewer, platform::ViewConsole& console) {
    long long then = console.now_ms();
    while (!viewer.quit()) {
        console.show(viewer.screen(console.window()));
        const std::string typed = console.keys(viewer.next_frame_in());
        const long long now = console.now_ms();
        viewer.advance(now - then);
        then = now;
        for (const ViewerCommand& command : viewer_commands(typed)) viewer.command(command);
    }
}

}  // namespace qbx
