// Starting outside programs with an argument vector: no shell ever sees
// the arguments, so nothing in a URL or a path can change the command.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace qbx::platform {

// Starts argv[0] (looked up on PATH) with its output discarded and does not
// wait for it. False when it could not be started.
bool start_detached(const std::vector<std::string>& argv);

// Runs argv with its standard output written to a fresh file and waits for
// it; when it succeeds, that file takes the place of the one at path.
// Returns the program's exit status, or -1 when it could not be run. When
// the program stops, follow_stop is called (the game stops too, if it was
// asked to), then the program is continued.
int run_into_file(const std::vector<std::string>& argv, const std::string& path,
                  const std::function<void()>& follow_stop);

// The version download: curl with the options of curl_options.h. A failed
// fetch (a file too large included) leaves the file empty.
void download_with_curl(const std::string& url, const std::string& path, const std::function<void()>& follow_stop);

}  // namespace qbx::platform
