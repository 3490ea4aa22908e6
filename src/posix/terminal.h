// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

// The user's terminal, and the one way into what changes it: the title on the controlling
// terminal and standard input's modes for a single key press. Both are touched only while the
// process is in the foreground of its terminal: what is asked for in the background is taken
// when the job comes back. What is changed comes back on every way out: returning from main, and
// every signal that ends the process; Ctrl-Z puts it back too, and continuing in the foreground
// takes it again.
namespace trelvix::terminal {

// Sets the title of the controlling terminal, now or once the job is in the foreground; false
// when the process has none, or when the terminal could not give the user's own title back.
bool set_title(std::string_view text);

// One key press on standard input. On a terminal, the modes are changed only for the lifetime of
// this object, and input typed before it is discarded if it begins in the foreground; elsewhere
// a byte or the end of input will do.
class KeyPress {
  public:
    KeyPress();
    ~KeyPress();
    KeyPress(const KeyPress &) = delete;
    KeyPress &operator=(const KeyPress &) = delete;

    // Returns after one key, with every byte the key sent consumed.
    void wait();

  private:
    bool on_terminal_ = false;
};

}  // namespace trelvix::terminal
