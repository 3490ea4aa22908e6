// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

// The user's terminal, the one place that changes it: the title on the controlling terminal and
// the input modes of standard input for a single key press. Whatever it changes comes back on
// every way out: returning from main, and every signal that ends the process. A job-control
// stop (Ctrl-Z) puts it back too, and continuing in the foreground takes it again.
namespace terminal {

// Sets the title of the controlling terminal; false when the process has none, or when TERM
// says the terminal is dumb and cannot show one.
bool set_title(std::string_view text);

// One key press on standard input. On a terminal, input typed earlier is discarded and the modes
// are changed only for the lifetime of this object; elsewhere a byte or end of input will do.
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

// For the signal handlers, hence async-signal-safe and never blocking.
// Puts the terminal back as it was found, remembering what the program wants of it.
void release();
// Takes again what the program wants of the terminal, if the process is in its foreground.
void resume();
// Puts the terminal back for good, as the process ends.
void end();

}  // namespace terminal
