/*
 * Worker threads claim modules in list order from a shared counter, scan each with a scanner of
 * their own, and put the answer in that module's slot, where take() waits for it. The counter, its
 * limit and the slots are shared under mutex_. Each take() may raise the limit, so the workers go
 * idle once they are far enough ahead of the caller.
 */
#include "engine/scan_pool.h"

#include <algorithm>
#include <system_error>

ScanPool::ScanPool(std::vector<std::string> modules, SearchNeedle needle, ScanWhat what, int threads)
    : ScanPool(std::move(modules), EncodedNeedles(std::move(needle)), what, threads, EncodingOf()) {}

ScanPool::ScanPool(std::vector<std::string> modules, EncodedNeedles needles, ScanWhat what, int threads,
                   EncodingOf encodingOf)
    : ScanPool(std::move(modules), std::move(needles), what, threads,
               ModuleEncodings{std::move(encodingOf), {}, {}}) {}

ScanPool::ScanPool(std::vector<std::string> modules, EncodedNeedles needles, ScanWhat what, int threads,
                   ModuleEncodings encodings)
    : modules_(std::move(modules)),
      needles_(std::move(needles)),
      encodings_(std::move(encodings)),
      what_(what),
      answers_(modules_.size()) {
  if (threads <= 0) threads = static_cast<int>(std::thread::hardware_concurrency()) - 1;
  // With 8 cores and 3 modules, 7 becomes 3. A core count reported as 0 gives -1 and so 1; the
  // inner max keeps the upper bound from falling below 1 for an empty list.
  threads = std::clamp(threads, 1, std::max(size(), 1));
  ahead_ = std::max(2 * threads, 4);
  way_ = threads > 1 ? ScanWay::Read : ScanWay::Best;
  // Set before any thread starts, because work() reads it at once.
  limit_ = ahead_;
  for (int t = 0; t < threads && t < size(); ++t) {
    try {
      threads_.emplace_back(&ScanPool::work, this);
    } catch (const std::system_error&) {
      break;  // fewer threads, or none: take() then scans by itself
    }
  }
}

ScanPool::~ScanPool() {
  cancel();
  for (std::thread& t : threads_) t.join();
}

void ScanPool::cancel() {
  {
    // stop_ is atomic, yet is set under the lock: a waiter between testing its condition and
    // falling asleep would otherwise miss the wake-up and sleep on.
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  answered_.notify_all();
  allowed_.notify_all();
}

void ScanPool::runOne(Scanner& scanner, int i) {
  ScanOptions options;
  options.stop = &stop_;
  const std::string& module = modules_[i];
  const SearchNeedle* needle = &needles_.given();
  if (!needles_.sameForAll() && encodings_.of) {
    needle = needles_.forEncoding(encodings_.of(module));
  } else if (what_ == ScanWhat::Text && encodings_.kept && encodings_.keep) {
    options.findEncoding = !encodings_.kept(module);
  }
  ModuleScan answer = needle ? scanner.scan(module, *needle, what_, options) : ModuleScan{};
  // Runs without mutex_ held, so several threads may be in keep at once.
  if (answer.encoding && options.findEncoding) encodings_.keep(module, *answer.encoding);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    answers_[i] = std::move(answer);
  }
  // Wakes all, as callers may be waiting for different slots.
  answered_.notify_all();
}

void ScanPool::work() {
  Scanner scanner(way_);
  for (;;) {
    int i;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      allowed_.wait(lock, [&] { return stop_ || next_ >= size() || next_ < limit_; });
      if (stop_ || next_ >= size()) return;
      i = next_++;
    }
    runOne(scanner, i);
  }
}

ModuleScan ScanPool::take(int i) {
  ModuleScan cancelled;
  cancelled.result = ScanResult::Cancelled;
  if (i < 0 || i >= size()) return cancelled;
  std::unique_lock<std::mutex> lock(mutex_);
  // With ahead_ 6, take(0) raises the limit from 6 to 7, allowing modules 1 to 6 beyond it. The
  // limit never goes down.
  if (i + 1 + ahead_ > limit_) {
    limit_ = i + 1 + ahead_;
    allowed_.notify_all();
  }
  if (threads_.empty() && !stop_) {
    // No thread could be started: the modules up to i are scanned here.
    lock.unlock();
    // The lock is released first because runOne() takes mutex_ itself.
    Scanner scanner;
    for (;;) {
      int k;
      {
        std::lock_guard<std::mutex> claim(mutex_);
        if (next_ > i) break;
        k = next_++;
      }
      runOne(scanner, k);
    }
    lock.lock();
  }
  // A module no thread took up before the cancel is never scanned.
  answered_.wait(lock, [&] { return answers_[i].has_value() || (stop_ && i >= next_); });
  if (!answers_[i].has_value()) return cancelled;
  ModuleScan answer = std::move(*answers_[i]);
  answers_[i] = cancelled;  // taken: a second take gets Cancelled
  return answer;
}
