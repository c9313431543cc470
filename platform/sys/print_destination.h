// Private to the layer: where the printer device "PRN" hands its jobs.
// Each kind of destination (a file, a command, the print server)
// takes a whole job and either takes it by a deadline or says why not; none
// ever blocks past the deadline.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace pm::detail {

using PrintClock = std::chrono::steady_clock;

enum class Delivery {
  Taken,     // the destination has the whole job
  Refused,   // it failed (a write error, a command that failed)
  TimedOut,  // it did not take the job by the deadline
};

class PrintDestination {
 public:
  virtual ~PrintDestination() = default;
  // Hands over the job (not empty); returns by the deadline.
  virtual Delivery deliver(const std::string& job, PrintClock::time_point deadline) = 0;
  // After a job it did not take: a sentence for the user when the
  // destination has more to say than that, else empty.
  virtual std::string problem() const { return {}; }
};

// A file the jobs are appended to, opened without blocking: a FIFO that
// nobody reads yet is waited for until the deadline. nullptr when the file
// cannot be opened for appending.
std::unique_ptr<PrintDestination> openPrintFile(const std::string& path);

// A command run without a shell with the job on its standard input; the
// job is taken when it exits with status 0. A command still running at
// the deadline is ended (its process group). nullptr when argv[0] is not
// an executable file (as given with a "/", else along PATH).
std::unique_ptr<PrintDestination> openPrintCommand(std::vector<std::string> argv);

// The print server (CUPS): each job laid out in pages for the sheet of the
// destination (empty: the user's default) and handed over as a PDF; a
// job it does not take says why, with what to do, in problem(). Never
// nullptr: the server is first asked when a job is delivered.
std::unique_ptr<PrintDestination> openPrintServer(std::string destination);

// The destination QUILLET_DESTINATION names; empty for the user's default.
std::string chosenDestination();

}  // namespace pm::detail
