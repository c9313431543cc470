#include "store/export_block.h"

#include "store/fixed_string.h"
#include "store/record_store.h"
#include "store/record_text.h"

namespace {

int writeAll(FILE* stream, std::string_view bytes) {
  if (!stream) return 0;
  if (bytes.empty()) return ferror(stream) ? 0 : 1;
  return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size() && !ferror(stream) ? 1 : 0;
}

}  // namespace

std::string exportBlock(std::string_view name, std::string_view text, pm::TextEncoding encoding) {
  std::string block;
  block.reserve(name.size() + text.size() + 48);
  block += "Record Name : ";
  block += pm::toUtf8(name, encoding);
  block += "\r\n\r\n";
  block += textForFile(text, encoding);
  block += "\r\n\r\n\r\n\r\n\r\n\r\n";
  return block;
}

int writeExportBlock(FILE* stream, std::string_view name, std::string_view text, pm::TextEncoding encoding) {
  return writeAll(stream, exportBlock(name, text, encoding));
}

int saveToFile(const char* /*fileName*/, FILE* stream, const DATA& rec, pm::TextEncoding encoding) {
  return writeExportBlock(stream, fixedView(rec.noteName), fixedView(rec.noteText), encoding);
}

std::string fileHeader(std::string_view name, pm::TextEncoding encoding) {
  if (name.empty()) return {};
  return "RECORD NAME : " + pm::toUtf8(name, encoding) + "\r\n\r\n";
}

std::string recordFile(std::string_view name, std::string_view text, pm::TextEncoding encoding) {
  return fileHeader(name, encoding) + textForFile(text, encoding);
}

int addFWHeader(FILE* stream, const char* name, pm::TextEncoding encoding) {
  if (!name || !*name) return 1;
  return writeAll(stream, fileHeader(name, encoding));
}
