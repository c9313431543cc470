// Static texts, group boxes, frames and rectangles, and the icon of a
// message box. Statics let the pointer through to the window below them.
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QStyle>

#include "platform/display/qt/controls.h"
#include "platform/display/qt/qt_text.h"
#include "platform/pm_controls.h"

namespace pm::qt {

namespace {

// The message box of the layer draws its icon as a static with this id
// and a one-letter text; we show the desktop's icon in its place.
constexpr ULONG kMessageBoxIconId = 0xFFF0;

Qt::Alignment alignmentOf(ULONG style) {
  Qt::Alignment a = (style & DT_CENTER)  ? Qt::AlignHCenter
                    : (style & DT_RIGHT) ? Qt::AlignRight
                                         : Qt::AlignLeft;
  a |= (style & DT_VCENTER) ? Qt::AlignVCenter : (style & DT_BOTTOM) ? Qt::AlignBottom : Qt::AlignTop;
  return a;
}

// The label's text: rich text that underlines the mnemonic and keeps
// spaces, or the plain text when there is no mnemonic.
QString labelText(const std::string& bytes, TextEncoding encoding, bool wrap, bool* rich) {
  QChar mnemonic = mnemonicOf(bytes, encoding);
  *rich = !mnemonic.isNull();
  if (!*rich) return plainText(bytes, encoding);
  QString text = toQt(bytes, encoding);
  QString html;
  bool underlined = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    QChar c = text[i];
    if (c == u'~' && i + 1 < text.size() && text[i + 1] != u'~' && !underlined) {
      // The mnemonic may be one of a UTF-16 pair.
      qsizetype n = text[i + 1].isHighSurrogate() && i + 2 < text.size() ? 2 : 1;
      html += "<u>" + text.mid(i + 1, n).toHtmlEscaped() + "</u>";
      underlined = true;
      i += n;
      continue;
    }
    if (c == u'~' && i + 1 < text.size() && text[i + 1] == u'~') ++i;
    if (c == u'\n')
      html += "<br>";
    else
      html += QString(c).toHtmlEscaped();
  }
  return QString("<span style=\"white-space:%1\">%2</span>").arg(wrap ? "pre-wrap" : "pre", html);
}

class LabelMirror final : public Mirror {
 public:
  explicit LabelMirror(const MirrorArgs& a) : Mirror(a.hwnd, a.table), style_(a.view.style) {
    auto* label = new QLabel(a.parent);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setContentsMargins(0, 0, 0, 0);
    adopt(label);
  }

  void apply(const WindowView& view, uint32_t changes) override {
    auto* label = static_cast<QLabel*>(widget());
    if (changes & (kText | kState | kEnabled)) {
      style_ = view.style;
      bool wrap = view.style & DT_WORDBREAK;
      bool rich = false;
      QString text = labelText(view.text, view.encoding, wrap, &rich);
      label->setTextFormat(rich ? Qt::RichText : Qt::PlainText);
      label->setText(text);
      label->setWordWrap(wrap);
      label->setAlignment(alignmentOf(view.style));
      label->setEnabled(!(view.style & DT_HALFTONE) && view.enabled);
    }
  }

  void applyLook(const Look& look) override {
    applyLookTo(widget(), look, ColorUse::Panel);
    QFont font = widget()->font();
    font.setUnderline(font.underline() || (style_ & DT_UNDERSCORE));
    font.setStrikeOut(font.strikeOut() || (style_ & DT_STRIKEOUT));
    widget()->setFont(font);
  }

 private:
  ULONG style_;
};

class GroupBoxMirror final : public Mirror {
 public:
  explicit GroupBoxMirror(const MirrorArgs& a) : Mirror(a.hwnd, a.table) {
    auto* box = new QGroupBox(a.parent);
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    adopt(box);
  }

  void apply(const WindowView& view, uint32_t changes) override {
    if (changes & kText) static_cast<QGroupBox*>(widget())->setTitle(plainText(view.text, view.encoding));
  }
};

// Frames and filled rectangles in the foreground (a dark line unless the
// window has a colour), halftone or background colour.
class RectWidget final : public QWidget {
 public:
  RectWidget(QWidget* parent, ULONG kind) : QWidget(parent), kind_(kind) {}
  void setColors(const Look& look) {
    foreground_ = look.foreground;
    background_ = look.background;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    QColor color;
    switch (kind_) {
      case SS_FGNDRECT:
      case SS_FGNDFRAME:
        color = foreground_.value_or(palette().color(QPalette::Dark));
        break;
      case SS_HALFTONERECT:
      case SS_HALFTONEFRAME:
        color = palette().color(QPalette::Mid);
        break;
      default:
        color = background_.value_or(palette().color(QPalette::Window));
        break;
    }
    if (kind_ == SS_FGNDRECT || kind_ == SS_HALFTONERECT || kind_ == SS_BKGNDRECT) {
      painter.fillRect(rect(), color);
    } else {
      painter.setPen(color);
      painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
  }

 private:
  ULONG kind_;
  std::optional<QColor> foreground_;
  std::optional<QColor> background_;
};

class RectMirror final : public Mirror {
 public:
  RectMirror(const MirrorArgs& a, ULONG kind) : Mirror(a.hwnd, a.table) {
    auto* rect = new RectWidget(a.parent, kind);
    rect->setAttribute(Qt::WA_TransparentForMouseEvents);
    adopt(rect);
  }

  void apply(const WindowView&, uint32_t) override {}
  void applyLook(const Look& look) override { static_cast<RectWidget*>(widget())->setColors(look); }
};

class IconMirror final : public Mirror {
 public:
  IconMirror(const MirrorArgs& a, ULONG boxStyle) : Mirror(a.hwnd, a.table), boxStyle_(boxStyle) {
    auto* label = new QLabel(a.parent);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setAlignment(Qt::AlignCenter);
    adopt(label);
  }

  void apply(const WindowView& view, uint32_t changes) override {
    if (!(changes & kPosition)) return;
    QStyle::StandardPixmap which = QStyle::SP_MessageBoxInformation;
    const char* meaning = "Information";
    switch (boxStyle_ & 0x00F0) {
      case MB_ICONQUESTION:
        which = QStyle::SP_MessageBoxQuestion;
        meaning = "Question";
        break;
      case MB_ICONEXCLAMATION:
        which = QStyle::SP_MessageBoxWarning;
        meaning = "Warning";
        break;
      case MB_ERROR:
        which = QStyle::SP_MessageBoxCritical;
        meaning = "Error";
        break;
      default:
        break;
    }
    widget()->setAccessibleName(meaning);
    int size = std::max<LONG>(16, std::min(view.cx, view.cy));
    QIcon icon = QApplication::style()->standardIcon(which, nullptr, widget());
    static_cast<QLabel*>(widget())->setPixmap(icon.pixmap(size, size));
  }

 private:
  ULONG boxStyle_;
};

}  // namespace

std::unique_ptr<Mirror> makeStatic(const MirrorArgs& a) {
  ULONG kind = a.view.style & SS_PRIMARYSTYLES;
  if (a.parentView && a.parentView->messageBox && a.view.id == kMessageBoxIconId)
    return std::make_unique<IconMirror>(a, a.parentView->messageBoxStyle);
  switch (kind) {
    case SS_GROUPBOX:
      return std::make_unique<GroupBoxMirror>(a);
    case SS_FGNDRECT:
    case SS_HALFTONERECT:
    case SS_BKGNDRECT:
    case SS_FGNDFRAME:
    case SS_HALFTONEFRAME:
    case SS_BKGNDFRAME:
      return std::make_unique<RectMirror>(a, kind);
    default:
      return std::make_unique<LabelMirror>(a);
  }
}

}  // namespace pm::qt
