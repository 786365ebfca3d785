// Exec to the first complete screen: the game started on a pty until the
// whole sign-in screen has come out, beside a minimal program that draws
// the same screen (minimal_screen.cpp), on a pty that answers the start-up
// questions as xterm does and on one that never answers. The programs take
// turns; the medians count.
// usage: qbx_bench_first_frame [GAME]  (another build of the game, say)
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int ROUNDS = 201;
constexpr int QUIET_MS = 400;

double now_ms() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The questions the game asks and xterm's answers.
struct Answer {
    std::string question, answer;
};
const std::vector<Answer> AS_XTERM = {
    {"\x1b[?2026$p", "\x1b[?2026;0$y"},
    {"\x1b[>0q", "\x1bP>|XTerm(379)\x1b\\"},
    {"\x1b[c", "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c"},
};

struct Run {
    double ms;           // from the fork to the end of `until`, or to quiet
    std::string output;  // all of it
};

// Runs argv on a new pty of 32 x 80 until its output holds `until` (or,
// when empty, until it has been quiet for a while), answering as `answers`.
Run run(const std::vector<std::string>& argv, const std::vector<Answer>& answers, const std::string& until) {
    int master, slave;
    winsize size{32, 80, 0, 0};
    if (openpty(&master, &slave, nullptr, nullptr, &size) < 0) return {-1, ""};
    const double start = now_ms();
    const pid_t child = fork();
    if (child == 0) {
        setsid();
        ioctl(slave, TIOCSCTTY, 0);
        dup2(slave, 0), dup2(slave, 1), dup2(slave, 2);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    close(slave);
    Run result{-1, ""};
    std::size_t answered = 0;
    double last = start;
    for (;;) {
        pollfd p{master, POLLIN, 0};
        const int ready = poll(&p, 1, QUIET_MS);
        if (ready <= 0) break;
        char buffer[65536];
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) break;
        result.output.append(buffer, static_cast<std::size_t>(n));
        last = now_ms();
        for (const Answer& a : answers)
            for (std::size_t at = result.output.find(a.question, answered); at != std::string::npos;
                 at = result.output.find(a.question, at + 1))
                (void)!write(master, a.answer.data(), a.answer.size());
        answered = result.output.size();
        if (!until.empty() && result.output.find(until) != std::string::npos) break;
    }
    result.ms = (until.empty() ? last : now_ms()) - start;
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(master);
    return result;
}

// The middle value and the quartiles of a run of timings.
struct Spread {
    double low, median, high;
};

Spread spread(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {v[v.size() / 4], v[v.size() / 2], v[v.size() * 3 / 4]};
}

// The whole first screen the game draws on a terminal that answers as
// `answers`: all it writes until it has been quiet a while, but the
// questions, which are no part of the screen.
std::string first_screen(const std::vector<std::string>& game, const std::vector<Answer>& answers) {
    std::string screen = run(game, answers, "").output;
    for (const std::string& question :
         {std::string("\x1b[?u"), AS_XTERM[0].question, AS_XTERM[1].question, AS_XTERM[2].question})
        for (std::size_t at; (at = screen.find(question)) != std::string::npos;) screen.erase(at, question.size());
    return screen;
}

}  // namespace

int main(int argc, char** argv) {
    const auto folder = std::filesystem::temp_directory_path() / "qbx-first-frame-bench";
    std::filesystem::create_directories(folder);
    std::filesystem::copy(QBX_SOURCE_DIR "/strings", folder / "strings",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
    std::filesystem::current_path(folder);
    setenv("LANG", "C.UTF-8", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    const std::vector<std::string> game = {argc > 1 ? std::filesystem::absolute(argv[1]).string() : QBX_GAME};

    std::printf(
        "exec to the first complete screen on a pty of 80 x 32, %d rounds: median (quartiles) (goal: at most "
        "1.1 times the minimal program's)\n",
        ROUNDS);
    for (const bool answering : {true, false}) {
        const std::vector<Answer> answers = answering ? AS_XTERM : std::vector<Answer>{};
        // What the game draws differs by terminal (synchronized output is
        // used only where the terminal says it has it): each kind waits for
        // its own screen's end.
        const std::string screen = first_screen(game, answers);
        const std::string tail = screen.substr(screen.size() - std::min<std::size_t>(screen.size(), 48));
        const std::string screen_file =
            (folder / (answering ? "first_screen_answering" : "first_screen_silent")).string();
        std::ofstream(screen_file, std::ios::binary) << screen;
        const std::vector<std::string> minimal = {QBX_MINIMAL_SCREEN, screen_file};
        std::vector<double> qbx, least;
        for (int i = 0; i < ROUNDS; ++i) {
            qbx.push_back(run(game, answers, tail).ms);
            least.push_back(run(minimal, answers, tail).ms);
        }
        const Spread q = spread(qbx), m = spread(least);
        std::printf("%-27s (%zu bytes) qbx %.2f (%.2f-%.2f) ms, minimal program %.2f (%.2f-%.2f) ms: %.2f times\n",
                    answering ? "terminal that answers" : "terminal that never answers", screen.size(), q.median, q.low,
                    q.high, m.median, m.low, m.high, q.median / m.median);
    }
    return 0;
}
