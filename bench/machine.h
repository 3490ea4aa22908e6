// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace bench {

// One line on the machine a run was measured on: processor, processors online, memory, kernel
// and the load average at the start, since every figure here depends on them.
std::string describe_machine();

}  // namespace bench
