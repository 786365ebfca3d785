// Starting outside programs with an argument vector: no shell ever sees
// the arguments, so nothing in a URL or a path can change the command.
#pragma once

#include <string>
#include <vector>

namespace qbx::platform {

// Starts argv[0] (looked up on PATH) with its output discarded and does not
// wait for it. False when it could not be started.
bool start_detached(const std::vector<std::string>& argv);

// Runs argv with its standard output written to a fresh file and waits for
// it; when it succeeds, that file takes the place of the one at path. Returns the program's exit status, or -1 when
// it could not be run.
int run_into_file(const std::vector<std::string>& argv, const std::string& path);

// The version download: curl with the options of curl_options.h. A failed
// fetch (a file too large included) leaves the file empty.
void download_with_curl(const std::string& url, const std::string& path);

}  // namespace qbx::platform
