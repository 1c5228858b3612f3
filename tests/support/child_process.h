// Runs a program of the build as a child process and hands back what it
// printed and how it ended, for tests of what happens at a process's exit.
#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace child_process {

struct Outcome {
  bool exited = false;  // false when a signal ended it (an abort, a crash)
  int status = -1;      // the exit status when it exited
  std::string output;   // its standard output
};

inline Outcome Run(const std::string& program, const std::string& argument) {
  Outcome outcome;
  const std::string command = "'" + program + "' '" + argument + "'";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return outcome;
  char buffer[256];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) outcome.output.append(buffer, n);
  const int status = ::pclose(pipe);
  outcome.exited = status != -1 && WIFEXITED(status);
  outcome.status = outcome.exited ? WEXITSTATUS(status) : -1;
  return outcome;
}

}  // namespace child_process
