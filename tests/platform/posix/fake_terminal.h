// A pty with a stand-in terminal emulator on its master side: it keeps all
// the game's output, answers the keyboard probe (as kitty does, as a
// terminal that knows only part of the protocol does, or as a plain
// terminal does; at once, or late as over a slow link), the question for
// synchronized output and, when given a name, the one for it, and types
// bytes into the game's input.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace qbx::platform {

class FakeTerminal {
public:
    // Which keyboard flags the terminal grants: kitty grants all of them.
    static constexpr int NO_KITTY = -1;
    static constexpr int KITTY = 31;

    // Whether the terminal answers that it has synchronized output.
    enum Synchronized { WITH_SYNCHRONIZED_OUTPUT, WITHOUT_SYNCHRONIZED_OUTPUT };

    explicit FakeTerminal(int kitty_flags, int reply_delay_ms = 0, unsigned short rows = 24,
                          unsigned short columns = 80, Synchronized synchronized = WITH_SYNCHRONIZED_OUTPUT)
        : kitty_flags_(kitty_flags), reply_delay_ms_(reply_delay_ms), synchronized_(synchronized) {
        winsize size{rows, columns, 0, 0};
        if (openpty(&master_, &slave_, nullptr, nullptr, &size) < 0 || pipe(hang_up_pipe_) < 0)
            throw std::runtime_error("openpty failed");
        reader_ = std::thread([this] { run(); });
    }
    ~FakeTerminal() {
        hang_up();
        reader_.join();
        {
            std::lock_guard lock(mutex_);
            ending_ = true;
            changed_.notify_all();
        }
        if (late_sender_.joinable()) late_sender_.join();
        close(slave_);
        close(master_);
        close(hang_up_pipe_[0]);
        close(hang_up_pipe_[1]);
    }
    FakeTerminal(const FakeTerminal&) = delete;
    FakeTerminal& operator=(const FakeTerminal&) = delete;

    int fd() const { return slave_; }

    // The terminal answers XTVERSION with this name and version.
    void answer_version(std::string name) {
        std::lock_guard lock(mutex_);
        version_ = std::move(name);
    }

    // The window changes size (the game hears of it by SIGWINCH).
    void resize(int rows, int columns) {
        winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns), 0, 0};
        ioctl(master_, TIOCSWINSZ, &size);
    }

    // Waits until the output after `from` holds `text`; returns the
    // position just after it. When it does not come within seconds, returns
    // npos and hangs up, so that the game's side fails instead of waiting
    // for ever.
    std::size_t wait_for(std::string_view text, std::size_t from = 0) {
        std::unique_lock lock(mutex_);
        std::size_t at = std::string::npos;
        changed_.wait_for(lock, std::chrono::seconds(5), [&] {
            at = output_.find(text, from);
            return at != std::string::npos || closed_;
        });
        if (at == std::string::npos) {
            lock.unlock();
            hang_up();
            return at;
        }
        return at + text.size();
    }

    // Waits until the game has sent nothing for `quiet`: it has done what
    // it had to.
    void wait_until_quiet(std::chrono::milliseconds quiet) {
        std::unique_lock lock(mutex_);
        for (std::size_t size = output_.size();; size = output_.size())
            if (!changed_.wait_for(lock, quiet, [&] { return output_.size() != size || closed_; }) || closed_) return;
    }

    // The keyboard flags pushed and not yet popped.
    int pushed_flags() {
        std::lock_guard lock(mutex_);
        return static_cast<int>(flags_.size()) - 1;
    }

    // The answers sent so far.
    int replies() {
        std::lock_guard lock(mutex_);
        return replies_;
    }

    // Waits until `count` answers have been sent (late ones included).
    bool wait_for_replies(int count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(5), [&] { return replies_ >= count; });
    }

    std::string output() {
        std::lock_guard lock(mutex_);
        return output_;
    }

    void type(std::string_view bytes) {
        while (!bytes.empty()) {
            ssize_t n = write(master_, bytes.data(), bytes.size());
            if (n <= 0) return;  // hung up
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
    }

    // Types bytes and returns once all of them wait in the game's raw input,
    // so that a key query that follows is sure to find them.
    void type_and_settle(std::string_view bytes) {
        int before = waiting();
        type(bytes);
        while (waiting() < before + static_cast<int>(bytes.size()) && !hung_up()) {
            pollfd p{slave_, POLLIN, 0};
            poll(&p, 1, 10);
        }
    }

private:
    void hang_up() { (void)!write(hang_up_pipe_[1], "x", 1); }
    bool hung_up() {
        std::lock_guard lock(mutex_);
        return closed_;
    }

    int waiting() const {
        int n = 0;
        ioctl(slave_, FIONREAD, &n);
        return n;
    }

    void run() {
        char buffer[4096];
        std::size_t scanned = 0;
        for (;;) {
            pollfd p[2] = {{master_, POLLIN, 0}, {hang_up_pipe_[0], POLLIN, 0}};
            poll(p, 2, -1);
            ssize_t n = p[1].revents ? 0 : read(master_, buffer, sizeof buffer);
            std::lock_guard lock(mutex_);
            if (n <= 0) break;
            output_.append(buffer, static_cast<std::size_t>(n));
            scanned = answer_queries(scanned);
            changed_.notify_all();
        }
        // Hang up as a closed terminal window does: the master goes (and
        // /dev/null takes its number, for any late typing).
        int null_fd = open("/dev/null", O_RDWR);
        dup2(null_fd, master_);
        close(null_fd);
        std::lock_guard lock(mutex_);
        closed_ = true;
        changed_.notify_all();
    }

    // Answers the queries that arrived since `from` and follows the pushes
    // and pops of keyboard flags; returns where to look next time.
    std::size_t answer_queries(std::size_t from) {
        for (;;) {
            std::size_t at = output_.find("\x1b[", from);
            if (at == std::string::npos)
                return std::max(from, output_.size() - std::min<std::size_t>(output_.size(), 1));
            std::size_t end = at + 2;
            while (end < output_.size() && !(output_[end] >= 0x40 && output_[end] <= 0x7E)) ++end;
            if (end == output_.size()) return at;  // cut between two reads
            std::string_view params(output_.data() + at + 2, end - at - 2);
            char final = output_[end];
            from = end + 1;
            if (final == 'c' && params.empty()) {
                reply("\x1b[?62;22c");
            } else if (final == 'q' && params == ">0") {
                if (!version_.empty()) reply("\x1bP>|" + version_ + "\x1b\\");
            } else if (final == 'p' && params == "?2026$") {
                if (synchronized_ == WITH_SYNCHRONIZED_OUTPUT) reply("\x1b[?2026;2$y");
            } else if (final == 'u' && kitty_flags_ != NO_KITTY) {
                if (params == "?")
                    reply("\x1b[?" + std::to_string(flags_.back() & kitty_flags_) + "u");
                else if (!params.empty() && params[0] == '>')
                    flags_.push_back(std::stoi(std::string(params.substr(1))));
                else if (params == "<" && flags_.size() > 1)
                    flags_.pop_back();
            }
        }
    }

    // Called with mutex_ held.
    void reply(std::string answer) {
        if (reply_delay_ms_ == 0) {
            type(answer);
            ++replies_;
            return;
        }
        // Late, but in the order asked, as over a slow link.
        late_.push_back({std::chrono::steady_clock::now() + std::chrono::milliseconds(reply_delay_ms_), answer});
        if (!late_sender_.joinable()) late_sender_ = std::thread([this] { send_late_replies(); });
        changed_.notify_all();
    }

    void send_late_replies() {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [&] { return ending_ || !late_.empty(); });
            if (ending_) return;
            const auto due = late_.front().first;
            if (changed_.wait_until(lock, due, [&] { return ending_; })) return;
            const std::string answer = late_.front().second;
            late_.pop_front();
            lock.unlock();
            type(answer);
            lock.lock();
            ++replies_;
            changed_.notify_all();
        }
    }

    int kitty_flags_;
    int reply_delay_ms_;
    Synchronized synchronized_;
    std::string version_;
    int replies_ = 0;
    std::deque<std::pair<std::chrono::steady_clock::time_point, std::string>> late_;
    std::thread late_sender_;
    bool ending_ = false;
    std::vector<int> flags_{0};  // the stack of pushed keyboard flags
    int master_ = -1;
    int slave_ = -1;
    int hang_up_pipe_[2] = {-1, -1};
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string output_;
    bool closed_ = false;
    std::thread reader_;
};

}  // namespace qbx::platform
