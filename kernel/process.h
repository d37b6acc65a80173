// Starting programs with an argument list, never through a shell: no text a
// user or a file supplies can change which program runs or what it is told.
#pragma once

#include <string>
#include <vector>

namespace nax {

struct ProcessResult {
  int exitCode = -1;   // -1 when the program could not be started
  std::string output;  // standard output and error, when captured
};

// Runs argv[0] (looked up in PATH) with the other elements as its
// arguments. With `wait` the call returns when the program has ended and
// holds its exit code; `input` is written to its standard input. Without
// `wait` the program runs on by itself and exitCode is 0 once started.
ProcessResult runProgram(const std::vector<std::string>& argv, bool wait = true, const std::string& input = "",
                         bool captureOutput = false);

// Splits a command line into its words the way a user writes one: blanks
// separate words, double or single quotes keep blanks inside a word, and a
// backslash outside single quotes takes the next character as it is. No
// variable, wildcard, redirection or command separator has any meaning.
std::vector<std::string> splitCommandLine(const std::string& line);

}  // namespace nax
