#pragma once

namespace vorn {

// The place of a call, taken as a default argument. A small stand-in for vorn::SourceLocation,
// which not every compiler the project builds with (the fuzzing compiler among them) provides.
class SourceLocation {
  public:
    static constexpr SourceLocation current(const char* file = __builtin_FILE(),
                                            int line = __builtin_LINE()) noexcept {
        return SourceLocation(file, line);
    }
    constexpr const char* file_name() const noexcept { return file_; }
    constexpr int line() const noexcept { return line_; }

  private:
    constexpr SourceLocation(const char* file, int line) noexcept : file_(file), line_(line) {}
    const char* file_;
    int line_;
};

}  // namespace vorn
