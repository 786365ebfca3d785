/*
 * Checks that a list of arguments turned into one command line splits back into the same list. A
 * small parser written here stands in for the started program: the first test feeds it what
 * command_line builds and compares the result with the list that went in. The second test pins the
 * exact text, because a round trip alone would also accept needless quotes.
 */
#include "platform/windows/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qbx::platform {
namespace {

// How the C runtime of the started program splits its command line
// (the rules of CommandLineToArgvW for every argument after the first).
std::vector<std::wstring> split_like_the_runtime(const std::wstring& line) {
    std::vector<std::wstring> argv;
    std::size_t i = 0;
    for (;;) {
        while (i < line.size() && (line[i] == L' ' || line[i] == L'\t')) ++i;
        if (i == line.size()) return argv;
        std::wstring argument;
        bool quoted = false;
        while (i < line.size() && (quoted || (line[i] != L' ' && line[i] != L'\t'))) {
            std::size_t backslashes = 0;
            while (i < line.size() && line[i] == L'\\') ++backslashes, ++i;
            if (i < line.size() && line[i] == L'"') {
                // Backslashes are halved just before a quote. Three and a quote give 3 / 2 = 1
                // backslash and a literal quote; two give one backslash, and the quote switches
                // quoting.
                argument.append(backslashes / 2, L'\\');
                if (backslashes % 2)
                    argument += L'"';
                else
                    quoted = !quoted;
                ++i;
            } else {
                argument.append(backslashes, L'\\');
                // The separator test is repeated because the loop above may have run up to a
                // space, which ends the argument unless quoted.
                if (i < line.size() && (quoted || (line[i] != L' ' && line[i] != L'\t'))) argument += line[i++];
            }
        }
        argv.push_back(argument);
    }
}

TEST(CommandLine, EveryArgumentComesBackAsItWas) {
    const std::vector<std::wstring> arguments = {
        L"-s",
        L"https://qbx.example.org/qbx/data.txt?a=1&b=2",
        L"",
        L"two words",
        L"tab\there",
        L"say \"hi\"",
        L"C:\\Program Files\\",
        L"back\\slash",
        L"\\\\server\\share\\",
        L"odd\\\"quote",
        L"\"",
        L"\\",
        L"& calc.exe",
        L"版本",
    };
    for (const std::wstring& argument : arguments) {
        // The argument stands between two others, so an unclosed quote or a lost empty argument
        // would also spoil what follows.
        std::vector<std::wstring> argv = {L"curl.exe", argument, L"last"};
        EXPECT_EQ(split_like_the_runtime(command_line(argv)), argv) << command_line(argv).size();
    }
}

TEST(CommandLine, QuotesOnlyWhatNeedsIt) {
    EXPECT_EQ(quote_argument(L"-m"), L"-m");
    EXPECT_EQ(quote_argument(L"a\\b"), L"a\\b");
    EXPECT_EQ(quote_argument(L""), L"\"\"");
    EXPECT_EQ(quote_argument(L"a b\\"), L"\"a b\\\\\"");
    EXPECT_EQ(command_line({L"curl.exe", L"-s", L"-m", L"10", L"https://h/x"}), L"curl.exe -s -m 10 https://h/x");
}

}  // namespace
}  // namespace qbx::platform
