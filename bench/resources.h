// SPDX-License-Identifier: MIT
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <string_view>

// What a run of a program costs the machine: its peak memory and its processor time.
namespace bench {

// The peak resident memory of a running process, from Linux's /proc (VmHWM), in KB; 0 where it
// cannot be read. What the kernel reports once the child has ended would also count this
// process's memory, which the forked child shared until it started the program.
long peak_rss_kb_of(pid_t pid);
long peak_rss_kb_in_status(std::string_view status);

// User and system time, in seconds.
double cpu_seconds(const rusage &usage);

}  // namespace bench
