/*
 * Types a story out byte by byte, polling for the skip chord after each byte's sleep; both ways
 * out restore white and end the line.
 */
#include "console/narration.h"

namespace qbx {

void narrate(Console& console, std::string text) {
    set_colour(console, BRIGHT_MAGENTA);
    for (char byte : text) {
        if (byte == ' ')
            put(console, "\n");
        else if (byte == '*')
            sleep_seconds(console, 2);
        else
            put(console, std::string_view(&byte, 1));
        // This also follows an asterisk, making its pause 2.03 s.
        sleep_seconds(console, 0.03);
        if (ctrl_chord(console, 'Z')) {
            put(console, "\n");
            reset_colour(console);
            return;
        }
    }
    reset_colour(console);
    put(console, "\n");
}

}  // namespace qbx
