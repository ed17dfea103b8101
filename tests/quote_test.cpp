// Outside text as messages quote it.
#include <gtest/gtest.h>

#include <string>

#include "base/quote.h"

namespace vorn {
namespace {

TEST(Quote, ShowsOnlyPrintableAsciiAndCutsLongText) {
    const struct {
        std::string text;
        // The bound counts characters as shown, so an escaped byte costs four, and the ellipsis
        // comes on top of it. With a bound of 10, eight digits and an escape would need 12, so the
        // cut falls after the digits; with 8, four digits and one escape just fit.
        std::size_t longest;
        std::string shown;
    } cases[] = {
        {"game.keys", quote_longest, "game.keys"},
        {"", quote_longest, ""},
        {"\x1b]2;PWNED\x07\x1b[2J", quote_longest, "\\x1B]2;PWNED\\x07\\x1B[2J"},
        {std::string("a\0b", 3), quote_longest, "a\\x00b"},
        {"caf\xC3\xA9\x7F\x9B", quote_longest, "caf\\xC3\\xA9\\x7F\\x9B"},
        {"back\\slash 'quoted'", quote_longest, "back\\slash 'quoted'"},
        {std::string(401, '9'), quote_longest, std::string(40, '9') + "…"},
        {std::string(40, '9'), quote_longest, std::string(40, '9')},
        // A byte's \xNN is never split by the cut.
        {"12345678\x1b", 10, "12345678…"},
        {"1234\x1b\x1b", 8, "1234\\x1B…"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(quote(c.text, c.longest), c.shown) << c.shown;
}

}  // namespace
}  // namespace vorn
