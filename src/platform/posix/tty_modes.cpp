#include "platform/posix/tty_modes.h"

#include <poll.h>
#include <signal.h>
#ifdef __linux__
#include <sys/signalfd.h>
#endif
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/key_decoder.h"
#include "platform/posix/input.h"
#include "platform/posix/signal_wakeup.h"

namespace qbx::platform {
namespace {

constexpr std::string_view SCREEN_ON = "\x1b[?1049h\x1b[0m\x1b[H\x1b[2J";
constexpr std::string_view SCREEN_OFF = "\x1b[?2026l\x1b[0m\x1b[?25h\x1b[?1049l";
// Flags 1|2|8: disambiguate, report event types, report all keys as codes.
// Pushed after entering the alternate screen and popped before leaving it:
// the terminal keeps one stack of flags per screen.
constexpr std::string_view KEYS_ON = "\x1b[>11u\x1b[?1004h";
constexpr std::string_view KEYS_OFF = "\x1b[<u\x1b[?1004l";
// The window title: the player's own is pushed on the terminal's title
// stack before the game sets its own, and popped on the way out. Terminals
// without the stack ignore the push and pop; those without titles ignore
// all three.
constexpr std::string_view TITLE_PUSH = "\x1b[22;0t";
constexpr std::string_view TITLE_POP = "\x1b[23;0t";

// Everything the signal handlers touch: set up before they are installed,
// changed only with the signals blocked.
int g_in_fd = -1;
int g_out_fd = -1;
termios g_original;
termios g_raw;
volatile sig_atomic_t g_active = 0;
volatile sig_atomic_t g_screen = 0;      // the game's screen is up
volatile sig_atomic_t g_kitty_keys = 0;  // key reporting is wanted
volatile sig_atomic_t g_in_line = 0;     // a typed line is being read: key reporting is off
volatile sig_atomic_t g_resumed = 0;
// What the terminal has of ours right now: pushed exactly once each, and
// popped only when pushed, whatever signals come (a continue the game did
// not stop for pushes nothing more).
volatile sig_atomic_t g_screen_shown = 0;  // the alternate screen and the game's title
volatile sig_atomic_t g_keys_pushed = 0;   // the keyboard flags and focus reports
char g_title_set[128];                     // the game's title as the terminal encodes it, in an OSC 0
std::size_t g_title_set_size = 0;

constexpr int ENDING_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int JOB_SIGNALS[] = {SIGTSTP, SIGCONT};
// Each signal caught and what it did before, put back at the end. Only
// those: a table for every signal number would be ten kilobytes, some pages
// of fresh memory to fault in at the start.
struct Caught {
    int sig;
    struct sigaction previous;
};
Caught g_caught[std::size(ENDING_SIGNALS) + std::size(JOB_SIGNALS)];
std::size_t g_caught_count = 0;

const struct sigaction& previous_action(int sig) {
    std::size_t i = 0;
    while (g_caught[i].sig != sig) ++i;  // the handlers run only for signals caught
    return g_caught[i].previous;
}

void put(std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = write(g_out_fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void set_termios(const termios& t, int when) {
    while (tcsetattr(g_in_fd, when, &t) < 0 && errno == EINTR) {}
}

// Each way in one write: the terminal, and whatever reads it, takes it in
// at once.
void show_screen() {
    if (g_screen_shown) return;
    char bytes[TITLE_PUSH.size() + sizeof g_title_set + SCREEN_ON.size()];
    char* end = std::copy(TITLE_PUSH.begin(), TITLE_PUSH.end(), bytes);
    end = std::copy(g_title_set, g_title_set + g_title_set_size, end);
    end = std::copy(SCREEN_ON.begin(), SCREEN_ON.end(), end);
    put({bytes, static_cast<std::size_t>(end - bytes)});
    g_screen_shown = 1;
}

void hide_screen() {
    if (!g_screen_shown) return;
    char bytes[SCREEN_OFF.size() + TITLE_POP.size()];
    char* end = std::copy(SCREEN_OFF.begin(), SCREEN_OFF.end(), bytes);
    end = std::copy(TITLE_POP.begin(), TITLE_POP.end(), end);
    put({bytes, static_cast<std::size_t>(end - bytes)});
    g_screen_shown = 0;
}

void push_keys() {
    if (g_keys_pushed) return;
    put(KEYS_ON);
    g_keys_pushed = 1;
}

void pop_keys() {
    if (!g_keys_pushed) return;
    put(KEYS_OFF);
    g_keys_pushed = 0;
}

// Async-signal-safe: only write and tcsetattr.
void put_back(int when = TCSANOW) {
    pop_keys();
    hide_screen();
    set_termios(g_original, when);
}

// Key reports the terminal sent before it took in the pop of its flags
// (the release of the keys that ended the game, say) would reach the shell
// as text. Asks for the device attributes once more and drops everything
// up to the answer.
void drop_key_reports_in_flight() {
    constexpr std::int64_t WAIT_NS = 100'000'000;
    put("\x1b[c");
    std::string unread;
    Dropping dropping = Dropping::nothing;
    const std::int64_t deadline = monotonic_ns() + WAIT_NS;
    for (std::int64_t now = monotonic_ns(); now < deadline; now = monotonic_ns()) {
        pollfd p{g_in_fd, POLLIN, 0};
        int ready = poll(&p, 1, static_cast<int>((deadline - now) / 1'000'000) + 1);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0 || !(p.revents & POLLIN)) return;
        char buffer[512];
        ssize_t n = read(g_in_fd, buffer, sizeof buffer);
        if (n <= 0) return;
        unread.append(buffer, static_cast<std::size_t>(n));
        DecodedKeys decoded = decode_keys(unread, KeyMode::exact, 0, dropping);
        for (const KeyEvent& e : decoded.events)
            if (e.kind == KeyEvent::attributes_reply) return;
        unread.erase(0, decoded.consumed);
        dropping = decoded.dropping;
    }
}

void take_up_again() {
    set_termios(g_raw, TCSANOW);
    if (g_screen) show_screen();
    if (g_kitty_keys && !g_in_line) push_keys();
}

// The signal came while blocked and waits to be taken.
bool pending(int sig) {
    sigset_t waiting;
    return sigpending(&waiting) == 0 && sigismember(&waiting, sig) == 1;
}

// A continue that came while the stop put the terminal back (blocked until
// the handler returns) has been acted on already: a stop now would wait
// for another that never comes.
bool continue_pending() { return pending(SIGCONT); }

void on_ending_signal(int sig) {
    int saved_errno = errno;
    put_back();
    // Whatever was there before (the default, a sanitizer's report) runs
    // once this handler returns and the signal is unblocked.
    sigaction(sig, &previous_action(sig), nullptr);
    raise(sig);
    errno = saved_errno;
}

// Where the system cannot tell of a waiting stop, the handler stops the
// program itself. A continue that comes in the moment between the look at
// the pending signals and the SIGSTOP is still lost to it.
void on_stop(int) {
    int saved_errno = errno;
    put_back();
    if (!continue_pending()) kill(getpid(), SIGSTOP);
    errno = saved_errno;
}

// On Linux a stop is never caught: it stays blocked and pending, and the
// game, woken by its signalfd, puts the terminal back and lets it through.
// A continue that comes meanwhile discards it, as the system discards a
// stop that a continue follows, so no continue is ever lost.
sigset_t g_stop_only;

bool watch_stops() {
#ifdef __linux__
    sigemptyset(&g_stop_only);
    sigaddset(&g_stop_only, SIGTSTP);
    struct sigaction previous {};
    sigaction(SIGTSTP, nullptr, &previous);
    if (previous.sa_handler == SIG_IGN) return true;  // stays ignored
    int fd = signalfd(-1, &g_stop_only, SFD_NONBLOCK | SFD_CLOEXEC);
    if (fd < 0) return false;
    sigprocmask(SIG_BLOCK, &g_stop_only, nullptr);
    set_stop_request_fd(fd);
    return true;
#else
    return false;
#endif
}

void unwatch_stops() {
    const int fd = stop_request_fd();
    if (fd < 0) return;
    set_stop_request_fd(-1);
    close(fd);
    sigprocmask(SIG_UNBLOCK, &g_stop_only, nullptr);  // a stop still waiting stops now
}

void on_continue(int) {
    int saved_errno = errno;
    take_up_again();
    g_resumed = 1;
    wake_from_signal();
    errno = saved_errno;
}

sigset_t our_signals() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : ENDING_SIGNALS) sigaddset(&set, sig);
    for (int sig : JOB_SIGNALS) sigaddset(&set, sig);
    return set;
}

// Keeps our handlers from running while the state they read changes.
class SignalsBlocked {
public:
    SignalsBlocked() {
        sigset_t set = our_signals();
        sigprocmask(SIG_BLOCK, &set, &previous_);
    }
    ~SignalsBlocked() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

private:
    sigset_t previous_;
};

void install(int sig, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_mask = our_signals();
    action.sa_flags = 0;  // no SA_RESTART: a wait for input must see a continue
    // Taken into the table before the handler can run: it looks itself up there.
    Caught& caught = g_caught[g_caught_count];
    caught.sig = sig;
    sigaction(sig, &action, &caught.previous);
    // A signal the caller ignores (nohup, a shell without job control) stays
    // ignored: it is blocked here, and ignoring it again discards one that
    // came in the meantime.
    if (caught.previous.sa_handler == SIG_IGN) {
        sigaction(sig, &caught.previous, nullptr);
        return;
    }
    ++g_caught_count;
}

termios raw_from(termios t) {
    t.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
    t.c_oflag &= ~OPOST;
    t.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag &= ~(CSIZE | PARENB);
    t.c_cflag |= CS8;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    return t;
}

}  // namespace

TtyModes::TtyModes(int in_fd, int out_fd) {
    if (g_active) throw std::logic_error("the terminal is already taken over");
    termios original;
    if (tcgetattr(in_fd, &original) < 0)
        throw std::runtime_error(std::string("cannot read the terminal's settings (tcgetattr: ") +
                                 std::strerror(errno) + ")");
    // Blocked before the others, so that their mask, put back at the end
    // of this, keeps it blocked.
    const bool stops_watched = watch_stops();
    SignalsBlocked blocked;
    g_in_fd = in_fd;
    g_out_fd = out_fd;
    g_original = original;
    g_raw = raw_from(original);
    g_screen = 0;
    g_kitty_keys = 0;
    g_in_line = 0;
    g_resumed = 0;
    g_screen_shown = 0;
    g_keys_pushed = 0;
    signal_wakeup_fd();
    if (tcsetattr(in_fd, TCSANOW, &g_raw) < 0) {
        unwatch_stops();
        throw std::runtime_error(std::string("cannot switch the terminal to raw input (tcsetattr: ") +
                                 std::strerror(errno) + ")");
    }
    g_active = 1;
    for (int sig : ENDING_SIGNALS) install(sig, on_ending_signal);
    if (!stops_watched) install(SIGTSTP, on_stop);
    install(SIGCONT, on_continue);
}

TtyModes::~TtyModes() {
    {
        SignalsBlocked blocked;
        if (g_keys_pushed) {
            pop_keys();
            g_kitty_keys = 0;
            drop_key_reports_in_flight();
        }
        put_back(TCSAFLUSH);
        for (std::size_t i = 0; i < g_caught_count; ++i) sigaction(g_caught[i].sig, &g_caught[i].previous, nullptr);
        g_caught_count = 0;
        g_screen = 0;
        g_kitty_keys = 0;
        g_in_line = 0;
        g_active = 0;
    }
    unwatch_stops();  // once the others are as they were
}

void TtyModes::start_screen(std::string_view title) {
    SignalsBlocked blocked;
    std::string title_set = "\x1b]0;" + std::string(title) + "\x07";
    if (title_set.size() > sizeof g_title_set) title_set.clear();
    std::memcpy(g_title_set, title_set.data(), title_set.size());
    g_title_set_size = title_set.size();
    g_screen = 1;
    show_screen();
}

void TtyModes::start_kitty_keys() {
    SignalsBlocked blocked;
    g_kitty_keys = 1;
    if (!g_in_line) push_keys();
}

// The terminal stays in raw input for a typed line (the game edits the line
// itself); only key reporting goes off, so that typing arrives as text.
void TtyModes::begin_line_input() {
    SignalsBlocked blocked;
    g_in_line = 1;
    pop_keys();
}

void TtyModes::end_line_input() {
    SignalsBlocked blocked;
    g_in_line = 0;
    if (g_kitty_keys) push_keys();
}

void TtyModes::stop_if_asked() {
    // A first look without blocking the others: the stop stays blocked, so
    // one that is not pending now is taken at the next look, as it would be
    // after this one (and most looks, one at every frame, find none).
    if (stop_request_fd() < 0 || !pending(SIGTSTP)) return;
    // Blocked before the look that counts: a continue from now on waits (and
    // its handler runs once all is back); one that came before has discarded
    // the stop.
    SignalsBlocked blocked;
    if (!pending(SIGTSTP)) return;
    put_back();
    struct sigaction stop {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    struct sigaction previous {};
    sigaction(SIGTSTP, &stop, &previous);
    sigprocmask(SIG_UNBLOCK, &g_stop_only, nullptr);  // stops here, if no continue came first
    sigprocmask(SIG_BLOCK, &g_stop_only, nullptr);
    sigaction(SIGTSTP, &previous, nullptr);
    // Neither stopped and continued nor continued before: the system
    // discards the stops of a process group no shell looks after
    // (orphaned). There the program stops itself, as the handler does.
    if (!continue_pending()) kill(getpid(), SIGSTOP);
    if (!continue_pending()) take_up_again();  // a continue that is ignored takes nothing up
}

bool TtyModes::take_resumed() {
    bool was = g_resumed;
    g_resumed = 0;
    return was;
}

}  // namespace qbx::platform
