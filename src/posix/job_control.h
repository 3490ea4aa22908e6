// SPDX-License-Identifier: MIT
#pragma once

// The terminal as it was found, on every way out: the pause's modes and the window's title come
// back when main returns and at every signal that ends the process, which then ends it by that
// same signal; Ctrl-Z gives them back too, and continuing takes them again in the foreground.
namespace trelvix::job_control {

// Installs the exit hook and the handlers, before anything is changed. Only a signal at its
// default action is caught, so one ignored at start stays ignored (nohup) and a handler set before
// main stays in place (a sanitizer's). SIGCONT is caught when ignored too: ignoring it changes
// nothing, since it continues a stopped process either way.
void install();

}  // namespace trelvix::job_control
