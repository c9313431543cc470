// Help libraries in our own text format:
//
//   QUILLET HELP 1
//   # Lines that start with "#" before the first panel are comments.
//   .panel 735 Adding a record
//   The text of panel 735, as many lines as it takes,
//   up to the next ".panel" line or the end of the file.
//   ..panel starts a text line with ".panel" (one period is dropped).
//   .panel 736 Editing a record
//   ...
//
// The first line that is not blank names the format and its version. A
// panel line gives the panel's number (1 to 65535, each number once) and
// its title (the rest of the line; without one the panel is called "Panel"
// and its number). In the text, a line that starts with ".." loses its
// first period; blank lines at the start and the end of a panel are
// dropped. Lines may end in LF or CR LF. A library holds at least one panel.
#include "platform/win/help_library.h"

#include <cstdlib>
#include <filesystem>

#include "build_info.h"
#include "platform/win/file_listing.h"

namespace pm::detail {

namespace {

constexpr std::string_view kMagic = "QUILLET HELP 1";
constexpr std::string_view kPanel = ".panel";

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The lines of the text, without their LF or CR LF.
std::vector<std::string_view> linesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
  return lines;
}

bool isPanelLine(std::string_view line) {
  return line.substr(0, kPanel.size()) == kPanel &&
         (line.size() == kPanel.size() || line[kPanel.size()] == ' ' || line[kPanel.size()] == '\t');
}

// ".panel 735 Title" into number and title.
bool readPanelLine(std::string_view line, HelpPanel* panel) {
  std::string_view rest = trimmed(line.substr(kPanel.size()));
  size_t digits = 0;
  while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
  if (digits == 0 || digits > 5) return false;
  unsigned long number = std::strtoul(std::string(rest.substr(0, digits)).c_str(), nullptr, 10);
  if (number == 0 || number > 0xFFFF) return false;
  if (digits < rest.size() && rest[digits] != ' ' && rest[digits] != '\t') return false;
  panel->number = static_cast<USHORT>(number);
  panel->title = std::string(trimmed(rest.substr(digits)));
  if (panel->title.empty()) panel->title = "Panel " + std::to_string(number);
  return true;
}

void finishPanel(HelpPanel& panel, std::vector<std::string_view>& lines) {
  while (!lines.empty() && trimmed(lines.back()).empty()) lines.pop_back();
  size_t first = 0;
  while (first < lines.size() && trimmed(lines[first]).empty()) ++first;
  for (size_t i = first; i < lines.size(); ++i) {
    if (i > first) panel.text += '\n';
    panel.text += lines[i];
  }
  lines.clear();
}

bool fail(std::string* error, size_t line, const std::string& what) {
  if (error) *error = "line " + std::to_string(line) + ": " + what;
  return false;
}

}  // namespace

const HelpPanel* HelpLibrary::find(USHORT number) const {
  for (const HelpPanel& p : panels)
    if (p.number == number) return &p;
  return nullptr;
}

bool parseHelpLibrary(std::string_view text, HelpLibrary* library, std::string* error) {
  std::vector<std::string_view> lines = linesOf(text);
  size_t i = 0;
  while (i < lines.size() && trimmed(lines[i]).empty()) ++i;
  if (i == lines.size() || trimmed(lines[i]) != kMagic)
    return fail(error, i + 1, "not a help library (\"QUILLET HELP 1\" expected)");
  HelpLibrary read;
  std::vector<std::string_view> body;
  for (++i; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    if (isPanelLine(line)) {
      if (!read.panels.empty()) finishPanel(read.panels.back(), body);
      HelpPanel panel;
      if (!readPanelLine(line, &panel)) return fail(error, i + 1, "a panel needs a number from 1 to 65535");
      if (read.find(panel.number))
        return fail(error, i + 1, "panel " + std::to_string(panel.number) + " comes twice");
      read.panels.push_back(std::move(panel));
    } else if (read.panels.empty()) {
      if (!trimmed(line).empty() && trimmed(line).front() != '#')
        return fail(error, i + 1, "text before the first panel");
    } else {
      body.push_back(line.substr(0, 2) == ".." ? line.substr(1) : line);
    }
  }
  if (read.panels.empty()) return fail(error, lines.size(), "the library has no panels");
  finishPanel(read.panels.back(), body);
  *library = std::move(read);
  return true;
}

std::string findHelpLibrary(const std::string& name) {
  if (name.empty()) return "";
  if (name.find('/') != std::string::npos) return isRegularFile(name) ? name : "";
  std::vector<std::string> places;
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // Beside the program in its build folder; in its data folder installed.
    places.push_back(exe.parent_path().string());
    places.push_back((exe.parent_path() / QUILLET_DATA_FROM_BIN).lexically_normal().string());
  }
  if (const char* dir = std::getenv("QUILLET_HELP_DIR"); dir && *dir) places.push_back(dir);
  places.push_back(currentDirectory());
  for (const std::string& place : places) {
    std::string path = withSlash(place) + name;
    if (isRegularFile(path)) return path;
  }
  return "";
}

}  // namespace pm::detail
