#include "store/export_block.h"

#include "store/fixed_string.h"
#include "store/record_store.h"

namespace {

int writeAll(FILE* stream, std::string_view bytes) {
  if (!stream) return 0;
  if (bytes.empty()) return ferror(stream) ? 0 : 1;
  return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size() && !ferror(stream) ? 1
                                                                                               : 0;
}

}  // namespace

std::string exportBlock(std::string_view name, std::string_view text) {
  std::string block;
  block.reserve(name.size() + text.size() + 32);
  block += "\rRecord Name : ";
  block += name;
  block += "\r\n\n\r";
  block += text;
  block += "\r\n\n\n\n\n\n";
  return block;
}

int writeExportBlock(FILE* stream, std::string_view name, std::string_view text) {
  return writeAll(stream, exportBlock(name, text));
}

int saveToFile(const char* /*fileName*/, FILE* stream, const DATA& rec) {
  return writeExportBlock(stream, fixedView(rec.noteName), fixedView(rec.noteText));
}

std::string fileHeader(std::string_view name) {
  if (name.empty()) return {};
  std::string header = "RECORD NAME : ";
  header += name;
  header += "\n\n\r";
  return header;
}

int addFWHeader(FILE* stream, const char* name) {
  if (!name || !*name) return 1;
  return writeAll(stream, fileHeader(name));
}
