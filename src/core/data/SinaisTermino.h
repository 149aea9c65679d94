#pragma once
// The signals that ask the program to end (SIGINT, SIGTERM), as one set for the window program
// and the command-line front alike: each blocks them and reads them on its own terms.
#include <csignal>

namespace zovran::data {

inline sigset_t sinaisTermino() {
    sigset_t s;
    sigemptyset(&s);
    sigaddset(&s, SIGINT);
    sigaddset(&s, SIGTERM);
    return s;
}

}  // namespace zovran::data
