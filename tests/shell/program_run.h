// Plays a script through the real program (quillet --headless --script) in
// a fresh folder prepared with what script setup lines cannot make: FIFOs,
// symbolic links, permissions, a file-size limit, a deep current folder.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace programrun {

namespace fs = std::filesystem;

class ProgramRun {
 public:
  ProgramRun() {
    std::string tmpl = (fs::temp_directory_path() / "quillet-run-XXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    top_ = mkdtemp(buf.data());
    fs::create_directories(top_ / "run");
    fs::create_directories(top_ / "home");
    cwd_ = run();
  }
  ~ProgramRun() {
    std::error_code ec;
    // Folders a test made unreadable are opened up again first.
    for (auto it = fs::recursive_directory_iterator(top_, fs::directory_options::skip_permission_denied, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
      if (!it->is_symlink(ec)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::remove_all(top_, ec);
  }
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  // The run folder ($RUN), where the program starts unless told otherwise.
  fs::path run() const { return top_ / "run"; }
  std::string file(const std::string& name) const { return (run() / name).string(); }
  // The user profile's folder.
  fs::path config() const { return top_ / "home" / ".config" / "quillet"; }

  void startIn(const fs::path& cwd) { cwd_ = cwd; }
  // RLIMIT_FSIZE for the program, in bytes.
  void limitFileSize(rlim_t bytes) { fileSizeLimit_ = bytes; }

  // Copies a fixture module (A.QNB, B.QNB, C.QNB) into the run folder.
  void fixture(const std::string& name, const std::string& as) const {
    fs::copy_file(fs::path(QUILLET_BINARY_DIR) / "tests" / "fixtures" / name, run() / as,
                  fs::copy_options::overwrite_existing);
  }
  // A module list file naming these files of the run folder.
  void moduleList(const std::vector<std::string>& names) const { writeList(file("QUILLET.DAT"), names); }
  void writeList(const std::string& path, const std::vector<std::string>& names) const {
    std::string bytes(12750, '\0');
    for (std::size_t i = 0; i < names.size(); ++i) {
      std::string p = file(names[i]);
      bytes.replace(i * 255, p.size(), p);
    }
    std::ofstream(path, std::ios::binary) << bytes;
  }

  // Plays `script` with the program's arguments; the program's run's exit
  // status (0 when the script passed), 128 + N when it died of signal N.
  int play(const std::string& script, const std::vector<std::string>& args = {}) {
    std::string scriptPath = (top_ / "session.qs").string();
    std::ofstream(scriptPath) << script;
    std::string out = (top_ / "output.txt").string();
    std::string program = std::string(QUILLET_BINARY_DIR) + "/quillet";
    pid_t pid = fork();
    if (pid == 0) {
      setenv("HOME", (top_ / "home").c_str(), 1);
      setenv("XDG_CONFIG_HOME", (top_ / "home" / ".config").c_str(), 1);
      setenv("QUILLET_PRINTER", (top_ / "printer.out").c_str(), 1);
      setenv("QUILLET_FIXTURES", (fs::path(QUILLET_BINARY_DIR) / "tests" / "fixtures").c_str(), 1);
      setenv("QUILLET_SOURCE_DIR", QUILLET_SOURCE_DIR, 1);
      unsetenv("DISPLAY");
      unsetenv("WAYLAND_DISPLAY");
      int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(fd, 1);
      dup2(fd, 2);
      if (chdir(cwd_.c_str()) != 0) _exit(90);
      if (fileSizeLimit_ != RLIM_INFINITY) {
        rlimit limit{fileSizeLimit_, fileSizeLimit_};
        setrlimit(RLIMIT_FSIZE, &limit);
      }
      std::vector<std::string> words = {program, "--headless", "--script", scriptPath};
      if (!args.empty()) words.push_back("--");
      words.insert(words.end(), args.begin(), args.end());
      std::vector<char*> argv;
      for (std::string& w : words) argv.push_back(w.data());
      argv.push_back(nullptr);
      execv(program.c_str(), argv.data());
      _exit(91);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    output_ = text.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  // What the last run printed.
  const std::string& output() const { return output_; }

 private:
  fs::path top_;
  fs::path cwd_;
  rlim_t fileSizeLimit_ = RLIM_INFINITY;
  std::string output_;
};

}  // namespace programrun
