// The text form of a profile: applications in brackets, one key per line.
//
//   [application]
//   key = s:text
//   key = x:0a0b0c
//
// In names and texts a backslash, a line feed and other control bytes are
// escaped (\\, \n, \xHH); names escape "=", "[" and "]" as well, and a
// leading or trailing space is written \x20 so that the spaces around "="
// and at the line's ends can be trimmed. Bytes from 0x80 stand as they are.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace pm {

struct ProfileValue {
  std::string bytes;  // the value; a text ends in its NUL terminator
  bool text = false;  // written as text ("s:"), otherwise as hex ("x:")
  bool operator==(const ProfileValue&) const = default;
};

using ProfileKeys = std::map<std::string, ProfileValue>;
using ProfileData = std::map<std::string, ProfileKeys>;

// Reads as much of a profile as is sound: a line that cannot be read (no
// application yet, a bad escape, odd or non-hex digits, an empty name, a
// last line without its line end) is skipped and reading goes on. A key
// that appears twice keeps its last value.
ProfileData parseProfile(std::string_view file);

// The file for the data; parseProfile gives the same data back.
std::string formatProfile(const ProfileData& data);

}  // namespace pm
