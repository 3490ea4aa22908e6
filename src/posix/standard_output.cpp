// SPDX-License-Identifier: MIT
// Standard output as a stdio stream of the program's own. glibc drops what a write fails to take
// with EAGAIN, so stdout gets a write function that waits instead (standard_streams.cpp). Making
// a stream on a function of one's own is no POSIX call: glibc has fopencookie, macOS and the BSDs
// funopen, and this file is built with what the platform declares beyond POSIX.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <new>
#include <streambuf>

#include "standard_streams.h"

namespace trelvix::standard_streams {
namespace {

#ifdef __GLIBC__
ssize_t write_through(void *, const char *bytes, size_t size) {
    return write_output(bytes, size) ? static_cast<ssize_t>(size) : 0;  // 0 is glibc's error
}

FILE *open_output() {
    cookie_io_functions_t functions{};
    functions.write = write_through;
    return ::fopencookie(nullptr, "w", functions);
}
#else
int write_through(void *, const char *bytes, int size) {
    return write_output(bytes, static_cast<size_t>(size)) ? size : -1;
}

FILE *open_output() { return ::funopen(nullptr, nullptr, write_through, nullptr, nullptr); }
#endif

// std::cout keeps the stdout it found when the C++ runtime set it up: this writes into whichever
// stdout is now, with no buffer of its own, so that its bytes and printf's keep their order.
class IntoStdout : public std::streambuf {
  protected:
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        return std::fputc(c, stdout) == EOF ? traits_type::eof() : c;
    }
    std::streamsize xsputn(const char *bytes, std::streamsize size) override {
        return static_cast<std::streamsize>(
            std::fwrite(bytes, 1, static_cast<size_t>(size), stdout));
    }
    int sync() override { return std::fflush(stdout) == 0 ? 0 : -1; }
};

}  // namespace

void make_output_wait() {
    FILE *const output = open_output();
    if (!output) return;
    // A buffer of its own, so that nothing more is allocated.
    static char buffer[BUFSIZ];
    std::setvbuf(output, buffer, ::isatty(STDOUT_FILENO) ? _IOLBF : _IOFBF, sizeof buffer);
    stdout = output;
    // Never destroyed: the C++ runtime flushes std::cout once everything made after it is gone.
    alignas(IntoStdout) static unsigned char storage[sizeof(IntoStdout)];
    std::cout.rdbuf(new (storage) IntoStdout);
}

}  // namespace trelvix::standard_streams
