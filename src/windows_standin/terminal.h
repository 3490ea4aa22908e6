#pragma once

#include <string_view>

// The user's terminal, the one place that changes it: the title on the controlling terminal and
// the input modes of standard input for a single key press. Whatever it changes comes back when
// the process ends, by returning from main or by SIGINT, SIGTERM, SIGHUP or SIGQUIT.
namespace terminal {

// Sets the title of the controlling terminal; false when the process has none.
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

}  // namespace terminal
