// SPDX-License-Identifier: MIT
// Where one key's bytes end, so that the pause reads all of them and no more.
#include "posix/key_bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Bytes {
    const char *name;
    std::string bytes;
    bool complete;
};
void PrintTo(const Bytes &bytes, std::ostream *out) { *out << bytes.name; }

class KeyBytes : public testing::TestWithParam<Bytes> {};

TEST_P(KeyBytes, AreCompleteOnlyOnceTheWholeKeyIsIn) {
    EXPECT_EQ(trelvix::key_bytes::is_complete(GetParam().bytes), GetParam().complete);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyBytes,
    testing::Values(
        Bytes{"Nothing", "", false}, Bytes{"Letter", "x", true}, Bytes{"Enter", "\r", true},
        Bytes{"Escape", "\033", false}, Bytes{"CsiStarted", "\033[", false},
        Bytes{"Arrow", "\033[A", true}, Bytes{"CsiParameters", "\033[1;5", false},
        Bytes{"CtrlArrow", "\033[1;5A", true}, Bytes{"Delete", "\033[3~", true},
        Bytes{"Ss3Started", "\033O", false}, Bytes{"Ss3F1", "\033OP", true},
        Bytes{"LinuxConsoleF1Started", "\033[[", false}, Bytes{"LinuxConsoleF1", "\033[[A", true},
        Bytes{"AltX", "\033x", true}, Bytes{"AltArrowStarted", "\033\033[", false},
        Bytes{"AltArrow", "\033\033[A", true}, Bytes{"AltCedilla", "\033\xc3\xa7", true},
        Bytes{"CsiBrokenByControl", "\033[1\r", true}, Bytes{"CedillaStarted", "\xc3", false},
        Bytes{"Cedilla", "\xc3\xa7", true}, Bytes{"OrdinalStarted", "\xc2", false},
        Bytes{"Ordinal", "\xc2\xba", true}, Bytes{"EuroStarted", "\xe2\x82", false},
        Bytes{"Euro", "\xe2\x82\xac", true}, Bytes{"EmojiStarted", "\xf0\x9f\x98", false},
        Bytes{"Emoji", "\xf0\x9f\x98\x80", true}, Bytes{"StrayContinuation", "\x80", true},
        Bytes{"InvalidLead", "\xff", true}, Bytes{"LeadThenAscii", "\xc3x", true}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
