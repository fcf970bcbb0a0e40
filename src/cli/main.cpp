// duello-cli entry point: the commands write to standard output through a checked stream.
#include <iostream>
#include <unistd.h>

#include "cli/standard_output.h"

int main(int argc, char** argv) { return duello::cli::RunToDescriptor(argc, argv, STDOUT_FILENO, std::cerr); }
