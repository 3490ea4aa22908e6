// SPDX-License-Identifier: MIT
#include <cstdio>
#include <iostream>

#include "runtime.h"
#include "wait.h"

// The site shown to the user is a name reserved for documentation, so it points at no one.
#define TRELVIX_SITE_DOMAIN "trelvix.example"
#define TRELVIX_SITE_ADDRESS "http://" TRELVIX_SITE_DOMAIN

int main() {
    trelvix::runtime::start();
    trelvix::runtime::system("TITLE Trelvix - by Xelto - " TRELVIX_SITE_DOMAIN " ");

    std::printf("Trelvix - Coloque seu iPod em DFU facilmente - by Xelto! \n");
    std::printf("Visite: " TRELVIX_SITE_ADDRESS " \n \n ");
    std::printf(
        "Para comecar, conecte seu iPod/iPhone ao PC e desligue-o. Agora, segure o Home Button + "
        "Power Button por 10 segundos contados pelo timer abaixo e quando esses 10 segundos se "
        "passarem, solte o Power Button e segure somente o Home Button por mais 10 segundos \n \n");
    std::cout << "Quando estiver pronto para comecar, pressione S e depois Enter " << std::endl;

    char answer = 0;
    std::cin >> answer;
    if (answer != 's' && answer != 'S') {
        return 0;
    }

    // Each count line is flushed before its second starts, so that a pipe or a log sees it live.
    std::printf("Contando!...\n");
    for (int count = 10; count >= 1; --count) {
        std::printf("%d\n", count);
        std::fflush(stdout);
        trelvix::wait(1);
    }
    std::printf("Agora solte o Power Button e segure somente o Home Button...\n");
    for (int count = 10; count >= 1; --count) {
        std::printf("%d\n", count);
        std::fflush(stdout);
        trelvix::wait(1);
    }
    std::printf("Seu iPod/iPhone deve estar em modo DFU agora !!! \n");

    trelvix::runtime::system("PAUSE");
    return 0;
}
