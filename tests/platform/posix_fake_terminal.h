// A pty with a stand-in terminal emulator on its master side: it keeps all
// the game's output, answers the keyboard probe (as kitty does, or as a
// plain terminal does), and types bytes into the game's input.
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

namespace qbx::platform {

class FakeTerminal {
public:
    explicit FakeTerminal(bool kitty) : kitty_(kitty) {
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

    // Answers the queries that arrived since `from`; returns where to look next time.
    std::size_t answer_queries(std::size_t from) {
        for (;;) {
            std::size_t flags = output_.find("\x1b[?u", from);
            std::size_t attributes = output_.find("\x1b[c", from);
            std::size_t next = std::min(flags, attributes);
            if (next == std::string::npos) break;
            if (next == flags) {
                if (kitty_) type("\x1b[?0u");
                from = flags + 4;
            } else {
                type("\x1b[?62;22c");
                from = attributes + 3;
            }
        }
        // A query may be cut between two reads.
        return std::max(from, output_.size() < 3 ? 0 : output_.size() - 3);
    }

    bool kitty_;
    int master_ = -1;
    int slave_ = -1;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string output_;
    bool closed_ = false;
    std::thread reader_;
};

}  // namespace qbx::platform
