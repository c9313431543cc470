#include "run_program.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace qnbtest {

namespace {

constexpr uid_t kNobody = 65534;

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

bool canRunAsNobody() { return ::geteuid() == 0; }

Ran runProgram(const std::string& program, const std::vector<std::string>& args, const std::string& cwd,
               const std::string& input, RunAs as, const std::vector<std::string>& env) {
  char dirTemplate[] = "/tmp/qnb-run-XXXXXX";
  std::string io = ::mkdtemp(dirTemplate);
  std::string inPath = io + "/in", outPath = io + "/out", errPath = io + "/err";
  std::ofstream(inPath, std::ios::binary) << input;

  // Everything the child needs is made before fork: after it, only calls
  // that are safe in a child of a threaded process.
  std::vector<std::string> words = {program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  auto key = [](const std::string& w) { return w.substr(0, w.find('=')); };
  std::vector<std::string> envWords;
  for (char** e = environ; *e; ++e) {
    std::string w = *e;
    bool replaced = false;
    for (const auto& given : env) replaced = replaced || key(given) == key(w);
    if (!replaced) envWords.push_back(w);
  }
  for (const auto& given : env)
    if (given.find('=') != std::string::npos) envWords.push_back(given);
  std::vector<char*> envp;
  for (auto& e : envWords) envp.push_back(e.data());
  envp.push_back(nullptr);

  pid_t pid = ::fork();
  if (pid == 0) {
    int in = ::open(inPath.c_str(), O_RDONLY);
    int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0)
      ::_exit(126);
    if (::chdir(cwd.c_str()) != 0) ::_exit(126);
    if (as == RunAs::Nobody &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
      ::_exit(126);
    ::execve(program.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  Ran ran;
  int wstatus = 0;
  while (::waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
  }
  ran.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  ran.out = slurp(outPath);
  ran.err = slurp(errPath);
  ::unlink(inPath.c_str());
  ::unlink(outPath.c_str());
  ::unlink(errPath.c_str());
  ::rmdir(io.c_str());
  return ran;
}

}  // namespace qnbtest
