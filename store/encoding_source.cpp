#include "store/encoding_source.h"

#include <atomic>

namespace {

std::atomic<pm::TextEncoding (*)(const char*)> encodingSource{nullptr};

}  // namespace

void setModuleEncodingSource(pm::TextEncoding (*source)(const char* path)) { encodingSource = source; }

pm::TextEncoding encodingOfModule(const char* path) {
  auto source = encodingSource.load();
  return source && path ? source(path) : pm::TextEncoding::Utf8;
}
