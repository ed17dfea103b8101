/*
 * Builds the one-line text of a FatalError once, at construction, and keeps it as the exception's
 * what(), which report() returns.
 */
#include "base/fatal_error.h"

#include <string_view>

namespace vorn {

namespace {

// Paths are reported relative to the source tree, so reports read the same on every machine.
std::string_view project_path(std::string_view path) {
    for (std::string_view top : {"/base/", "/console/", "/game/", "/sound/", "/pictures/", "/host/",
                                 "/app/", "/tests/", "/fuzz/", "/bench/"}) {
        // Cuts at the last match of the first listed folder found: "/home/vorn/game/x.cpp" gives
        // "game/x.cpp".
        if (auto at = path.rfind(top); at != std::string_view::npos) return path.substr(at + 1);
    }
    return path;
}

std::string describe(const std::string& operation, const vorn::SourceLocation& where) {
    return "error 5 (illegal function call) in " + operation + " at " +
           std::string(project_path(where.file_name())) + ":" + std::to_string(where.line());
}

}  // namespace

// The base is initialised before the members, so describe reads operation before it is moved from.
FatalError::FatalError(std::string operation, vorn::SourceLocation where)
    : std::runtime_error(describe(operation, where)),
      operation_(std::move(operation)),
      where_(where) {}

std::string FatalError::report() const {
    return what();
}

}  // namespace vorn
