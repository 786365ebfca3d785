// A C stream (stdout, stderr) as a std::ostream: the same bytes, buffering
// and errors as std::cout and std::cerr, which also write through C's
// streams. The program does without <iostream>: every program that
// includes it sets up all the standard streams and their locales before
// main, a good part of the game's start.
#pragma once

#include <cstdio>
#include <ostream>
#include <streambuf>
#include <string_view>

namespace qbx::platform {

class StdioBuffer : public std::streambuf {
public:
    explicit StdioBuffer(std::FILE* file) : file_(file) {}

protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        return std::fputc(traits_type::to_char_type(c), file_) == EOF ? traits_type::eof() : c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        return static_cast<std::streamsize>(std::fwrite(s, 1, static_cast<std::size_t>(n), file_));
    }
    int sync() override { return std::fflush(file_) == 0 ? 0 : -1; }

private:
    std::FILE* file_;
};

// Writes all of text to file; false when it could not.
inline bool write_all(std::FILE* file, std::string_view text) {
    return std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0;
}

}  // namespace qbx::platform
