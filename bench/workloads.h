// The workloads the screen benchmarks play, from session scripts: which
// blocking points of each count as its frames.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "levels/pipe_flight.h"
#include "platform/save_folder.h"

namespace bench {

// Which blocking points count as frames of a workload.
enum Frames { KEY_WAITS = 1, LINE_READS = 2, NARRATED_BYTES = 4, PIPE_FRAMES = 8, OTHER_BLOCKS = 16, EVERY_FRAME = 31 };

struct Workload {
    const char* name;
    // What the file names of its streams start with.
    const char* short_name;
    std::string session;
    int counted;        // Frames
    std::string shows;  // frames count where the screen shows this (GBK; "": any screen)
    int skipped;        // but for the first ones
};

inline std::string repeated(const std::string& line, int times) {
    std::string lines;
    for (int i = 0; i < times; ++i) lines += line;
    return lines;
}

inline std::vector<Workload> workloads() {
    const std::string sign_in = "line Q0000\nline 0\n";
    // Seven levels of chapter one cleared: chapter two is open.
    const std::string sign_in_chapter_two = "line Wg000\nline 0\n";
    // Level 1 from the chapter menu, its story closed, walked to the door
    // with vertical steps, thrown back and walked to it again.
    const std::string level_1 =
        "key 1\nkey 4\nkey enter\n"
        "key d\nkey d\nkey d\nkey d\nkey d\nkey d\nkey d\n"
        "key s\nkey s\nkey s\nkey s\nkey s\nkey s\nkey a\nkey a\nkey a\nkey s\n"
        "key a\nkey a\nkey a\nkey a\nkey s\nkey a\nkey a\nkey a\nkey a\nkey enter\n";
    const std::string pipe_run =
        sign_in_chapter_two + "key 2\nkey 4\n" + qbx::test::flight(2, qbx::test::right_lanes(qbx::Difficulty::normal));
    return {
        {"sign-in + main menu", "sign_in", sign_in, EVERY_FRAME, "", 0},
        {"menus: chapter, shop, awards", "menus", sign_in + "key 1\nkey b\nkey s\nkey b\nkey 9\nkey b\n", KEY_WAITS, "",
         0},
        {"unchanged menu redraw", "redraw", sign_in + repeated("key x\n", 30), KEY_WAITS, "", 1},
        {"level 1 maze turns to clear", "maze", sign_in + level_1, KEY_WAITS, "尝试着使用W,A,S,D控制角色进入大门吧", 0},
        {"pipe run flown to the exit", "pipe_run", pipe_run, PIPE_FRAMES, "", 0},
        {"narration", "narration", sign_in + level_1, NARRATED_BYTES, "", 0},
    };
}

// The game writes its save in a folder of the benchmark's own.
inline qbx::platform::SaveFolder folder_of_own(const char* name) {
    const auto folder = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(folder);
    return qbx::platform::SaveFolder(folder);
}

}  // namespace bench
