#pragma once

#include <stdexcept>
#include <string>
#include "base/source_location.h"

namespace vorn {

// Thrown by a model operation given an argument outside its range. The run ends through the
// normal end path, and the report (error 5, the operation, the caller's place) is shown after the
// display has been handed back.
class FatalError : public std::runtime_error {
  public:
    FatalError(std::string operation, vorn::SourceLocation where);

    static constexpr int code = 5;
    const std::string& operation() const { return operation_; }
    const vorn::SourceLocation& where() const { return where_; }

    // One line: "error 5 (illegal function call) in locate(26, 1) at game/x.cpp:12".
    std::string report() const;

  private:
    std::string operation_;
    vorn::SourceLocation where_;
};

// Raises FatalError for `operation` at `where` unless `ok` holds.
inline void require(bool ok, const char* operation, vorn::SourceLocation where) {
    if (!ok) throw FatalError(operation, where);
}

}  // namespace vorn
