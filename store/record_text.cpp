/*
 * Brings text from files into a module's encoding and back, and words the problems met on the way.
 * UTF-8 is the form in between: importText decodes to it, evens out the line ends and only then
 * encodes for the module, so the positions it reports count in that text. describeUnstorable and
 * importNotice turn its result into messages.
 */
#include "store/record_text.h"

#include "store/name_rules.h"

namespace {

// The first bytes of a file without a character cut off at their end: an
// incomplete UTF-8 sequence, or half a UTF-16 unit or pair.
std::string_view wholeCharacters(std::string_view bytes) {
  auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  bool le = bytes.size() >= 2 && at(0) == 0xFF && at(1) == 0xFE;
  bool be = bytes.size() >= 2 && at(0) == 0xFE && at(1) == 0xFF;
  if (le || be) {
    std::size_t n = bytes.size() & ~std::size_t{1};
    if (n >= 4) {
      unsigned last = le ? (at(n - 1) << 8 | at(n - 2)) : (at(n - 2) << 8 | at(n - 1));
      // A high surrogate at the end has lost its partner. FF FE 3D D8 gives last = 0xD83D, so n
      // drops from 4 to 2 and only the byte order mark stays.
      if (last >= 0xD800 && last <= 0xDBFF) n -= 2;
    }
    return bytes.substr(0, n);
  }
  // A lead byte in the last three whose sequence runs past the end.
  std::size_t size = bytes.size();
  // Three bytes back are enough, as a sequence has at most four. For an end of E2 82, 82 is passed
  // over as a continuation byte, then E2 needs 3 bytes but has 2, so both are cut.
  for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
    unsigned char c = at(size - back);
    if ((c & 0xC0) == 0x80) continue;
    std::size_t need = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    if (need > back) return bytes.substr(0, size - back);
    break;
  }
  return bytes;
}

}  // namespace

pm::TextEncoding fileCodePage(pm::TextEncoding module) {
  return module == pm::TextEncoding::Utf8 ? pm::kLegacyEncoding : module;
}

ImportedText importText(std::string_view fileBytes, pm::TextEncoding to, pm::TextEncoding legacy,
                        FileBytes have) {
  // Only the start of a file can end in the middle of a character through the reading itself; a
  // whole file keeps its broken end, so that it is noticed.
  if (have == FileBytes::Start) fileBytes = wholeCharacters(fileBytes);
  pm::FileText file = pm::decodeFileText(fileBytes, legacy);
  ImportedText out;
  out.kind = file.kind;
  out.readAs = file.kind == pm::FileTextKind::Legacy ? legacy : pm::TextEncoding::Utf8;
  out.damaged = file.damaged;
  std::string utf8 = pm::crlfLineEnds(file.utf8);
  if (pm::fromUtf8(utf8, to, out.bytes)) return out;
  // On failure bytes is empty and unstorable lists the characters to blame; on success unstorable
  // is empty.
  out.bytes.clear();
  // Line and column are counted in one walk over the text.
  std::vector<pm::Unstorable> found = pm::unstorableChars(utf8, to);
  pm::LineColumn where;
  std::size_t counted = 0;
  for (const pm::Unstorable& u : found) {
    pm::LineColumn step = pm::lineColumnOf(std::string_view(utf8).substr(counted), u.offset - counted);
    where = step.line > 1 ? pm::LineColumn{where.line + step.line - 1, step.column}
                          : pm::LineColumn{where.line, where.column + step.column - 1};
    counted = u.offset;
    out.unstorable.push_back({u.ch, where.line, where.column});
  }
  return out;
}

std::size_t fileBytesFor(std::size_t textBytes) { return 4 * textBytes + 4; }

std::string describeUnstorable(const std::vector<UnstorableChar>& found, std::size_t most) {
  std::string text;
  std::size_t shown = 0;
  for (const UnstorableChar& u : found) {
    if (shown == most) break;
    if (shown) text += ", ";
    text += pm::describeChar(u.ch) + " at line " + std::to_string(u.line) + ", column " +
            std::to_string(u.column);
    ++shown;
  }
  // With five found and most = 2, two are described and " and 3 more" follows.
  if (found.size() > shown) text += " and " + std::to_string(found.size() - shown) + " more";
  return text;
}

std::string importNotice(const ImportedText& text) {
  switch (text.kind) {
    case pm::FileTextKind::Legacy:
      return std::string("The file is not UTF-8 text: it is read as ") + pm::encodingLabel(text.readAs) + ".";
    case pm::FileTextKind::Utf8Bom:
      if (!text.damaged) return {};
      return std::string("The file is UTF-8 text with bytes that are not: they are read as ") +
             pm::encodingLabel(pm::kLegacyEncoding) + ".";
    case pm::FileTextKind::Utf16Le:
    case pm::FileTextKind::Utf16Be:
      if (!text.damaged) return {};
      return "The file is UTF-16 text with broken characters: each stands as U+FFFD.";
    case pm::FileTextKind::Utf8:
      break;
  }
  return {};
}

bool recordNameOfFile(std::string_view path, pm::TextEncoding to, std::string* name, char32_t* bad) {
  std::size_t slash = path.rfind('/');
  std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
  pm::Unstorable first;
  std::string inModule;
  if (!pm::fromUtf8(pm::toUtf8(file, pm::TextEncoding::Utf8), to, inModule, &first)) {
    if (bad) *bad = first.ch;
    name->clear();
    return false;
  }
  // Cut only after the conversion, because the limit applies to the name in the module's encoding.
  // A long name is shortened without notice, while a character the module cannot hold refuses the
  // whole name.
  inModule.resize(pm::fitPrefix(inModule, MAXNAMELEN, to));
  *name = std::move(inModule);
  return true;
}

std::string textForFile(std::string_view text, pm::TextEncoding from, Ends ends) {
  std::string utf8 = pm::toUtf8(text, from);
  return ends == Ends::Crlf ? pm::crlfLineEnds(utf8) : pm::lfLineEnds(utf8);
}
