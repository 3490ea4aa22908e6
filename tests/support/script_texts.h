// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// What the program writes, as the tests expect it byte for byte.
namespace texts {

inline const std::string window_title = "Trelvix - by Xelto - trelvix.example ";
// The user's title kept on xterm's stack, then the program's.
inline const std::string title_sequence = "\033[22;0t\033]0;" + window_title + "\a";
inline const std::string title_restored = "\033[23;0t";

inline const std::string intro =
    "Trelvix - Coloque seu iPod em DFU facilmente - by Xelto! \n"
    "Visite: http://trelvix.example \n"
    " \n"
    " Para comecar, conecte seu iPod/iPhone ao PC e desligue-o. Agora, segure o Home Button + "
    "Power Button por 10 segundos contados pelo timer abaixo e quando esses 10 segundos se "
    "passarem, solte o Power Button e segure somente o Home Button por mais 10 segundos \n"
    " \n"
    "Quando estiver pronto para comecar, pressione S e depois Enter \n";

inline const std::string counting = "Contando!...\n";
inline const std::string release_power =
    "Agora solte o Power Button e segure somente o Home Button...\n";
inline const std::string in_dfu_mode = "Seu iPod/iPhone deve estar em modo DFU agora !!! \n";
inline const std::string pause_prompt = "Pressione qualquer tecla para continuar . . . ";

inline std::string count_lines() {
    std::string lines;
    for (int count = 10; count >= 1; --count) lines += std::to_string(count) + "\n";
    return lines;
}

// What our own pause writes: its prompt, and a line end once the key has come.
inline const std::string pause_output = pause_prompt + "\n";

// Everything on standard output after a consent, up to the end of the pause.
inline std::string after_consent(const std::string &pause = pause_output) {
    return counting + count_lines() + release_power + count_lines() + in_dfu_mode + pause;
}

// With each line end a carriage return and a line feed, as a terminal shows the text and as
// Windows writes it.
inline std::string with_crlf(const std::string &text) {
    std::string shown;
    for (char c : text) shown += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return shown;
}

}  // namespace texts
