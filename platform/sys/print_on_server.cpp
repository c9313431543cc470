/*
 * Lays one job out in pages and hands them to the CUPS print server on a second thread while the
 * calling thread waits on an event semaphore. Both threads share one hand-over record on the
 * caller's stack: the worker writes the outcome and then posts, and the caller reads it only after
 * its wait returns. When the semaphore or the thread cannot be had, the same work runs on the
 * calling thread. An answer other than success becomes a sentence for the user.
 */
#include "platform/sys/print_on_server.h"

#include <chrono>
#include <cstdlib>
#include <vector>

#include "platform/print/job_pages.h"
#include "platform/print/pdf_pages.h"
#include "platform/pm_dos.h"
#include "platform/print/print_server.h"

namespace pm::detail {

namespace {

constexpr const char* kDestinationVariable = "QUILLET_DESTINATION";
constexpr const char* kJobTitle = "Quillet";

// What a person reads when the print server did not take the job.
std::string serverProblem(const print::Submission& s) {
  using print::ServerAnswer;
  const std::string nothing = " Nothing was printed.";
  std::string detail = s.detail;
  // One closing full stop is dropped because the detail ends up in brackets before the sentence's
  // own stop: "Paper jam." gives "did not take the job (Paper jam)."
  if (!detail.empty() && detail.back() == '.') detail.pop_back();
  const std::string reason = detail.empty() ? "" : " (" + detail + ")";
  switch (s.answer) {
    case ServerAnswer::Printed:
      return {};
    case ServerAnswer::NoServer:
      return "No printer is set up. The print server (CUPS) does not answer: start it, or "
             "install it and add a printer in the system's printer settings, then print again." +
             nothing;
    case ServerAnswer::TimedOut:
      return "The print server (CUPS) did not answer within " + std::to_string(kPrintServerSeconds) +
             " seconds." + nothing;
    case ServerAnswer::NoPrinter:
      return "No printer is set up. Add a printer in the system's printer settings, then print "
             "again." + nothing;
    case ServerAnswer::NoDefault:
      return "No printer is set up as the default. Choose one in the system's printer settings "
             "(or name it in " + std::string(kDestinationVariable) + "), then print again." +
             nothing;
    case ServerAnswer::UnknownDestination:
      return "No printer is set up under the name \"" + s.destination + "\" (" +
             kDestinationVariable + "). Name one of the printers in the system's printer " +
             "settings, or leave it unset for the default printer, then print again." + nothing;
    case ServerAnswer::Refused:
      return "The printer \"" + s.destination + "\" did not take the job" + reason + "." + nothing;
    case ServerAnswer::NoPages:
      return "The pages could not be made" + reason + "." + nothing;
  }
  // Reached only when the answer matches none of the cases above.
  return {};
}

// A job on its way to the print server, and what became of it.
struct Handover {
  // Both strings are held by reference, so they must outlive the hand-over; printOnServer makes
  // sure of that by not returning before the worker has posted.
  Handover(const std::string& j, const std::string& d) : job(j), destination(d) {}
  const std::string& job;
  const std::string& destination;
  HEV done = 0;          // posted once the server has answered
  bool printed = false;  // the server took the job
  std::string problem;   // else why not, for the user
};

// Lays the job out and hands it over by the deadline.
void submitJob(void* argument) {
  auto* handover = static_cast<Handover*>(argument);
  std::vector<print::JobPage> pages = print::jobPages(handover->job);
  print::Submission s;
  // With no pages the server is not asked, and the outcome is whatever a fresh Submission holds.
  if (!pages.empty()) {
    // The PDF is made inside the callback because the sheet is only known there. The deadline is
    // taken after jobPages has run, so the layout does not use up any of the 30 seconds.
    s = print::submitToServer(
        handover->destination, kJobTitle,
        [&pages](const print::PageSetup& sheet, std::string* pdf, std::string* error) {
          return print::makePdf(pages, sheet, kJobTitle, pdf, error);
        },
        print::PrintClock::now() + std::chrono::seconds(kPrintServerSeconds));
  }
  handover->printed = s.answer == print::ServerAnswer::Printed;
  if (!handover->printed) handover->problem = serverProblem(s);
  // The last touch: the waiter frees the hand-over once it is posted.
  if (HEV done = handover->done) DosPostEventSem(done);
}

}  // namespace

std::string chosenDestination() {
  const char* destination = std::getenv(kDestinationVariable);
  return destination != nullptr ? destination : "";
}

bool printOnServer(const std::string& job, const std::string& destination, std::string* problem) {
  Handover handover{job, destination};
  // The semaphore comes first: the thread needs it to report back, and without it no thread is
  // started.
  if (DosCreateEventSem(nullptr, &handover.done, 0, FALSE) != NO_ERROR ||
      !pm::beginThread(submitJob, 0, &handover)) {
    if (handover.done) DosCloseEventSem(handover.done);
    submitJob(&handover);
  } else {
    // The wait has no limit of its own, since returning early would leave the worker writing to a
    // dead stack frame. The time limit is the deadline submitJob passes on.
    DosWaitEventSem(handover.done, SEM_INDEFINITE_WAIT);
    DosCloseEventSem(handover.done);
  }
  // On success *problem is left as it was.
  if (!handover.printed && problem != nullptr) *problem = std::move(handover.problem);
  return handover.printed;
}

}  // namespace pm::detail
