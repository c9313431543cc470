// The printer device "PRN": a job collected in memory and handed, when it
// is closed, to a file or to a print command, never through a shell, or
// else laid out in pages and handed to the print server as a PDF; never
// waited for past the printer's time limit.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "platform/pm_dos.h"
#include "platform/sys/print_destination.h"

namespace pm {

// Made by openPrinter and owned by the caller until closePrinter, which deletes it whether or not
// the job was taken.
struct PrinterStream {
  std::unique_ptr<detail::PrintDestination> destination;
  std::string job;  // the bytes written so far
};

namespace {

// 8 MiB, or 8388608 bytes, counted over the job contents.
constexpr size_t kPrinterLogLimit = 8u << 20;
constexpr ULONG kDefaultTimeout = 30;
constexpr ULONG kLongestTimeout = 3600;

// The mutex guards both fields, and bytes must equal the summed sizes of the jobs whenever it is
// released.
struct PrinterLog {
  std::mutex mutex;
  std::deque<std::string> jobs;  // delivered jobs, oldest first
  size_t bytes = 0;              // their total size
};

PrinterLog& printerLogState() {
  // Allocated once and never deleted, so the log can still be used while other static objects are
  // being destroyed at exit.
  static PrinterLog* const log = new PrinterLog();
  return *log;
}

void logJob(const std::string& job) {
  PrinterLog& log = printerLogState();
  std::lock_guard lock(log.mutex);
  log.jobs.push_back(job);
  log.bytes += job.size();
  // The newest job stays even when it alone is over the limit. With 5 MiB held and 4 MiB added,
  // the total of 9 MiB drops the older job and leaves 4 MiB; a single 10 MiB job is kept whole.
  while (log.bytes > kPrinterLogLimit && log.jobs.size() > 1) {
    log.bytes -= log.jobs.front().size();
    log.jobs.pop_front();
  }
}

std::vector<std::string> splitWords(const char* text) {
  std::vector<std::string> words;
  std::string word;
  for (const char* p = text;; ++p) {
    // The end of the text closes a word just as a space does, so the last word is not lost. Runs
    // of spaces give no empty words, and quotes have no special meaning: "cat  -n" gives "cat" and
    // "-n", while "'a b'" gives "'a" and "b'".
    if (*p == ' ' || *p == '\0') {
      if (!word.empty()) words.push_back(word);
      word.clear();
      if (*p == '\0') break;
    } else {
      word += *p;
    }
  }
  return words;
}

std::unique_ptr<detail::PrintDestination> chooseDestination() {
  const char* target = std::getenv("QUILLET_PRINTER");
  if (target == nullptr || *target == '\0') return detail::openPrintServer(detail::chosenDestination());
  if (*target == '|') return detail::openPrintCommand(splitWords(target + 1));
  return detail::openPrintFile(target);
}

}  // namespace

ULONG printerTimeout() {
  const char* text = std::getenv("QUILLET_PRINTER_TIMEOUT");
  if (text == nullptr || *text == '\0') return kDefaultTimeout;
  char* end = nullptr;
  unsigned long seconds = std::strtoul(text, &end, 10);
  // Text after the number, no digits or zero give the default: "45" is 45 seconds, but "45s" and
  // "0" are 30. Larger values are cut to an hour, so "9999" gives 3600.
  if (*end != '\0' || seconds == 0) return kDefaultTimeout;
  return static_cast<ULONG>(std::min<unsigned long>(seconds, kLongestTimeout));
}

PrinterStream* openPrinter() {
  std::unique_ptr<detail::PrintDestination> destination = chooseDestination();
  if (!destination) return nullptr;
  auto* stream = new (std::nothrow) PrinterStream();
  if (stream) stream->destination = std::move(destination);
  return stream;
}

bool printerWrite(PrinterStream* stream, const void* data, size_t size) {
  // A null pointer is accepted only with a size of 0.
  if (stream == nullptr || (data == nullptr && size > 0)) return false;
  try {
    // If append runs out of memory the string is unchanged, so the bytes written earlier are still
    // in the job.
    stream->job.append(static_cast<const char*>(data), size);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool closePrinter(PrinterStream* stream, PrinterFailure* why, std::string* problem) {
  if (why) *why = PrinterFailure::None;
  if (problem) problem->clear();
  if (stream == nullptr) {
    if (why) *why = PrinterFailure::Refused;
    return false;
  }
  // From here each return deletes the stream, so the caller must not use it again, even after a
  // failure.
  std::unique_ptr<PrinterStream> owned(stream);
  // An empty job succeeds without reaching the destination, which expects a job that is not empty,
  // and is not logged.
  if (stream->job.empty()) return true;
  // The time limit starts at the close, so however long the program took to write the job does not
  // count.
  auto deadline = detail::PrintClock::now() + std::chrono::seconds(printerTimeout());
  detail::Delivery delivery = stream->destination->deliver(stream->job, deadline);
  if (delivery == detail::Delivery::Taken) {
    logJob(stream->job);
    return true;
  }
  if (why) *why = delivery == detail::Delivery::TimedOut ? PrinterFailure::TimedOut : PrinterFailure::Refused;
  if (problem) *problem = stream->destination->problem();
  return false;
}

// Returns a copy of the kept jobs, oldest first, with nothing between them to mark where one ends.
std::string printerLog() {
  PrinterLog& log = printerLogState();
  std::lock_guard lock(log.mutex);
  std::string bytes;
  bytes.reserve(log.bytes);
  for (const std::string& job : log.jobs) bytes += job;
  return bytes;
}

void clearPrinterLog() {
  PrinterLog& log = printerLogState();
  std::lock_guard lock(log.mutex);
  log.jobs.clear();
  log.bytes = 0;
}

}  // namespace pm
