/*
 * Checks that escaping leaves printable ASCII and valid UTF-8 text alone, doubles a backslash, and
 * turns control bytes and malformed UTF-8 into \x and two hex digits per byte.
 */
#include "engine/core/printable.h"

#include <gtest/gtest.h>

namespace brindle::core {
namespace {

TEST(Escaped, KeepsPrintableTextAndShowsEveryOtherByte) {
    struct Case {
        std::string_view in;
        std::string_view out;
    };
    // Literals such as "\x9b" "2J" are split because a hex escape takes in every hex digit that
    // follows, and 2 is one.
    const Case cases[] = {
        {"plain/path name.script", "plain/path name.script"},
        {"caf\xc3\xa9 \xe2\x86\x92 \xf0\x9f\x90\xa2", "caf\xc3\xa9 \xe2\x86\x92 \xf0\x9f\x90\xa2"},
        {"\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
        {std::string_view("a\0b", 3), "a\\x00b"},
        {"tab\there\nnew", "tab\\x09here\\x0anew"},
        {"back\\slash", "back\\\\slash"},
        {"\x7f", "\\x7f"},
        {"\xc2\x9b"
         "2J",
         "\\xc2\\x9b2J"},  // C1 control (CSI) in UTF-8
        {"\x9b"
         "2J",
         "\\x9b2J"},                          // a lone 8-bit CSI
        {"\xc0\xaf", "\\xc0\\xaf"},           // overlong '/'
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},  // surrogate
        {"cut \xe2\x86", "cut \\xe2\\x86"},   // sequence cut short at the end
    };
    for (const Case& c : cases) EXPECT_EQ(Escaped(c.in), c.out) << c.out;
}

}  // namespace
}  // namespace brindle::core
