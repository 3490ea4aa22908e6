// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

// Keys as a terminal sends them, each whole: the pause must read every byte of one, however its
// bytes are split on the way, and no byte more.
namespace keys {

struct WholeKey {
    const char *name;
    std::string bytes;
};

inline const std::vector<WholeKey> whole = {
    {"Letter", "x"},
    {"Enter", "\r"},
    {"Arrow", "\033[A"},
    {"CtrlArrow", "\033[1;5C"},
    {"Delete", "\033[3~"},
    {"CsiWithIntermediate", "\033[1 A"},  // ECMA-48 lets an intermediate byte come before the end
    {"Ss3F1", "\033OP"},
    {"LinuxConsoleF1", "\033[[A"},
    {"AltX", "\033x"},
    {"AltArrow", "\033\033[A"},
    {"AltCedilla", "\033\xc3\xa7"},
    {"Cedilla", "\xc3\xa7"},
    {"Ordinal", "\xc2\xba"},       // an ABNT2 key, led by C2
    {"NkoDigitZero", "\xdf\x80"},  // led by DF, the last lead of two bytes
    {"Euro", "\xe2\x82\xac"},
    {"FullWidthA", "\xef\xbc\xa1"},  // an input method's, led by EF
    {"Emoji", "\xf0\x9f\x98\x80"},
};

}  // namespace keys
