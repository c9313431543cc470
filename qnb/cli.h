// What every subcommand of qnb shares: its options, its exit status, its
// one-line error messages, and reading and writing whole texts.
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace qnbcli {

// Exit statuses: done; nothing found (or something wrong found, as grep and
// cmp use 1); an error, told in one line on stderr.
inline constexpr int kOk = 0;
inline constexpr int kNothing = 1;
inline constexpr int kError = 2;

enum class OptionKind { Flag, Value };

struct OptionSpec {
  const char* name;  // "--slots", "-i"
  OptionKind kind;
};

// A command line taken apart: its options and its other words in order.
struct Parsed {
  std::map<std::string, std::string> options;  // a flag maps to ""
  std::vector<std::string> words;
  bool has(const std::string& option) const { return options.count(option) != 0; }
};

// Takes the words after the subcommand apart. Options may come anywhere
// before "--"; a value follows its option ("--size 4" or "--size=4"); "-"
// alone is a word (standard input or output). --help is known to all.
// false with *error set when an option is unknown or lacks its value.
bool parseArgs(const std::vector<std::string>& args, const std::vector<OptionSpec>& specs, Parsed* out,
               std::string* error);

// Prints "qnb COMMAND: message" on stderr and answers kError.
int fail(std::string_view command, std::string_view message);

// A record name or a path as messages quote it.
std::string quoted(std::string_view s);

// A JSON string of bytes: valid UTF-8 passes as it is, every other byte
// becomes the character of the same number (as Latin-1 reads it).
std::string jsonString(std::string_view s);

// Writes bytes to stdout; false when the write fails.
bool writeOut(std::string_view bytes);
// Flushes stdout: kOk, or kError (with the message) when output was lost.
int finishOut(std::string_view command);

enum class InputRead { Read, TooLong, Failed };

// Reads a whole file, or standard input for "-", keeping at most `limit`
// bytes: TooLong when there are more, Failed (with *error) when it cannot
// be read.
InputRead readInput(const std::string& path, std::size_t limit, std::string* out, std::string* error);

// The text of errno for messages.
std::string errnoText();

}  // namespace qnbcli
