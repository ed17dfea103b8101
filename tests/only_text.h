#pragma once

#include <gtest/gtest.h>

#include <string>

namespace vorn::testing_support {

// Every byte is text or a line end: nothing that a terminal could take as a control.
inline ::testing::AssertionResult only_text(const std::string& out) {
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto byte = static_cast<unsigned char>(out[i]);
        if ((byte < 0x20 && byte != '\n') || byte == 0x7F)
            return ::testing::AssertionFailure() << "byte " << int(byte) << " at " << i;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace vorn::testing_support
