#include "platform/exact_key_terminals.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace qbx::platform {
namespace {

// The documents name the terminals with exact keys as the game does.
TEST(ExactKeyTerminals, TheDocumentsNameTheSameList) {
    for (const char* document : {"README.md", "doc/qbx.6.in"}) {
        SCOPED_TRACE(document);
        std::ifstream file(std::string(QBX_SOURCE_DIR) + "/" + document);
        ASSERT_TRUE(file);
        std::stringstream text;
        text << file.rdbuf();
        EXPECT_NE(text.str().find("(" + exact_key_terminals() + ")"), std::string::npos);
    }
}

}  // namespace
}  // namespace qbx::platform
