#include "platform/print/print_server.h"

#include <cups/cups.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>

namespace pm::print {

namespace {

// How often a wait looks at the deadline, in seconds.
constexpr double kWaitStep = 0.25;

struct Deadline {
  PrintClock::time_point at;
  bool passed = false;  // a wait was given up at it
};

// libcups asks whether to go on waiting each time kWaitStep has passed.
int goOnWaiting(http_t*, void* data) {
  auto* deadline = static_cast<Deadline*>(data);
  if (PrintClock::now() < deadline->at) return 1;
  deadline->passed = true;
  return 0;
}

struct CloseConnection {
  void operator()(http_t* http) const { httpClose(http); }
};
using Connection = std::unique_ptr<http_t, CloseConnection>;

struct FreeDest {
  void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
using Dest = std::unique_ptr<cups_dest_t, FreeDest>;

struct FreeInfo {
  void operator()(cups_dinfo_t* info) const { cupsFreeDestInfo(info); }
};
using DestInfo = std::unique_ptr<cups_dinfo_t, FreeInfo>;

bool ok(ipp_status_t status) { return status <= IPP_STATUS_OK_EVENTS_COMPLETE; }

// True when the last request failed for want of a server, not of a printer.
bool serverGone() {
  ipp_status_t status = cupsLastError();
  return status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || status == IPP_STATUS_ERROR_INTERNAL;
}

Submission answer(Submission s, ServerAnswer what, std::string detail = {}) {
  s.answer = what;
  s.detail = std::move(detail);
  return s;
}

std::string lastError() {
  const char* text = cupsLastErrorString();
  return text != nullptr ? text : "";
}

// The destination asked for, the default (the user's, as lpoptions,
// LPDEST and PRINTER give it, else the server's), or the only one there
// is. Everything is asked on `http`, which keeps to the deadline: libcups
// looks a name it does not find up again on connections of its own.
Dest findDestination(http_t* http, const std::string& name, Submission* s) {
  cups_dest_t* all = nullptr;
  int count = cupsGetDests2(http, &all);
  if (count == 0 && serverGone()) {
    *s = answer(*s, ServerAnswer::NoServer, lastError());
    return nullptr;
  }
  cups_dest_t* found = cupsGetDest(name.empty() ? nullptr : name.c_str(), nullptr, count, all);
  if (found == nullptr && name.empty() && count == 1) found = all;
  Dest dest;
  cups_dest_t* copy = nullptr;
  if (found != nullptr && cupsCopyDest(found, 0, &copy) == 1) dest.reset(copy);
  cupsFreeDests(count, all);
  if (!dest) {
    ServerAnswer why = !name.empty() ? ServerAnswer::UnknownDestination
                       : count == 0  ? ServerAnswer::NoPrinter
                                     : ServerAnswer::NoDefault;
    *s = answer(*s, why);
  }
  return dest;
}

// The destination's default sheet: the user's own choice (lpoptions) or
// the destination's default medium; the locale's when neither is known.
PageSetup destinationSheet(http_t* http, cups_dest_t* dest, cups_dinfo_t* info, cups_size_t* size) {
  std::string media;
  if (const char* chosen = cupsGetOption(CUPS_MEDIA, dest->num_options, dest->options)) {
    media = chosen;
  } else if (ipp_attribute_t* given = cupsFindDestDefault(http, dest, info, CUPS_MEDIA)) {
    if (const char* name = ippGetString(given, 0, nullptr)) media = name;
  }
  if (!media.empty() &&
      cupsGetDestMediaByName(http, dest, info, media.c_str(), CUPS_MEDIA_FLAGS_DEFAULT, size) &&
      size->width > 0 && size->length > 0) {
    return sheetOf(size->width / 100.0, size->length / 100.0, size->left / 100.0, size->right / 100.0,
                   size->top / 100.0, size->bottom / 100.0);
  }
  size->media[0] = '\0';
  return localeSheet();
}

bool sendDocument(http_t* http, const std::string& pdf) {
  constexpr size_t kChunk = 64 * 1024;
  for (size_t at = 0; at < pdf.size(); at += kChunk) {
    size_t n = std::min(kChunk, pdf.size() - at);
    if (cupsWriteRequestData(http, pdf.data() + at, n) != HTTP_STATUS_CONTINUE) return false;
  }
  return true;
}

// The job on an open connection.
Submission submitOn(http_t* http, const std::string& destination, const std::string& title,
                    const MakeDocument& make) {
  Submission s;
  s.destination = destination;
  Dest dest = findDestination(http, destination, &s);
  if (!dest) return s;
  s.destination = dest->name;
  DestInfo info(cupsCopyDestInfo(http, dest.get()));
  if (!info) {
    ServerAnswer why = serverGone() ? ServerAnswer::NoServer : ServerAnswer::Refused;
    return answer(s, why, lastError());
  }

  cups_size_t size{};
  PageSetup sheet = destinationSheet(http, dest.get(), info.get(), &size);
  std::string pdf;
  std::string error;
  if (!make(sheet, &pdf, &error)) return answer(s, ServerAnswer::NoPages, error);

  cups_option_t* options = nullptr;
  int optionCount = 0;
  if (size.media[0] != '\0') optionCount = cupsAddOption(CUPS_MEDIA, size.media, optionCount, &options);
  int job = 0;
  ipp_status_t created =
      cupsCreateDestJob(http, dest.get(), info.get(), &job, title.c_str(), optionCount, options);
  cupsFreeOptions(optionCount, options);
  if (!ok(created) || job <= 0) return answer(s, ServerAnswer::Refused, lastError());

  bool sent = cupsStartDestDocument(http, dest.get(), info.get(), job, title.c_str(), CUPS_FORMAT_PDF, 0,
                                    nullptr, 1) == HTTP_STATUS_CONTINUE &&
              sendDocument(http, pdf);
  ipp_status_t finished = cupsFinishDestDocument(http, dest.get(), info.get());
  if (!sent || !ok(finished)) {
    std::string why = lastError();
    cupsCancelDestJob(http, dest.get(), job);
    return answer(s, ServerAnswer::Refused, why);
  }
  s.jobId = job;
  return s;
}

}  // namespace

Submission submitToServer(const std::string& destination, const std::string& title, const MakeDocument& make,
                          PrintClock::time_point deadline) {
  Submission s;
  s.destination = destination;
  Deadline limit{deadline};
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - PrintClock::now());
  Connection http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                               static_cast<int>(std::max<int64_t>(left.count(), 1)), nullptr));
  if (!http) {
    bool late = PrintClock::now() >= deadline;
    return answer(s, late ? ServerAnswer::TimedOut : ServerAnswer::NoServer, std::strerror(errno));
  }
  httpSetTimeout(http.get(), kWaitStep, goOnWaiting, &limit);
  s = submitOn(http.get(), destination, title, make);
  if (limit.passed && s.answer != ServerAnswer::Printed) s = answer(s, ServerAnswer::TimedOut);
  return s;
}

}  // namespace pm::print
