// SPDX-License-Identifier: MIT
// std::cin on standard_input's reads. Apart from the rest of the POSIX layer, since the C++
// library's streams need more of the C library than POSIX declares.
#include <iostream>
#include <streambuf>

#include "standard_input.h"

namespace trelvix::standard_input {
namespace {

class WaitingInput : public std::streambuf {
  protected:
    int_type underflow() override {
        const long got = read_some(buffer_, sizeof buffer_);
        if (got <= 0) return traits_type::eof();
        setg(buffer_, buffer_, buffer_ + got);
        return traits_type::to_int_type(buffer_[0]);
    }

  private:
    char buffer_[4096];
};

}  // namespace

void take_for_std_cin() {
    static WaitingInput input;
    std::cin.rdbuf(&input);
}

}  // namespace trelvix::standard_input
