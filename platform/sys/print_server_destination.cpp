// The printer device's destination when QUILLET_PRINTER names none: the
// print server, which gets each job as pages of a PDF.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/print/job_pages.h"
#include "platform/print/pdf_pages.h"
#include "platform/print/print_server.h"
#include "platform/sys/print_destination.h"

namespace pm::detail {

namespace {

constexpr const char* kDestinationVariable = "QUILLET_DESTINATION";
constexpr const char* kJobTitle = "Quillet";

// What a person reads when the print server did not take the job.
std::string serverProblem(const print::Submission& s) {
  using print::ServerAnswer;
  const std::string nothing = " Nothing was printed.";
  std::string detail = s.detail;
  // The detail goes in brackets before the sentence's own full stop, so its last one is cut: "No
  // toner." gives " (No toner)". An empty detail adds no brackets at all.
  if (!detail.empty() && detail.back() == '.') detail.pop_back();
  const std::string reason = detail.empty() ? "" : " (" + detail + ")";
  switch (s.answer) {
    case ServerAnswer::Printed:
      return {};
    case ServerAnswer::NoServer:
      return "No printer is set up. The print server (CUPS) does not answer: start it, or "
             "install it and add a printer in the system's printer settings, then print again." +
             nothing;
    case ServerAnswer::TimedOut:  // told as any printer that is late
      return {};
    case ServerAnswer::NoPrinter:
      return "No printer is set up. Add a printer in the system's printer settings, then print "
             "again." +
             nothing;
    case ServerAnswer::NoDefault:
      return "No printer is set up as the default. Choose one in the system's printer settings "
             "(or name it in " +
             std::string(kDestinationVariable) + "), then print again." + nothing;
    case ServerAnswer::UnknownDestination:
      return "No printer is set up under the name \"" + s.destination + "\" (" + kDestinationVariable +
             "). Name one of the printers in the system's printer " +
             "settings, or leave it unset for the default printer, then print again." + nothing;
    case ServerAnswer::Refused:
      return "The printer \"" + s.destination + "\" did not take the job" + reason + "." + nothing;
    case ServerAnswer::NoPages:
      return "The pages could not be made" + reason + "." + nothing;
  }
  return {};
}

// Keeps the name and the last failure between calls, so one object can deliver several jobs in
// turn. Nothing locks problem_, so deliver() and problem() must not run at the same time on two
// threads.
class ServerDestination : public PrintDestination {
 public:
  explicit ServerDestination(std::string destination) : destination_(std::move(destination)) {}

  Delivery deliver(const std::string& job, PrintClock::time_point deadline) override {
    // Cleared first, so that a job that is taken or late does not show the reason of an earlier
    // one.
    problem_.clear();
    std::vector<print::JobPage> pages = print::jobPages(job);
    // A job that lays out to no pages counts as taken without the server being asked, so it
    // succeeds even where no printer is set up.
    if (pages.empty()) return Delivery::Taken;
    // The caller fixed the deadline before the layout began, so the time spent in jobPages counts
    // against it.
    print::Submission s = print::submitToServer(
        destination_, kJobTitle,
        [&pages](const print::PageSetup& sheet, std::string* pdf, std::string* error) {
          return print::makePdf(pages, sheet, kJobTitle, pdf, error);
        },
        deadline);
    if (s.answer == print::ServerAnswer::Printed) return Delivery::Taken;
    // Leaves problem_ empty: the caller learns of the lateness from the result alone and has to
    // word it itself.
    if (s.answer == print::ServerAnswer::TimedOut) return Delivery::TimedOut;
    // The remaining answers all become Refused; what tells a missing server from an unknown name
    // survives only in this sentence.
    problem_ = serverProblem(s);
    return Delivery::Refused;
  }

  std::string problem() const override { return problem_; }

 private:
  std::string destination_;  // empty: the user's default
  std::string problem_;      // why the last job was not taken
};

}  // namespace

std::unique_ptr<PrintDestination> openPrintServer(std::string destination) {
  return std::make_unique<ServerDestination>(std::move(destination));
}

std::string chosenDestination() {
  const char* destination = std::getenv(kDestinationVariable);
  // A std::string must not be built from a null pointer, so an unset variable is turned into the
  // same empty name as one set to nothing.
  return destination != nullptr ? destination : "";
}

}  // namespace pm::detail
