// Private to the layer: the printer device's jobs laid out in pages and
// handed to the print server as PDF documents.
#pragma once

#include <string>

namespace pm::detail {

// How long the print server may take to take a job.
inline constexpr int kPrintServerSeconds = 30;

// The destination QUILLET_DESTINATION names; empty for the user's default.
std::string chosenDestination();

// Lays the job's bytes out in pages for the destination's sheet and hands
// them to the print server, within kPrintServerSeconds. The talk with the
// server runs on a thread of its own while the caller waits on an event
// semaphore, so a window thread that prints still answers what other
// threads send it meanwhile. True when the server took the job (or there
// was nothing to print); else false with a sentence for the user in
// *problem, when given, that says why and what to do.
bool printOnServer(const std::string& job, const std::string& destination, std::string* problem);

}  // namespace pm::detail
