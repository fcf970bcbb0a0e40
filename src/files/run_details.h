// What the last run was made of, and the duello-cli command line that repeats it exactly when
// every participant comes from a saved definition file.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "model/world.h"

namespace duello {

struct RunDetails {
    /// The details shown: seed, draws before the run, noise, payoffs, length, participants with
    /// their populations and files. UTF-8 (names converted, paths as the file system has them), lines
    /// ending with CR LF.
    std::string text;
    /// The arguments of duello-cli that repeat the run (UTF-8, the program name first); empty when
    /// the run cannot be repeated from files, whyNot (UTF-8) then says why.
    std::vector<std::string> arguments;
    std::string whyNot;
    /// The arguments as one shell command line, quoted where needed (UTF-8).
    std::string commandLine;
};

/// The full path of the file a participant's SourceFile names, empty when it is not known. Both are
/// native file-system bytes (UTF-8 here), given to the file functions and to --def as they are.
using SourceResolver = std::function<std::string(const std::string& sourceFile)>;

/// The details of the run held in w.Run (nothing run yet: an empty text). The command line is given
/// when every participant comes from one saved definition file whose first strategy of that name is
/// the participant, and its name can be written in --select.
RunDetails DescribeRun(const World& w, const SourceResolver& resolve);

/// A shell word: as it is when it needs no quoting, else in single quotes.
std::string ShellWord(const std::string& word);

}  // namespace duello
