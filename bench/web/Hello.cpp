// SPDX-License-Identifier: MIT
// The smallest program of the web build's flags: the yardstick of the page's start-up time.
#include <cstdio>

int main() {
    std::puts("hello");
    return 0;
}
