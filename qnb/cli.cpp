/*
 * Splits a command line into options and words, and moves bytes between files, the standard
 * streams and strings for the subcommands. A Parsed is fit for use only if parseArgs returned
 * true, as a failed parse leaves it partly filled. Output goes through stdio's buffer, so writeOut
 * can succeed for bytes that are lost later; finishOut, called last, finds that out. Stored bytes
 * pass through quoted for messages and jsonString for JSON.
 */
#include "qnb/cli.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qnbcli {

bool parseArgs(const std::vector<std::string>& args, const std::vector<OptionSpec>& specs, Parsed* out,
               std::string* error) {
  auto find = [&](const std::string& name) -> const OptionSpec* {
    for (const auto& s : specs)
      if (name == s.name) return &s;
    return nullptr;
  };
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (optionsEnded || a == "-" || a.empty() || a[0] != '-') {
      out->words.push_back(a);
      continue;
    }
    if (a == "--") {
      optionsEnded = true;
      continue;
    }
    std::string name = a, value;
    bool inlineValue = false;
    // Splits at the first =, so --size=a=b gives the value a=b; after a single dash the = stays
    // part of the name.
    if (std::size_t eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
      name = a.substr(0, eq);
      value = a.substr(eq + 1);
      inlineValue = true;
    }
    // Needs no spec, and parsing goes on, so a bad option after it still fails.
    if (name == "--help") {
      out->options["--help"] = "";
      continue;
    }
    const OptionSpec* option = find(name);
    if (!option) {
      *error = "unknown option " + name;
      return false;
    }
    if (option->kind == OptionKind::Flag) {
      if (inlineValue) {
        *error = "option " + name + " takes no value";
        return false;
      }
      out->options[name] = "";
      continue;
    }
    if (!inlineValue) {
      if (i + 1 >= args.size()) {
        *error = "option " + name + " needs a value";
        return false;
      }
      // The next word is taken even if it starts with a dash, and ++i keeps the loop from reading
      // it again as an option or a word.
      value = args[++i];
    }
    // A repeated option keeps its last value.
    out->options[name] = value;
  }
  return true;
}

// Flushing stdout first keeps the message after the output it follows when both go to one
// terminal. The answer is constant, so a caller can return the call itself.
int fail(std::string_view command, std::string_view message) {
  std::fflush(stdout);
  std::string line = "qnb";
  if (!command.empty()) {
    line += ' ';
    line += command;
  }
  line += ": ";
  line += message;
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  return kError;
}

std::string quoted(std::string_view s) {
  std::string out = "'";
  for (char c : s) {
    auto u = static_cast<unsigned char>(c);
    // Line breaks and other control bytes become text such as \x0A, so a message stays on one
    // line; bytes from 0x80 up pass, which keeps UTF-8 readable.
    if (u < 0x20 || u == 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", u);
      out += hex;
    } else {
      out += c;
    }
  }
  return out + "'";
}

bool writeOut(std::string_view bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
}

int finishOut(std::string_view command) {
  // ferror also reports a write that failed earlier, which a successful flush would not show.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    return fail(command, "cannot write the output: " + errnoText());
  }
  return kOk;
}

InputRead readInput(const std::string& path, std::size_t limit, std::string* out, std::string* error) {
  int fd = STDIN_FILENO;
  if (path != "-") {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      *error = "cannot read " + quoted(path) + ": " + errnoText();
      return InputRead::Failed;
    }
  }
  struct Closer {
    int fd;
    ~Closer() {
      if (fd != STDIN_FILENO) ::close(fd);
    }
  } closer{fd};
  out->clear();
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *error =
          "cannot read " + (path == "-" ? std::string("standard input") : quoted(path)) + ": " + errnoText();
      return InputRead::Failed;
    }
    if (n == 0) return InputRead::Read;
    // The string never grows past the limit, so the subtraction cannot wrap: with a limit of 10
    // and 8 bytes held, a read of 5 adds 2 and gives TooLong. Exactly 10 bytes pass.
    if (out->size() + static_cast<std::size_t>(n) > limit) {
      out->append(buffer, limit - out->size());
      return InputRead::TooLong;
    }
    out->append(buffer, static_cast<std::size_t>(n));
  }
}

std::string errnoText() { return std::strerror(errno); }

namespace {

// The length of the UTF-8 sequence at s[i], or 0 when none starts there.
std::size_t utf8Length(std::string_view s, std::size_t i) {
  auto at = [&](std::size_t j) { return static_cast<unsigned char>(s[j]); };
  unsigned char c = at(i);
  // Bytes from 0xF5 up get 3 here and are turned away on the next line, which also tests the
  // length before any later byte is read.
  std::size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c <= 0xDF ? 2 : 0;
  if (c >= 0xF5 || n == 0 || i + n > s.size()) return 0;
  for (std::size_t j = 1; j < n; ++j)
    if ((at(i + j) & 0xC0) != 0x80) return 0;
  unsigned char d = at(i + 1);
  if ((c == 0xE0 && d < 0xA0) || (c == 0xED && d >= 0xA0) || (c == 0xF0 && d < 0x90) ||
      (c == 0xF4 && d >= 0x90))
    return 0;  // overlong, a surrogate, or beyond U+10FFFF
  return n;
}

}  // namespace

std::string jsonString(std::string_view s) {
  std::string out = "\"";
  for (std::size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x80) {
      if (std::size_t n = utf8Length(s, i)) {
        out.append(s.substr(i, n));
        i += n;
        continue;
      }
    }
    char esc[8];
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c >= 0x7f) {
      std::snprintf(esc, sizeof esc, "\\u%04x", c);
      out += esc;
    } else {
      out += static_cast<char>(c);
    }
    ++i;
  }
  return out + "\"";
}

}  // namespace qnbcli
