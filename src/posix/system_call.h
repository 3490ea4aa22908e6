// SPDX-License-Identifier: MIT
#pragma once

#include <cerrno>

namespace trelvix::system_call {

// Makes `call`, a system call that returns -1 on failure, again for as long as a signal breaks it
// off before it has done anything.
template <typename Call>
auto restarting(Call call) {
    auto result = call();
    while (result < 0 && errno == EINTR) result = call();
    return result;
}

}  // namespace trelvix::system_call
