#include "platform/print/print_server.h"

#include <cups/cups.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace pm::print {

namespace {

// A wait that runs past kAnswerSeconds is given up.
int giveUp(http_t*, void*) { return 0; }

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

// The destination asked for, the default, or the only one there is.
Dest findDestination(http_t* http, const std::string& name, Submission* s) {
  Dest dest(cupsGetNamedDest(http, name.empty() ? nullptr : name.c_str(), nullptr));
  if (dest) return dest;
  if (serverGone()) {
    *s = answer(*s, ServerAnswer::NoServer, lastError());
    return nullptr;
  }
  if (!name.empty()) {
    *s = answer(*s, ServerAnswer::UnknownDestination);
    return nullptr;
  }
  cups_dest_t* all = nullptr;
  int count = cupsGetDests2(http, &all);
  if (count == 1) {
    cups_dest_t* copy = nullptr;
    if (cupsCopyDest(all, 0, &copy) == 1) dest.reset(copy);
  }
  cupsFreeDests(count, all);
  if (!dest) {
    ServerAnswer why = count == 0 ? (serverGone() ? ServerAnswer::NoServer : ServerAnswer::NoPrinter)
                                  : ServerAnswer::NoDefault;
    *s = answer(*s, why, count == 0 && serverGone() ? lastError() : std::string());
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
    return sheetOf(size->width / 100.0, size->length / 100.0, size->left / 100.0,
                   size->right / 100.0, size->top / 100.0, size->bottom / 100.0);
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

}  // namespace

Submission submitToServer(const std::string& destination, const std::string& title,
                          const MakeDocument& make) {
  Submission s;
  s.destination = destination;
  Connection http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                               kConnectMilliseconds, nullptr));
  if (!http) return answer(s, ServerAnswer::NoServer, std::strerror(errno));
  httpSetTimeout(http.get(), kAnswerSeconds, giveUp, nullptr);

  Dest dest = findDestination(http.get(), destination, &s);
  if (!dest) return s;
  s.destination = dest->name;
  DestInfo info(cupsCopyDestInfo(http.get(), dest.get()));
  if (!info) return answer(s, serverGone() ? ServerAnswer::NoServer : ServerAnswer::Refused, lastError());

  cups_size_t size{};
  PageSetup sheet = destinationSheet(http.get(), dest.get(), info.get(), &size);
  std::string pdf;
  std::string error;
  if (!make(sheet, &pdf, &error)) return answer(s, ServerAnswer::NoPages, error);

  cups_option_t* options = nullptr;
  int optionCount = 0;
  if (size.media[0] != '\0') optionCount = cupsAddOption(CUPS_MEDIA, size.media, optionCount, &options);
  int job = 0;
  ipp_status_t created =
      cupsCreateDestJob(http.get(), dest.get(), info.get(), &job, title.c_str(), optionCount, options);
  cupsFreeOptions(optionCount, options);
  if (!ok(created) || job <= 0) return answer(s, ServerAnswer::Refused, lastError());

  bool sent = cupsStartDestDocument(http.get(), dest.get(), info.get(), job, title.c_str(),
                                    CUPS_FORMAT_PDF, 0, nullptr, 1) == HTTP_STATUS_CONTINUE &&
              sendDocument(http.get(), pdf);
  ipp_status_t finished = cupsFinishDestDocument(http.get(), dest.get(), info.get());
  if (!sent || !ok(finished)) {
    std::string why = lastError();
    cupsCancelDestJob(http.get(), dest.get(), job);
    return answer(s, ServerAnswer::Refused, why);
  }
  s.jobId = job;
  return s;
}

}  // namespace pm::print
