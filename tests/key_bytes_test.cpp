// SPDX-License-Identifier: MIT
// Where one key's bytes end, so that the pause reads all of them and no more.
#include "posix/pause.h"

#include <gtest/gtest.h>

#include <string>

#include "whole_keys.h"

namespace {

using trelvix::pause::is_whole_key;

// As Go's x/term tests its reader: no proper prefix of a whole key is taken for the whole.
TEST(KeyBytes, EveryProperPrefixOfAWholeKeyIsIncomplete) {
    for (const keys::WholeKey &key : keys::whole) {
        for (size_t size = 0; size < key.bytes.size(); ++size)
            EXPECT_FALSE(is_whole_key(key.bytes.substr(0, size))) << key.name << " after " << size;
        EXPECT_TRUE(is_whole_key(key.bytes)) << key.name;
    }
}

// Bytes that no key sends whole, which must not hold the pause for the rest of a key.
struct Bytes {
    const char *name;
    std::string bytes;
};
void PrintTo(const Bytes &bytes, std::ostream *out) { *out << bytes.name; }

class NotAKeyStarted : public testing::TestWithParam<Bytes> {};

TEST_P(NotAKeyStarted, IsCompleteAsItStands) { EXPECT_TRUE(is_whole_key(GetParam().bytes)); }

INSTANTIATE_TEST_SUITE_P(
    Bytes, NotAKeyStarted,
    testing::Values(Bytes{"CsiBrokenByControl", "\033[1\r"}, Bytes{"StrayContinuation", "\x80"},
                    Bytes{"InvalidLead", "\xff"}, Bytes{"LeadPastUnicode", "\xf5"},
                    // Overlong leads: a Latin-1 terminal's À and Á.
                    Bytes{"OverlongLeadC0", "\xc0"}, Bytes{"OverlongLeadC1", "\xc1"},
                    Bytes{"LeadThenAscii", "\xc3x"}, Bytes{"ThreeByteLeadThenAscii", "\xe2x"},
                    Bytes{"FourByteLeadThenAscii", "\xf0\x9fx"}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
