// The pages of a print job as a PDF: monospaced text with the desktop's
// font fallback (fontconfig), so every character prints where some font
// has it, and a text layer that can be searched and read back. Made with
// cairo and pango alone: no display, no window system, any thread.
#pragma once

#include <string>
#include <vector>

#include "platform/print/job_pages.h"

namespace pm::print {

// A sheet and its margins, in points (1/72 inch).
struct PageSetup {
  double width = 595.276;  // A4
  double height = 841.89;
  double left = 56.693;  // 20 mm on every side
  double right = 56.693;
  double top = 56.693;
  double bottom = 56.693;
};

inline constexpr double kPointsPerMillimetre = 72.0 / 25.4;

// The setup of a sheet of `width` by `height` millimetres with margins of
// 20 mm, or the printer's own where they are wider (in millimetres too).
PageSetup sheetOf(double widthMm, double heightMm, double leftMm = 0, double rightMm = 0, double topMm = 0,
                  double bottomMm = 0);

// The sheet the user's locale names (LC_PAPER), A4 when it names none.
PageSetup localeSheet();

// Lays the pages out in 10-point monospaced type, each line wrapped to
// the width between the margins (at a space where there is one) and a job
// page that does not fit on a sheet continued on the next one; each job
// page starts a sheet. True with the document in *pdf; false with the
// reason in *error (no fonts, no memory, a sheet too small for a line).
bool makePdf(const std::vector<JobPage>& pages, const PageSetup& setup, const std::string& title,
             std::string* pdf, std::string* error);

}  // namespace pm::print
