// Runs a program as a whole process, the way a shell does: arguments, a
// working folder, bytes on standard input; gives back its exit status and
// what it wrote. Optionally as the unprivileged user "nobody", so a test
// run by root can still meet a folder it may not write.
#pragma once

#include <string>
#include <vector>

namespace qnbtest {

struct Ran {
  int status = -1;  // the exit status; 128 + the signal when killed
  std::string out;
  std::string err;
};

enum class RunAs { Caller, Nobody };

// `env` holds "NAME=VALUE" to set and "NAME" to remove.
Ran runProgram(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
               const std::string& input = "", RunAs as = RunAs::Caller,
               const std::vector<std::string>& env = {});

// Whether RunAs::Nobody can be used here (the caller is root).
bool canRunAsNobody();

}  // namespace qnbtest
