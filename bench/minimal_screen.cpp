// The least a program does to draw a screen on a terminal, the yardstick
// of the first-frame benchmark: raw input, the bytes of the screen (read
// from a file) in one write, then a wait for a key.
// usage: qbx_minimal_screen SCREEN_FILE
#include <termios.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    std::ifstream file(argv[1], std::ios::binary);
    const std::string screen((std::istreambuf_iterator<char>(file)), {});
    termios original;
    if (tcgetattr(0, &original) < 0) return 1;
    termios raw = original;
    cfmakeraw(&raw);
    tcsetattr(0, TCSANOW, &raw);
    for (std::size_t done = 0; done < screen.size();) {
        const ssize_t n = write(1, screen.data() + done, screen.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    char key;
    (void)!read(0, &key, 1);
    tcsetattr(0, TCSANOW, &original);
    return 0;
}
