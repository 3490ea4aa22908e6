// SPDX-License-Identifier: MIT
#include "resources.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace bench {

long peak_rss_kb_in_status(std::string_view status) {
    const std::string_view key = "VmHWM:";
    const size_t at = status.find(key);
    if (at == std::string_view::npos) return 0;
    return std::strtol(std::string(status.substr(at + key.size())).c_str(), nullptr, 10);
}

long peak_rss_kb_of(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/status");
    std::ostringstream status;
    status << file.rdbuf();
    return peak_rss_kb_in_status(status.str());
}

double cpu_seconds(const rusage &usage) {
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace bench
