// Counts the write calls and bytes the game makes on one descriptor: the
// C library's write, wrapped.
#pragma once

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>

namespace bench {

inline std::atomic<int> counted_fd{-1};
inline std::atomic<long> writes{0};
inline std::atomic<long> bytes{0};

// Counts the writes on fd from now on; returns the bytes counted before.
inline long start_counting(int fd) {
    counted_fd = fd;
    return bytes;
}

}  // namespace bench

extern "C" ssize_t write(int fd, const void* data, size_t size) {
    using Write = ssize_t (*)(int, const void*, size_t);
    static const Write real = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "write"));
    ssize_t n = real(fd, data, size);
    if (fd == bench::counted_fd && n > 0) {
        ++bench::writes;
        bench::bytes += n;
    }
    return n;
}
