// The read-ahead of the global search: while the walk shows one module of
// the list, a small pool of threads scans the modules after it on other
// cores, and the walk takes the answers in list order, so results, counts
// and the walk's steps are the same as scanning one module after another.
//
// Memory stays bounded: each thread has one scanner's buffers (some 400
// KB), and no module more than a few ahead of the last answer asked for is
// scanned until the walk comes closer.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/needle.h"
#include "engine/scanner.h"

// The encoding of a module's text, asked on the pool's threads.
using EncodingOf = std::function<pm::TextEncoding(const std::string& module)>;

// What the pool asks of the modules' encodings, on its threads.
struct ModuleEncodings {
  EncodingOf of;  // the module's, found by reading it when none is kept
  // The module's when one is kept already; nullopt otherwise. Reads no module.
  std::function<std::optional<pm::TextEncoding>(const std::string& module)> kept;
  // Keeps the encoding a scan of the module found its bytes to show.
  std::function<void(const std::string& module, pm::TextEncoding found)> keep;
};

class ScanPool {
 public:
  // Starts scanning `modules` (paths, in list order) for `needle`, by text
  // or by name, on `threads` threads: 0 for one fewer than the processor
  // has cores; never more than there are modules, at least 1 when there
  // are any. Several threads read the modules (ScanWay::Read), each into a
  // buffer of its own of some 300 KB; one finds its faster way
  // (ScanWay::Best).
  ScanPool(std::vector<std::string> modules, SearchNeedle needle, ScanWhat what, int threads = 0);
  // The same for a search string made for each encoding: each module is
  // scanned with the needle of its encoding (asked of `encodingOf` only
  // when the encodings' needles differ); a module whose encoding cannot
  // store the string is answered Done without hits and not read.
  ScanPool(std::vector<std::string> modules, EncodedNeedles needles, ScanWhat what, int threads,
           EncodingOf encodingOf);
  // The same, and a text scan of a module whose encoding is not kept yet,
  // with a string that is the same in every encoding, finds the encoding
  // as it reads the module: it is kept (encodings.keep) before the answer
  // is there to take, so the module is read once for both.
  ScanPool(std::vector<std::string> modules, EncodedNeedles needles, ScanWhat what, int threads,
           ModuleEncodings encodings);
  // Cancels the scanning and waits for the threads.
  ~ScanPool();
  ScanPool(const ScanPool&) = delete;
  ScanPool& operator=(const ScanPool&) = delete;

  int size() const { return static_cast<int>(modules_.size()); }
  int threads() const { return static_cast<int>(threads_.size()); }

  // The answer for module i, waiting until it is there; each answer can be
  // taken once (meant to be taken in order, 0 first). Cancelled when the
  // pool was cancelled before module i was done, when it was taken
  // already, or when i is not a module of the pool.
  ModuleScan take(int i);

  // Stops the scanning: the threads leave within one read, and the answers
  // not yet done come back Cancelled. Callable from any thread, also while
  // another waits in take().
  void cancel();

 private:
  void work();
  void runOne(Scanner& scanner, int i);

  const std::vector<std::string> modules_;
  const EncodedNeedles needles_;
  const ModuleEncodings encodings_;
  const ScanWhat what_;
  int ahead_ = 0;                // modules scanned beyond the last answer asked for
  ScanWay way_ = ScanWay::Read;  // how the threads get at the slots

  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::condition_variable answered_;  // an answer is there, or the pool was cancelled
  std::condition_variable allowed_;   // the walk asked for more, or the pool was cancelled
  int next_ = 0;                      // the next module to scan
  int limit_ = 0;                     // modules below it may be scanned now
  std::vector<std::optional<ModuleScan>> answers_;
  std::vector<std::thread> threads_;
};
