// gbk_literals IN OUT [SHOWN_PATH]: writes IN with its literals as GBK escapes
// to OUT, after a #line naming SHOWN_PATH (default IN), so that diagnostics
// and __FILE__ name the real source. Fails, naming file and line, when a
// literal holds a character GBK cannot store.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "literal_converter.h"

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: gbk_literals IN OUT [SHOWN_PATH]\n";
        return 2;
    }
    const std::string in_path = argv[1], out_path = argv[2];
    const std::string shown = argc == 4 ? argv[3] : in_path;
    std::ifstream in(in_path, std::ios::binary);
    if (!in) {
        std::cerr << in_path << ": cannot read\n";
        return 1;
    }
    std::ostringstream source;
    source << in.rdbuf();

    const gbk_literals::Conversion result = gbk_literals::convert_literals(source.str());
    for (const auto& e : result.errors) std::cerr << shown << ':' << e.line << ": error: " << e.what << '\n';
    if (!result.errors.empty()) return 1;

    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(out_path).parent_path(), ignored);
    std::ofstream out(out_path, std::ios::binary | std::ios::trunc);
    std::string quoted;
    for (char c : shown) {
        if (c == '\\' || c == '"') quoted += '\\';
        quoted += c;
    }
    out << "#line 1 \"" << quoted << "\"\n" << result.text;
    out.close();
    if (!out) {
        std::cerr << out_path << ": cannot write\n";
        return 1;
    }
    return 0;
}
