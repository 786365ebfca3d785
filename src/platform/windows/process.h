// Starting outside programs on Windows: the browser through the shell's
// URL handler, the downloader from an argument vector (never a command
// interpreter), so nothing in a URL or a path can change what is run.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace qbx::platform {

// Opens an http(s) URL in the default browser and does not wait; anything
// else is not opened (the shell would run a program or a file). False when
// nothing was opened.
bool open_in_browser(const std::wstring& url);

// Waits for a started program (its process handle) to end. It may throw
// instead: the program is then ended and waited for, and nothing is
// written at path.
using ChildWait = std::function<void(void* process)>;

// Runs argv (argv[0] the program) with its standard output written to a
// fresh file and no console, and waits for it with `wait`; when it
// succeeds, that file takes the place of the one at path.
// Returns the program's exit status, or -1 when it could not be run.
int run_into_file(const std::vector<std::wstring>& argv, const std::wstring& path, const ChildWait& wait);

// The version download: curl (part of Windows since Windows 10 1803) with
// the options of curl_options.h. A failed fetch (a file too large included)
// leaves the file empty.
void download_with_curl(const std::wstring& url, const std::wstring& path, const ChildWait& wait);

}  // namespace qbx::platform
