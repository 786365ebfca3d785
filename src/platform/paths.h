// Where the game's files lie on disk: the running program's own file, the
// data that comes with it (found from any working folder, so an installed
// or unpacked game runs wherever it is started) and paths shown to players.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace qbx::platform {

// Keeps what finds the running program's absolute path: the system is
// asked first, and argv[0] is read (against the folder the program started
// in and PATH) where the system cannot tell. Called once, first thing in
// main.
void remember_executable(const char* argv0);
// That path, found when first asked; empty when unknown or never
// remembered before.
const std::filesystem::path& executable_path();

// Where a data file such as "strings/notice1.qbx" is looked for, in order:
// in `folder` (the game's own folder, by default the one it was started in:
// a folder that carries its own still wins), beside the executable, then the
// installed data folder relative to the executable (<prefix>/share/qbx for
// <prefix>/bin/qbx), so a moved install still works.
std::vector<std::filesystem::path> data_file_candidates(const std::filesystem::path& relative,
                                                        const std::filesystem::path& folder,
                                                        const std::filesystem::path& executable);
// The first candidate that is a regular file; the one in `folder` when none
// is, so that opening it fails as it always has.
std::filesystem::path find_data_file(const std::filesystem::path& relative, const std::filesystem::path& folder,
                                     const std::filesystem::path& executable = executable_path());

// A path as bytes for standard output, in the console's own encoding
// (characters it cannot hold come out as '?').
std::string printable_path(const std::filesystem::path& path);

// The running program's path as the system tells it; argv[0] is only read
// where the system gives no answer. Each backend has its own.
std::filesystem::path system_executable_path(const char* argv0);

}  // namespace qbx::platform
