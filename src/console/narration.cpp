#include "console/narration.h"

#include "console/console.h"

namespace qbx {

void print(std::string text, Terminal& handle) {
    color(handle, BRIGHT_MAGENTA);
    for (char byte : text) {
        if (byte == ' ')
            put(handle, "\n");
        else if (byte == '*')
            wait(2);
        else
            put(handle, std::string_view(&byte, 1));
        wait(0.03);
        if (exit()) {
            put(handle, "\n");
            colorclear(handle);
            return;
        }
    }
    colorclear(handle);
    put(handle, "\n");
}

}  // namespace qbx
