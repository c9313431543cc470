#include "store/name_rules.h"

#include "store/fixed_string.h"

bool sameRecordName(std::string_view a, std::string_view b) { return equalNoCase(a, b); }

int findRecordName(const DAT* index, int n, std::string_view name) {
  for (int i = 0; i < n && i < MAXRECS; ++i)
    if (sameRecordName(fixedView(index[i].recName), name)) return i;
  return -1;
}

bool hasControlCharacter(std::string_view name) {
  for (char c : name) {
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) return true;
  }
  return false;
}

NameFault newNameFault(const DAT* index, int n, std::string_view name) {
  if (name.size() < MINNAMELEN) return NameFault::TooShort;
  if (name.size() > MAXNAMELEN) return NameFault::TooLong;
  if (hasControlCharacter(name)) return NameFault::Control;
  if (findRecordName(index, n, name) >= 0) return NameFault::Taken;
  return NameFault::None;
}

int importNameTaken(const DAT* index, int n, std::string_view base, const std::vector<std::string>& names) {
  std::vector<std::string> candidates = {std::string(base), std::string(base) + " 1"};
  candidates.insert(candidates.end(), names.begin(), names.end());
  for (int i = 0; i < n && i < MAXRECS; ++i)
    for (const std::string& c : candidates)
      if (sameRecordName(fixedView(index[i].recName), c)) return i;
  return -1;
}

std::string nameFromUtf8(std::string_view utf8, pm::TextEncoding encoding, char32_t* refused) {
  *refused = 0;
  std::string bytes;
  pm::Unstorable bad;
  if (!pm::fromUtf8(utf8, encoding, bytes, &bad)) {
    *refused = bad.ch;
    pm::fromUtf8(utf8.substr(0, bad.offset), encoding, bytes);
  }
  bytes.resize(pm::fitPrefix(bytes, MAXNAMELEN, encoding));
  return bytes;
}

std::string sideNameAt(std::string_view name, std::string_view label, int k, pm::TextEncoding encoding) {
  std::string suffix = " (";
  if (!label.empty()) suffix += label;
  if (label.empty() || k > 1) suffix += (label.empty() ? "" : " ") + std::to_string(k);
  suffix += ")";
  size_t room = suffix.size() < MAXNAMELEN ? MAXNAMELEN - suffix.size() : 0;
  std::string out(name.substr(0, pm::fitPrefix(name, room, encoding)));
  return out + suffix;
}

std::string sideName(std::string_view name, std::string_view label, pm::TextEncoding encoding,
                     const std::function<bool(std::string_view)>& taken) {
  for (int k = label.empty() ? 2 : 1;; ++k) {
    std::string candidate = sideNameAt(name, label, k, encoding);
    if (!taken(candidate)) return candidate;
  }
}
