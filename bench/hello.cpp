// The floor for a program's start-up: a plain C++ program that prints one line, built as duello-cli
// is (the same compiler, flags and C++ library).
#include <iostream>

int main() {
    std::cout << "hello\n";
    return 0;
}
