// Stands in for curl.exe in the Wine checks: answers the game's version
// download, made exactly as the game makes it, with a version newer than
// any; with QBX_FAKE_CURL=fail it writes the same and then fails, as a
// transfer cut off half-way does, and with QBX_FAKE_CURL=slow it writes it
// a minute later, as a slow server answers. Any other call gets nothing.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

int wmain(int argc, wchar_t** argv) {
    // The build of the checks keeps the default web host.
    const wchar_t* expected[] = {
        L"-s", L"-m", L"10", L"--max-filesize", L"65536", L"https://qbx.example.org/qbx/data.txt"};
    constexpr int ARGUMENTS = sizeof expected / sizeof expected[0];
    if (argc != ARGUMENTS + 1) return 2;
    for (int i = 0; i < ARGUMENTS; ++i)
        if (std::wcscmp(argv[i + 1], expected[i]) != 0) return 2;
    _setmode(_fileno(stdout), _O_BINARY);  // bytes as they came, like curl
    const char* mode = std::getenv("QBX_FAKE_CURL");
    if (mode && std::strcmp(mode, "slow") == 0) Sleep(60'000);
    std::fputs("9.9.9\n", stdout);
    return mode && std::strcmp(mode, "fail") == 0 ? 28 : 0;  // 28: curl's "timed out"
}
