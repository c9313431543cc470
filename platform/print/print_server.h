// Print jobs handed to the print server (CUPS) as PDF documents, through
// its own API: the user's default destination or a named one, the sheet
// that destination prints on, and the server's answer. Blocks the calling
// thread for as long as the server takes, never past the deadline it is
// given; it touches no window, so any thread may call it.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "platform/print/pdf_pages.h"

namespace pm::print {

using PrintClock = std::chrono::steady_clock;

enum class ServerAnswer {
  Printed,             // the server took the job
  NoServer,            // no print server answers
  TimedOut,            // the server did not answer by the deadline
  NoPrinter,           // the server knows no destination at all
  NoDefault,           // several destinations and none is the default
  UnknownDestination,  // the destination asked for is not known to the server
  Refused,             // the server or the destination did not take the job
  NoPages,             // the document could not be made
};

struct Submission {
  ServerAnswer answer = ServerAnswer::Printed;
  std::string destination;  // the one used, or the one asked for
  std::string detail;       // the server's or the page maker's reason, if any
  int jobId = 0;            // the server's number of the job taken
};

// Makes the document for a sheet: true with the PDF in *pdf, false with
// the reason in *error.
using MakeDocument = std::function<bool(const PageSetup&, std::string* pdf, std::string* error)>;

// Finds the destination (`destination`, or when empty the user's default
// as the print server's settings, lpoptions, LPDEST and PRINTER give it,
// or the only one there is), asks it for its default sheet (the locale's
// when it names none), makes the document for that sheet and hands it
// over as one job titled `title`. A server that has not answered by the
// deadline is given up (TimedOut, the job cancelled when it was made).
Submission submitToServer(const std::string& destination, const std::string& title, const MakeDocument& make,
                          PrintClock::time_point deadline);

}  // namespace pm::print
