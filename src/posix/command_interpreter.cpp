// SPDX-License-Identifier: MIT
// The two commands the script gives the Windows command interpreter, carried out in-process:
// no shell is ever started.
#include <string_view>

#include "pause.h"
#include "runtime.h"
#include "title_stack.h"

namespace trelvix::runtime {
namespace {

constexpr std::string_view title_command = "TITLE ";
constexpr std::string_view pause_command = "PAUSE";
constexpr int success = 0;
constexpr int failure = 1;

}  // namespace

int system(const char *command_line) {
    if (command_line == nullptr) return 1;  // an interpreter is present
    const std::string_view line = command_line;
    if (line.substr(0, title_command.size()) == title_command) {
        return title_stack::set(line.substr(title_command.size())) ? success : failure;
    }
    if (line == pause_command) {
        pause::run();
        return success;
    }
    return failure;
}

}  // namespace trelvix::runtime
