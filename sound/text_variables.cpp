#include "sound/text_variables.h"

namespace vorn::sound {

std::string TextVariables::assign(std::string_view name, std::string_view text) {
    std::uint32_t number = 0;
    while (number < variables_.size() && variables_[number].name != name)
        ++number;
    if (number == variables_.size()) variables_.push_back({std::string(name), {}});
    variables_[number].text = text;
    std::string reference(1, text_type);
    for (int byte = 0; byte < 4; ++byte)
        reference += static_cast<char>((number >> (8 * byte)) & 0xFF);
    return reference;
}

std::optional<std::string_view> TextVariables::text(std::string_view number) const {
    if (number.size() != reference_size - 1) return std::nullopt;
    std::uint32_t index = 0;
    for (int byte = 3; byte >= 0; --byte)
        index = (index << 8) | static_cast<std::uint8_t>(number[static_cast<std::size_t>(byte)]);
    if (index >= variables_.size()) return std::nullopt;
    return variables_[index].text;
}

}  // namespace vorn::sound
