#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace vorn::testing_support {

// The whole of a file, byte for byte; empty when it cannot be read.
inline std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces the file with `text`, byte for byte.
inline void write_text(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace vorn::testing_support
