// A pty with a stand-in terminal emulator on its master side: it keeps all
// the game's output, answers the keyboard probe (as kitty does, as a
// terminal that knows only part of the protocol does, or as a plain
// terminal does), and types bytes into the game's input.
#pragma once

#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace qbx::platform {

class FakeTerminal {
public:
    // Which keyboard flags the terminal grants: kitty grants all of them.
    static constexpr int NO_KITTY = -1;
    static constexpr int KITTY = 31;

    explicit FakeTerminal(int kitty_flags) : kitty_flags_(kitty_flags) {
        winsize size{24, 80, 0, 0};
        if (openpty(&master_, &slave_, nullptr, nullptr, &size) < 0) throw std::runtime_error("openpty failed");
        reader_ = std::thread([this] { run(); });
    }
    ~FakeTerminal() {
        close(slave_);  // the reader then meets the end of the output
        reader_.join();
        close(master_);
    }
    FakeTerminal(const FakeTerminal&) = delete;
    FakeTerminal& operator=(const FakeTerminal&) = delete;

    int fd() const { return slave_; }

    // Waits until the output after `from` holds `text`; returns the
    // position just after it (npos if it does not come within seconds).
    std::size_t wait_for(std::string_view text, std::size_t from = 0) {
        std::unique_lock lock(mutex_);
        std::size_t at = std::string::npos;
        changed_.wait_for(lock, std::chrono::seconds(5), [&] {
            at = output_.find(text, from);
            return at != std::string::npos || closed_;
        });
        return at == std::string::npos ? at : at + text.size();
    }

    std::string output() {
        std::lock_guard lock(mutex_);
        return output_;
    }

    void type(std::string_view bytes) {
        while (!bytes.empty()) {
            ssize_t n = write(master_, bytes.data(), bytes.size());
            if (n <= 0) throw std::runtime_error("typing into the pty failed");
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
    }

    // Types bytes and returns once all of them wait in the game's raw input,
    // so that a key query that follows is sure to find them.
    void type_and_settle(std::string_view bytes) {
        int before = waiting();
        type(bytes);
        while (waiting() < before + static_cast<int>(bytes.size())) {
            pollfd p{slave_, POLLIN, 0};
            poll(&p, 1, 10);
        }
    }

private:
    int waiting() const {
        int n = 0;
        ioctl(slave_, FIONREAD, &n);
        return n;
    }

    void run() {
        char buffer[4096];
        std::size_t scanned = 0;
        for (;;) {
            ssize_t n = read(master_, buffer, sizeof buffer);
            std::lock_guard lock(mutex_);
            if (n <= 0) {
                closed_ = true;
                changed_.notify_all();
                return;
            }
            output_.append(buffer, static_cast<std::size_t>(n));
            scanned = answer_queries(scanned);
            changed_.notify_all();
        }
    }

    // Answers the queries that arrived since `from` and follows the pushes
    // and pops of keyboard flags; returns where to look next time.
    std::size_t answer_queries(std::size_t from) {
        for (;;) {
            std::size_t at = output_.find("\x1b[", from);
            if (at == std::string::npos) return std::max(from, output_.size() - std::min<std::size_t>(output_.size(), 1));
            std::size_t end = at + 2;
            while (end < output_.size() && !(output_[end] >= 0x40 && output_[end] <= 0x7E)) ++end;
            if (end == output_.size()) return at;  // cut between two reads
            std::string_view params(output_.data() + at + 2, end - at - 2);
            char final = output_[end];
            from = end + 1;
            if (final == 'c' && params.empty()) {
                type("\x1b[?62;22c");
            } else if (final == 'u' && kitty_flags_ != NO_KITTY) {
                if (params == "?")
                    type("\x1b[?" + std::to_string(flags_.back() & kitty_flags_) + "u");
                else if (!params.empty() && params[0] == '>')
                    flags_.push_back(std::stoi(std::string(params.substr(1))));
                else if (params == "<" && flags_.size() > 1)
                    flags_.pop_back();
            }
        }
    }

    int kitty_flags_;
    std::vector<int> flags_{0};  // the stack of pushed keyboard flags
    int master_ = -1;
    int slave_ = -1;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string output_;
    bool closed_ = false;
    std::thread reader_;
};

}  // namespace qbx::platform
