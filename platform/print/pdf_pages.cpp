#include "platform/print/pdf_pages.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <langinfo.h>
#include <locale.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

namespace pm::print {

namespace {

constexpr double kMarginMm = 20;
constexpr const char* kFont = "Monospace 10";

template <typename T, void (*Free)(T*)>
struct Freer {
  void operator()(T* p) const { Free(p); }
};
using Surface = std::unique_ptr<cairo_surface_t, Freer<cairo_surface_t, cairo_surface_destroy>>;
using Cairo = std::unique_ptr<cairo_t, Freer<cairo_t, cairo_destroy>>;
using FontDescription =
    std::unique_ptr<PangoFontDescription, Freer<PangoFontDescription, pango_font_description_free>>;
using FontMetrics = std::unique_ptr<PangoFontMetrics, Freer<PangoFontMetrics, pango_font_metrics_unref>>;
template <typename T>
void unrefObject(T* object) {
  g_object_unref(object);
}
using Layout = std::unique_ptr<PangoLayout, Freer<PangoLayout, unrefObject<PangoLayout>>>;
using FontMap = std::unique_ptr<PangoFontMap, Freer<PangoFontMap, unrefObject<PangoFontMap>>>;

struct Output {
  std::string* bytes;
  bool failed = false;  // out of memory
};

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* out = static_cast<Output*>(closure);
  try {
    out->bytes->append(reinterpret_cast<const char*>(data), length);
  } catch (const std::bad_alloc&) {
    out->failed = true;
    return CAIRO_STATUS_WRITE_ERROR;
  }
  return CAIRO_STATUS_SUCCESS;
}

// Puts the lines on sheets, a new sheet for each job page and wherever a
// sheet is full.
class Typesetter {
 public:
  Typesetter(cairo_t* cr, PangoLayout* layout, const PageSetup& setup, double ascent, double lineHeight)
      : cr_(cr), layout_(layout), setup_(setup), ascent_(ascent), lineHeight_(lineHeight) {}

  void page(const JobPage& lines) {
    y_ = setup_.top;
    for (const std::string& line : lines) {
      if (line.empty()) {
        advance(lineHeight_);
        continue;
      }
      pango_layout_set_text(layout_, line.data(), static_cast<int>(line.size()));
      PangoLayoutIter* iter = pango_layout_get_iter(layout_);
      do {
        PangoLayoutLine* piece = pango_layout_iter_get_line_readonly(iter);
        PangoRectangle logical;
        pango_layout_line_get_extents(piece, nullptr, &logical);
        double above = std::max(ascent_, -static_cast<double>(logical.y) / PANGO_SCALE);
        double height = std::max(lineHeight_, static_cast<double>(logical.height) / PANGO_SCALE);
        if (y_ + height > bottom() && y_ > setup_.top) newSheet();
        cairo_move_to(cr_, setup_.left, y_ + above);
        pango_cairo_show_layout_line(cr_, piece);
        y_ += height;
      } while (pango_layout_iter_next_line(iter));
      pango_layout_iter_free(iter);
    }
    cairo_show_page(cr_);
  }

 private:
  double bottom() const { return setup_.height - setup_.bottom; }
  void advance(double height) {
    if (y_ + height > bottom() && y_ > setup_.top) newSheet();
    y_ += height;
  }
  void newSheet() {
    cairo_show_page(cr_);
    y_ = setup_.top;
  }

  cairo_t* cr_;
  PangoLayout* layout_;
  const PageSetup& setup_;
  double ascent_;      // of the font, in points
  double lineHeight_;  // of the font, in points
  double y_ = 0;       // top of the next line on the sheet
};

}  // namespace

PageSetup sheetOf(double widthMm, double heightMm, double leftMm, double rightMm, double topMm,
                  double bottomMm) {
  auto points = [](double mm) { return mm * kPointsPerMillimetre; };
  PageSetup setup;
  setup.width = points(widthMm);
  setup.height = points(heightMm);
  setup.left = points(std::max(kMarginMm, leftMm));
  setup.right = points(std::max(kMarginMm, rightMm));
  setup.top = points(std::max(kMarginMm, topMm));
  setup.bottom = points(std::max(kMarginMm, bottomMm));
  return setup;
}

PageSetup localeSheet() {
  locale_t paper = newlocale(LC_PAPER_MASK, "", static_cast<locale_t>(nullptr));
  if (paper == static_cast<locale_t>(nullptr)) return sheetOf(210, 297);
  // glibc answers these two with the number itself in place of a string.
  auto millimetres = [paper](nl_item item) {
    return static_cast<int>(reinterpret_cast<intptr_t>(nl_langinfo_l(item, paper)));
  };
  int width = millimetres(_NL_PAPER_WIDTH);
  int height = millimetres(_NL_PAPER_HEIGHT);
  freelocale(paper);
  if (width < 50 || height < 50) return sheetOf(210, 297);
  return sheetOf(width, height);
}

bool makePdf(const std::vector<JobPage>& pages, const PageSetup& setup, const std::string& title,
             std::string* pdf, std::string* error) {
  pdf->clear();
  double textWidth = setup.width - setup.left - setup.right;
  double textHeight = setup.height - setup.top - setup.bottom;
  if (textWidth < 72 || textHeight < 72) {
    *error = "the sheet is too small for its margins";
    return false;
  }
  Output out{pdf};
  Surface surface(cairo_pdf_surface_create_for_stream(appendBytes, &out, setup.width, setup.height));
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, title.c_str());
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "Quillet");
  Cairo cr(cairo_create(surface.get()));
  // A font map of the job's own, whose fonts and caches go with it (the
  // thread's default one would keep them for as long as the thread runs).
  // Points on the sheet are points of the font (pango takes 96 dpi else).
  FontMap fonts(pango_cairo_font_map_new());
  PangoContext* context = pango_font_map_create_context(fonts.get());
  pango_cairo_update_context(cr.get(), context);
  pango_cairo_context_set_resolution(context, 72);
  Layout layout(pango_layout_new(context));
  g_object_unref(context);
  FontDescription font(pango_font_description_from_string(kFont));
  pango_layout_set_font_description(layout.get(), font.get());
  pango_layout_set_width(layout.get(), static_cast<int>(textWidth * PANGO_SCALE));
  pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
  FontMetrics metrics(pango_context_get_metrics(pango_layout_get_context(layout.get()), font.get(), nullptr));
  double ascent = static_cast<double>(pango_font_metrics_get_ascent(metrics.get())) / PANGO_SCALE;
  double descent = static_cast<double>(pango_font_metrics_get_descent(metrics.get())) / PANGO_SCALE;
  if (ascent + descent <= 0) {
    *error = "no font to print with was found";
    return false;
  }
  cairo_set_source_rgb(cr.get(), 0, 0, 0);
  Typesetter typesetter(cr.get(), layout.get(), setup, ascent, ascent + descent);
  for (const JobPage& page : pages) typesetter.page(page);
  cairo_status_t drawn = cairo_status(cr.get());
  layout.reset();
  fonts.reset();
  cr.reset();
  cairo_surface_finish(surface.get());
  cairo_status_t status = drawn != CAIRO_STATUS_SUCCESS ? drawn : cairo_surface_status(surface.get());
  if (out.failed || status != CAIRO_STATUS_SUCCESS) {
    *error = out.failed ? "out of memory" : cairo_status_to_string(status);
    pdf->clear();
    return false;
  }
  return true;
}

}  // namespace pm::print

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define QUILLET_THREAD_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_THREAD__) || defined(QUILLET_THREAD_SANITIZER)
// The page maker's libraries are not built for ThreadSanitizer and keep
// their threads apart in ways it cannot follow: pango sets fontconfig up
// and sorts fonts on threads of its own and hands the results over with
// glib's futex locks; glib takes its read-write locks again while it holds
// them; cairo sets its recursive locks up statically. What their calls do
// among themselves is left to them (their own locking included, which
// would otherwise confuse the deadlock detector); our code's is watched.
extern "C" const char* __tsan_default_suppressions() {
  return "called_from_lib:libglib-2.0.so.0\n"
         "called_from_lib:libgobject-2.0.so.0\n"
         "called_from_lib:libfontconfig.so.1\n"
         "called_from_lib:libpango-1.0.so.0\n"
         "called_from_lib:libpangoft2-1.0.so.0\n"
         "called_from_lib:libpangocairo-1.0.so.0\n"
         "called_from_lib:libcairo.so.2\n"
         "called_from_lib:libharfbuzz.so.0\n"
         "called_from_lib:libfreetype.so.6\n";
}
#endif

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILLET_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(QUILLET_ADDRESS_SANITIZER)
// Fontconfig keeps some of what it reads of its configuration, once, for
// as long as the process runs (the library is not built with frame
// pointers, so only its name is seen in the stack).
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so.1\n"; }
#endif
