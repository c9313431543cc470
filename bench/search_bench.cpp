// The global search's scanner against the clock, for bench/search_bench.sh:
//
//   bench_search corpus DIR [MODULES] [RECORDS]
//       writes MODULES modules (50) of RECORDS records (1000) of 30000-byte
//       slots of English-like text with CR LF line ends, and their list file
//       DIR/QUILLET.DAT
//   bench_search adversarial DIR [MODULES]
//       writes modules whose texts are one letter throughout, and DIR/RUN.DAT
//   bench_search periodic DIR PATTERN [MODULES]
//       writes modules (10) whose texts repeat PATTERN, and DIR/RUN.DAT
//   bench_search scan LIST NEEDLE [--fold] [--names] [--threads N]
//                     [--mapped | --read] [--kernel avx2|sse2|plain] [--repeat R]
//       walks the modules of the list file as the global search does (with
//       the read-ahead pool when N > 1; one thread's scanner, kept for all
//       R walks, finds the faster way to the slots unless told one) and
//       prints the best and the median time of R walks, the bytes of the
//       modules and the hits
//   bench_search read LIST [--repeat R]
//       the one-thread read limit: reads every byte of the modules of the
//       list on one thread, mapped a window at a time as the scanner maps
//       them and read into a buffer as the read-ahead reads them, R times
//       each, interleaved, and prints the best and the median time of the
//       faster way
//   bench_search evict FILE...
//       drops the files' own pages from the page cache
//       (posix_fadvise(POSIX_FADV_DONTNEED)); nothing else's
//   bench_search run R COMMAND ARGS... [--cold FILE...]
//       runs a command R times and prints the best and the median time;
//       with --cold, the files are evicted before each run (not timed)
//
// Not a test: nothing is asserted.
#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "engine/scan_pool.h"
#include "engine/scanner.h"
#include "store/module_list.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr unsigned LEN = 30000;

// A vocabulary of everyday English, common words first.
const char* const WORDS[] = {
    "the",      "of",       "and",       "to",        "a",       "in",      "is",     "it",
    "you",      "that",     "he",        "was",       "for",     "on",      "are",    "with",
    "as",       "I",        "his",       "they",      "be",      "at",      "one",    "have",
    "this",     "from",     "or",        "had",       "by",      "not",     "word",   "but",
    "what",     "some",     "we",        "can",       "out",     "other",   "were",   "all",
    "there",    "when",     "up",        "use",       "your",    "how",     "said",   "an",
    "each",     "she",      "which",     "do",        "their",   "time",    "if",     "will",
    "way",      "about",    "many",      "then",      "them",    "write",   "would",  "like",
    "so",       "these",    "her",       "long",      "make",    "thing",   "see",    "him",
    "two",      "has",      "look",      "more",      "day",     "could",   "go",     "come",
    "did",      "number",   "sound",     "no",        "most",    "people",  "my",     "over",
    "know",     "water",    "than",      "call",      "first",   "who",     "may",    "down",
    "side",     "been",     "now",       "find",      "any",     "new",     "work",   "part",
    "take",     "get",      "place",     "made",      "live",    "where",   "after",  "back",
    "little",   "only",     "round",     "man",       "year",    "came",    "show",   "every",
    "good",     "me",       "give",      "our",       "under",   "name",    "very",   "through",
    "just",     "form",     "sentence",  "great",     "think",   "say",     "help",   "low",
    "line",     "differ",   "turn",      "cause",     "much",    "mean",    "before", "move",
    "right",    "boy",      "old",       "too",       "same",    "tell",    "does",   "set",
    "three",    "want",     "air",       "well",      "also",    "play",    "small",  "end",
    "put",      "home",     "read",      "hand",      "port",    "large",   "spell",  "add",
    "even",     "land",     "here",      "must",      "big",     "high",    "such",   "follow",
    "act",      "why",      "ask",       "men",       "change",  "went",    "light",  "kind",
    "off",      "need",     "house",     "picture",   "try",     "us",      "again",  "animal",
    "point",    "mother",   "world",     "near",      "build",   "self",    "earth",  "father",
    "meeting",  "Monday",   "invoice",   "garden",    "recipe",  "letter",  "doctor", "appointment",
    "birthday", "project",  "budget",    "phone",     "address", "quickly", "jazz",   "journey",
    "question", "exercise", "yesterday", "knowledge", "zone",    "Quebec",  "Oxford"};

// Words drawn with falling weights, so the common ones come most often.
class Prose {
 public:
  explicit Prose(unsigned seed) : rng_(seed) {}

  // `size` bytes of sentences in lines of at most 72 characters ending in
  // CR LF.
  void fill(char* out, std::size_t size) {
    std::size_t at = 0, line = 0;
    bool capital = true;
    while (at < size) {
      std::string w = word();
      if (capital) w[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(w[0])));
      capital = false;
      if (rng_() % 9 == 0) {
        w += rng_() % 4 == 0 ? "," : ".";
        capital = w.back() == '.';
      }
      if (line + w.size() + 1 > 72) {
        put(out, size, at, "\r\n");
        line = 0;
      } else if (line > 0) {
        put(out, size, at, " ");
        ++line;
      }
      put(out, size, at, w);
      line += w.size();
    }
  }

 private:
  std::string word() {
    const std::size_t n = std::size(WORDS);
    // The smaller of two draws favours the front of the list.
    std::size_t a = rng_() % n, b = rng_() % n;
    return WORDS[std::min(a, b)];
  }
  static void put(char* out, std::size_t size, std::size_t& at, const std::string& s) {
    for (char c : s) {
      if (at < size) out[at++] = c;
    }
  }
  std::mt19937 rng_;
};

bool writeAll(const std::string& path, const std::vector<char>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// A module of `records` records; text(k, out, size) writes the text of
// record k. 1 on success.
template <typename TextMaker>
int writeModule(const std::string& path, int records, TextMaker text) {
  std::vector<char> bytes(static_cast<std::size_t>(slotOffset(LEN, records)), '\0');
  for (int k = 0; k < std::max(records, 1); ++k) {
    DAT entry{};
    entry.posIndex = static_cast<int16_t>(k);
    if (k == 0) entry.alIndex = static_cast<int16_t>(LEN);
    if (k < records) std::snprintf(entry.recName, sizeof entry.recName, "Note %04d", k + 1);
    std::memcpy(bytes.data() + k * sizeof(DAT), &entry, sizeof entry);
    if (k >= records) break;
    Samp head{};
    head.indx = static_cast<int16_t>(k);
    std::memcpy(head.noteName, entry.recName, sizeof head.noteName);
    char* slot = bytes.data() + slotOffset(LEN, k);
    std::memcpy(slot, &head, sizeof head);
    text(k, slot + SLOTHEADER, LEN - 1);  // the terminator stays in the last byte
  }
  return writeAll(path, bytes) ? 1 : 0;
}

// Writes the modules in parallel and their list file; the exit status.
// text(m, k, out, size) writes the text of record k of module m.
template <typename TextMaker>
int writeCorpus(const std::string& dir, const std::string& stem, const std::string& listName, int modules,
                int records, TextMaker text) {
  std::filesystem::create_directories(dir);
  std::vector<std::string> paths;
  for (int m = 0; m < modules; ++m) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%02d.QNB", stem.c_str(), m + 1);
    paths.push_back(std::filesystem::absolute(std::filesystem::path(dir) / name).string());
  }
  std::vector<int> ok(paths.size(), 0);
  std::vector<std::thread> workers;
  unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  for (unsigned t = 0; t < cores; ++t) {
    workers.emplace_back([&, t] {
      for (std::size_t m = t; m < paths.size(); m += cores) {
        ok[m] = writeModule(paths[m], records, [&, m](int k, char* out, std::size_t size) {
          text(static_cast<int>(m), k, out, size);
        });
      }
    });
  }
  for (auto& w : workers) w.join();
  if (std::count(ok.begin(), ok.end(), 0) > 0) {
    std::fprintf(stderr, "bench_search: cannot write the modules in %s\n", dir.c_str());
    return 2;
  }
  std::vector<DATAMOD> list(MAXMODS);
  for (int m = 0; m < modules && m < MAXMODS; ++m) {
    std::snprintf(list[m].noteText, sizeof list[m].noteText, "%s", paths[m].c_str());
  }
  std::string listPath = (std::filesystem::path(dir) / listName).string();
  if (!writeQNBFile(listPath, list.data())) {
    std::fprintf(stderr, "bench_search: cannot write %s\n", listPath.c_str());
    return 2;
  }
  return 0;
}

int makeCorpus(int argc, char** argv) {
  if (argc < 3) return 2;
  int modules = argc > 3 ? std::atoi(argv[3]) : 50;
  int records = argc > 4 ? std::atoi(argv[4]) : 1000;
  return writeCorpus(argv[2], "NOTES", QNBFILENAME, modules, records,
                     [](int m, int k, char* out, std::size_t size) {
                       Prose(static_cast<unsigned>(m * MAXRECS + k)).fill(out, size);
                     });
}

int makeAdversarial(int argc, char** argv) {
  if (argc < 3) return 2;
  int modules = argc > 3 ? std::atoi(argv[3]) : 10;
  return writeCorpus(argv[2], "RUN", "RUN.DAT", modules, 1000,
                     [](int, int, char* out, std::size_t size) { std::memset(out, 'a', size); });
}

int makePeriodic(int argc, char** argv) {
  if (argc < 4 || !*argv[3]) return 2;
  std::string pattern = argv[3];
  int modules = argc > 4 ? std::atoi(argv[4]) : 10;
  return writeCorpus(argv[2], "RUN", "RUN.DAT", modules, 1000, [&](int, int, char* out, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) out[i] = pattern[i % pattern.size()];
  });
}

struct Times {
  double best, median;
};

Times summarise(std::vector<double> seconds) {
  std::sort(seconds.begin(), seconds.end());
  return {seconds.front(), seconds[seconds.size() / 2]};
}

// The modules of a list file and their bytes; false when it cannot be read.
bool listModules(const std::string& listPath, std::vector<std::string>* modules, long long* bytes) {
  std::vector<DATAMOD> list(MAXMODS);
  if (!readQNBFile(listPath, list.data())) {
    std::fprintf(stderr, "bench_search: cannot read %s\n", listPath.c_str());
    return false;
  }
  *bytes = 0;
  for (const DATAMOD& m : list) {
    if (m.noteText[0] == '\0') break;
    modules->push_back(m.noteText);
    struct stat st;
    if (stat(m.noteText, &st) == 0) *bytes += st.st_size;
  }
  return true;
}

// Every byte of [p, p + n) ORed together, 128 bytes a round.
#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx2"))) uint64_t touchAvx2(const char* p, std::size_t n) {
  __m256i a = _mm256_setzero_si256(), b = a, c = a, d = a;
  std::size_t i = 0;
  for (; i + 128 <= n; i += 128) {
    a = _mm256_or_si256(a, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i)));
    b = _mm256_or_si256(b, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + 32)));
    c = _mm256_or_si256(c, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + 64)));
    d = _mm256_or_si256(d, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + 96)));
  }
  a = _mm256_or_si256(_mm256_or_si256(a, b), _mm256_or_si256(c, d));
  uint64_t r = static_cast<uint64_t>(_mm256_extract_epi64(a, 0) | _mm256_extract_epi64(a, 1) |
                                     _mm256_extract_epi64(a, 2) | _mm256_extract_epi64(a, 3));
  for (; i < n; ++i) r |= static_cast<unsigned char>(p[i]);
  return r;
}
#endif

uint64_t touch(const char* p, std::size_t n) {
#if defined(__x86_64__) || defined(__i386__)
  if (__builtin_cpu_supports("avx2")) return touchAvx2(p, n);
#endif
  uint64_t r = 0;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    r |= w;
  }
  for (; i < n; ++i) r |= static_cast<unsigned char>(p[i]);
  return r;
}

// Reads the files whole, mapped (a window of 2 MB at a time, its memory
// given back once read) or into a buffer of 256 KB; the bytes ORed.
uint64_t readAll(const std::vector<std::string>& files, bool mapped, char* buffer) {
  constexpr std::size_t kWindow = 2 * 1024 * 1024, kChunk = 256 * 1024;
  uint64_t acc = 0;
  for (const std::string& f : files) {
    int fd = open(f.c_str(), O_RDONLY);
    if (fd < 0) continue;
    struct stat st;
    fstat(fd, &st);
    const std::size_t n = static_cast<std::size_t>(st.st_size);
    if (mapped) {
      void* at = n ? mmap(nullptr, n, PROT_READ, MAP_SHARED, fd, 0) : MAP_FAILED;
      if (at != MAP_FAILED) {
        const char* p = static_cast<const char*>(at);
        for (std::size_t off = 0; off < n; off += kWindow) {
          const std::size_t len = std::min(kWindow, n - off);
          acc |= touch(p + off, len);
          madvise(const_cast<char*>(p + off), len / 4096 * 4096, MADV_DONTNEED);
        }
        munmap(at, n);
      }
    } else {
      for (std::size_t off = 0; off < n; off += kChunk) {
        ssize_t got = pread(fd, buffer, kChunk, static_cast<off_t>(off));
        if (got <= 0) break;
        acc |= touch(buffer, static_cast<std::size_t>(got));
      }
    }
    close(fd);
  }
  return acc;
}

int readLimit(int argc, char** argv) {
  if (argc < 3) return 2;
  int repeat = 5;
  for (int i = 3; i < argc; ++i) {
    if (std::strcmp(argv[i], "--repeat") == 0 && i + 1 < argc) repeat = std::max(1, std::atoi(argv[++i]));
  }
  std::vector<std::string> modules;
  long long bytes = 0;
  if (!listModules(argv[2], &modules, &bytes)) return 2;
  std::unique_ptr<char[]> buffer(new char[256 * 1024]);
  std::vector<double> seconds[2];
  uint64_t acc = 0;
  for (int r = 0; r < repeat; ++r) {
    for (int way = 0; way < 2; ++way) {
      auto start = Clock::now();
      acc |= readAll(modules, way == 0, buffer.get());
      seconds[way].push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
  }
  Times mapped = summarise(seconds[0]), read = summarise(seconds[1]);
  Times best = mapped.best <= read.best ? mapped : read;
  std::printf("best=%.6f median=%.6f bytes=%lld mapped=%.6f read=%.6f way=%s or=%llx\n", best.best,
              best.median, bytes, mapped.best, read.best, mapped.best <= read.best ? "mapped" : "read",
              static_cast<unsigned long long>(acc));
  return 0;
}

void evict(const char* const* files, int count) {
  for (int i = 0; i < count; ++i) {
    int fd = open(files[i], O_RDONLY);
    if (fd < 0) continue;
    fdatasync(fd);  // pages not yet written out stay
    posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    close(fd);
  }
}

int evictFiles(int argc, char** argv) {
  evict(argv + 2, argc - 2);
  return 0;
}

int scanList(int argc, char** argv) {
  if (argc < 4) return 2;
  std::string listPath = argv[2];
  std::string text = argv[3];
  CaseRule rule = CaseRule::Exact;
  ScanWhat what = ScanWhat::Text;
  FindKernel kernel = FindKernel::Best;
  int threads = 1, repeat = 5;
  ScanWay way = ScanWay::Best;
  for (int i = 4; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--fold")
      rule = CaseRule::Fold;
    else if (a == "--mapped")
      way = ScanWay::Mapped;
    else if (a == "--read")
      way = ScanWay::Read;
    else if (a == "--names")
      what = ScanWhat::Names;
    else if (a == "--threads" && i + 1 < argc)
      threads = std::atoi(argv[++i]);
    else if (a == "--repeat" && i + 1 < argc)
      repeat = std::max(1, std::atoi(argv[++i]));
    else if (a == "--kernel" && i + 1 < argc) {
      std::string k = argv[++i];
      kernel = k == "avx2" ? FindKernel::Avx2 : k == "sse2" ? FindKernel::Sse2 : FindKernel::Plain;
    } else {
      std::fprintf(stderr, "bench_search: unknown option %s\n", a.c_str());
      return 2;
    }
  }
  std::vector<std::string> modules;
  long long bytes = 0;
  if (!listModules(listPath, &modules, &bytes)) return 2;
  SearchNeedle needle(text, rule, kernel);
  std::vector<double> seconds;
  long hits = 0, failed = 0;
  Scanner scanner(way);
  for (int r = 0; r < repeat; ++r) {
    hits = failed = 0;
    auto start = Clock::now();
    if (threads <= 1) {
      for (const std::string& m : modules) {
        ModuleScan s = scanner.scan(m, needle, what);
        hits += static_cast<long>(s.hits.size());
        failed += s.result != ScanResult::Done;
      }
    } else {
      ScanPool pool(modules, needle, what, threads);
      for (int i = 0; i < pool.size(); ++i) {
        ModuleScan s = pool.take(i);
        hits += static_cast<long>(s.hits.size());
        failed += s.result != ScanResult::Done;
      }
    }
    seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
  }
  Times t = summarise(seconds);
  std::printf("best=%.6f median=%.6f bytes=%lld hits=%ld failed=%ld kernel=%s\n", t.best, t.median, bytes,
              hits, failed,
              needle.kernel() == FindKernel::Avx2   ? "avx2"
              : needle.kernel() == FindKernel::Sse2 ? "sse2"
                                                    : "plain");
  return failed ? 1 : 0;
}

int runCommand(int argc, char** argv) {
  if (argc < 4) return 2;
  int repeat = std::max(1, std::atoi(argv[2]));
  char** command = argv + 3;
  int cold = argc;  // the first file to evict
  for (int i = 3; i < argc; ++i) {
    if (std::strcmp(argv[i], "--cold") == 0) {
      argv[i] = nullptr;
      cold = i + 1;
      break;
    }
  }
  std::vector<double> seconds;
  int status = 0;
  for (int r = 0; r < repeat; ++r) {
    evict(argv + cold, argc - cold);
    auto start = Clock::now();
    pid_t pid;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    int rc = posix_spawnp(&pid, command[0], &actions, nullptr, command, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
      std::fprintf(stderr, "bench_search: cannot run %s\n", command[0]);
      return 2;
    }
    waitpid(pid, &status, 0);
    seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
  }
  Times t = summarise(seconds);
  std::printf("best=%.6f median=%.6f status=%d\n", t.best, t.median,
              WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string what = argc > 1 ? argv[1] : "";
  int rc = 2;
  if (what == "corpus")
    rc = makeCorpus(argc, argv);
  else if (what == "adversarial")
    rc = makeAdversarial(argc, argv);
  else if (what == "periodic")
    rc = makePeriodic(argc, argv);
  else if (what == "scan")
    rc = scanList(argc, argv);
  else if (what == "run")
    rc = runCommand(argc, argv);
  else if (what == "read")
    rc = readLimit(argc, argv);
  else if (what == "evict")
    rc = evictFiles(argc, argv);
  if (rc == 2 && (what.empty() || argc < 3)) {
    std::fprintf(stderr,
                 "usage: bench_search corpus DIR [MODULES] [RECORDS]\n"
                 "       bench_search adversarial DIR [MODULES]\n"
                 "       bench_search periodic DIR PATTERN [MODULES]\n"
                 "       bench_search scan LIST NEEDLE [--fold] [--names] [--threads N] [--mapped|--read] "
                 "[--kernel K] [--repeat R]\n"
                 "       bench_search read LIST [--repeat R]\n"
                 "       bench_search evict FILE...\n"
                 "       bench_search run R COMMAND ARGS... [--cold FILE...]\n");
  }
  return rc;
}
