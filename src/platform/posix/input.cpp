#include "platform/posix/input.h"

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/exit_status.h"
#include "platform/posix/signal_wakeup.h"
#include "platform/terminal.h"

namespace qbx::platform {
namespace {

constexpr std::int64_t NS_PER_MS = 1'000'000;
constexpr std::int64_t NS_PER_S = 1'000'000'000;

timespec as_timespec(std::int64_t ns) { return {static_cast<time_t>(ns / NS_PER_S), static_cast<long>(ns % NS_PER_S)}; }

// False when a signal cut the sleep short.
bool sleep_until(std::int64_t deadline_ns) {
#ifdef __APPLE__  // no clock_nanosleep: what is left, as a relative sleep
    std::int64_t left = deadline_ns - monotonic_ns();
    timespec t = as_timespec(left > 0 ? left : 0);
    return nanosleep(&t, nullptr) == 0;
#else
    timespec until = as_timespec(deadline_ns);
    return clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) != EINTR;
#endif
}

}  // namespace

std::int64_t monotonic_ns() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::int64_t>(t.tv_sec) * NS_PER_S + t.tv_nsec;
}

bool InputReader::wait_for_input(std::int64_t wake) {
    std::int64_t now = monotonic_ns();
    if (now >= wake) return true;
    // poll counts whole milliseconds; the last fraction is slept to the
    // deadline itself, so a chain of sleeps keeps its exact pace.
    pollfd p[3] = {{fd_, POLLIN, 0}, {signal_wakeup_fd(), POLLIN, 0}, {stop_request_fd(), POLLIN, 0}};
    int timeout_ms = static_cast<int>(std::min<std::int64_t>((wake - now) / NS_PER_MS, 1 << 30));
    int ready = ::poll(p, 3, timeout_ms);
    if (ready < 0 && errno == EINTR) return false;
    if (ready > 0 && p[1].revents) drain_signal_wakeup();
    if (ready > 0 && (p[1].revents || p[2].revents)) return false;  // the stop is left waiting, not taken
    if (ready == 0 && !sleep_until(wake)) return false;
    return true;
}

std::vector<KeyEvent> InputReader::wait(std::int64_t deadline_ns) {
    std::vector<KeyEvent> events;
    // Bytes left unread by a wait for answers or after a typed line are
    // keys that have come already: no wait for more.
    decode(events);
    if (!events.empty()) deadline_ns = 0;
    // A cut-off escape sequence is settled once the rest has had its chance.
    std::int64_t wake = deadline_ns;
    if (!unread_.empty() || dropping_ != Dropping::nothing)
        wake = std::min(wake, last_byte_ns_ + ESCAPE_WAIT_MS * NS_PER_MS);
    if (!wait_for_input(wake)) return events;
    read_available(&events);
    decode(events);
    return events;
}

std::vector<KeyEvent> InputReader::wait_for_answers(std::int64_t deadline_ns) {
    if (!wait_for_input(deadline_ns)) return {};
    read_available(nullptr);
    return cut_answers(unread_);
}

std::string InputReader::take_bytes(std::int64_t deadline_ns) {
    if (unread_.empty() && wait_for_input(deadline_ns)) read_available(nullptr);
    std::string bytes;
    bytes.swap(unread_);
    return bytes;
}

void InputReader::read_available(std::vector<KeyEvent>* events) {
    for (;;) {
        pollfd p{fd_, POLLIN, 0};
        int ready = ::poll(&p, 1, 0);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return;
        if (!(p.revents & POLLIN)) throw GameExit{exit_status::terminal_gone, ""};
        char buffer[1024];
        ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) throw GameExit{exit_status::terminal_gone, ""};
        unread_.append(buffer, static_cast<std::size_t>(n));
        last_byte_ns_ = monotonic_ns();
        // Decode as we go, so that every event gets the time it came in.
        if (events) decode(*events);
    }
}

void InputReader::decode(std::vector<KeyEvent>& events) {
    if (unread_.empty() && dropping_ == Dropping::nothing) return;
    std::int64_t now = monotonic_ns();
    int quiet_ms = static_cast<int>(std::min<std::int64_t>((now - last_byte_ns_) / NS_PER_MS, 1 << 20));
    DecodedKeys decoded = decode_keys(unread_, mode_, quiet_ms, dropping_);
    unread_.erase(0, decoded.consumed);
    dropping_ = decoded.dropping;
    std::int64_t now_ms = now / NS_PER_MS;
    for (const KeyEvent& e : decoded.events) {
        keys_.apply(e, now_ms);
        events.push_back(e);
    }
}

}  // namespace qbx::platform
