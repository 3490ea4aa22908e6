// SPDX-License-Identifier: MIT
#include "machine.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace bench {
namespace {

// The value of the first "key : value" line of a /proc file that starts with key.
std::string proc_value(const char *path, const std::string &key) {
    // If the file cannot be opened, getline fails at once and the result is "unknown", as when no
    // line matches.
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        if (line.rfind(key, 0) != 0) continue;
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        const auto start = line.find_first_not_of(" \t", colon + 1);
        return start == std::string::npos ? "" : line.substr(start);
    }
    return "unknown";
}

std::string first_line(const char *path) {
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    // An unreadable file and an empty first line both leave line empty, so both give "unknown".
    return line.empty() ? "unknown" : line;
}

}  // namespace

std::string describe_machine() {
    std::ostringstream out;
    utsname system{};
    uname(&system);
    // Fourteen characters of /proc/loadavg hold the three averages while each is below ten, as in
    // "0.52 0.58 0.59"; substr returns the shorter "unknown" whole.
    out << proc_value("/proc/cpuinfo", "model name") << ", " << sysconf(_SC_NPROCESSORS_ONLN)
        << " processors online, " << proc_value("/proc/meminfo", "MemTotal") << " of memory, "
        << system.sysname << ' ' << system.release << ' ' << system.machine << ", load average "
        << first_line("/proc/loadavg").substr(0, 14) << " at the start";
    return out.str();
}

}  // namespace bench
