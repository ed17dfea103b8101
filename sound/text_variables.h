#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::sound {

// The program's text variables that a music string can play with its X command. A variable is
// named; a reference to it is five bytes: the type byte 3, then its number in four bytes, least
// significant first.
class TextVariables {
  public:
    static constexpr char text_type = 3;
    static constexpr std::size_t reference_size = 5;

    // Sets variable `name` to `text`, making it on first use, and returns the reference to it.
    std::string assign(std::string_view name, std::string_view text);
    // The current text of the variable whose number is in `number` (the four bytes after the
    // type byte); empty when there is no such variable. Valid until the next assign().
    std::optional<std::string_view> text(std::string_view number) const;

  private:
    struct Variable {
        std::string name;
        std::string text;
    };
    std::vector<Variable> variables_;
};

}  // namespace vorn::sound
