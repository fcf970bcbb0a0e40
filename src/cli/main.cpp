// duello-cli entry point.
#include <iostream>

#include "cli/cli.h"

int main(int argc, char** argv) { return duello::cli::Run(argc, argv, std::cout, std::cerr); }
