#include "support/test_support.h"

#include <fstream>
#include <sstream>

#include "platform/gbk.h"

namespace qbx::test {

std::string utf8(const std::string& gbk) { return platform::gbk_to_utf8(gbk); }

void GameTest::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& ch : name)
        if (ch == '/') ch = '_';
    dir_ = std::filesystem::temp_directory_path() / ("qbx-test-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    folder = platform::SaveFolder(dir_);
    progress = {};
}

void GameTest::TearDown() {
    std::filesystem::remove_all(dir_);
}

platform::VirtualTerminal& GameTest::script(const std::string& session, bool mark_colours) {
    console_.reset();
    terminal_ = std::make_unique<platform::VirtualTerminal>(session, nullptr, mark_colours);
    console_ = std::make_unique<Console>(*terminal_);
    return *terminal_;
}

std::string GameTest::file(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

void GameTest::write_file(const std::string& name, const std::string& content) const {
    std::filesystem::create_directories((dir_ / name).parent_path());
    std::ofstream(dir_ / name, std::ios::binary) << content;
}

bool GameTest::exists(const std::string& name) const { return std::filesystem::exists(dir_ / name); }

}  // namespace qbx::test
