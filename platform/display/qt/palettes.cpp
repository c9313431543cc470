#include "platform/display/qt/palettes.h"

#include <QApplication>
#include <QColorDialog>
#include <QDrag>
#include <QFontDialog>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <cstring>

#include "platform/display/qt/look.h"
#include "platform/display/qt/qt_text.h"
#include "platform/pm_win.h"

namespace pm::qt {

QByteArray encodePresParam(ULONG id, const std::vector<BYTE>& value) {
  QByteArray data(sizeof id, '\0');
  std::memcpy(data.data(), &id, sizeof id);
  data.append(reinterpret_cast<const char*>(value.data()), static_cast<qsizetype>(value.size()));
  return data;
}

bool decodePresParam(const QByteArray& data, ULONG* id, std::vector<BYTE>* value) {
  if (data.size() < static_cast<qsizetype>(sizeof(ULONG))) return false;
  std::memcpy(id, data.constData(), sizeof(ULONG));
  const BYTE* bytes = reinterpret_cast<const BYTE*>(data.constData()) + sizeof(ULONG);
  value->assign(bytes, bytes + (data.size() - static_cast<qsizetype>(sizeof(ULONG))));
  return true;
}

std::string fontNameOf(const QFont& font) {
  std::string name =
      std::to_string(font.pointSize() > 0 ? font.pointSize() : 10) + "." + fromQt(font.family());
  if (font.bold()) name += " Bold";
  if (font.italic()) name += " Italic";
  return name;
}

namespace {

void dragPresParam(QWidget* source, ULONG id, const std::vector<BYTE>& value, const QPixmap& image) {
  auto* mime = new QMimeData;
  mime->setData(kPresParamMime, encodePresParam(id, value));
  auto* drag = new QDrag(source);  // Qt deletes it when the drop is done
  drag->setMimeData(mime);
  drag->setPixmap(image);
  drag->exec(Qt::CopyAction);
}

// One colour of the palette: dragged away, or changed by a double click.
class Swatch final : public QWidget {
 public:
  Swatch(QColor color, QWidget* parent) : QWidget(parent), color_(color) {
    setFixedSize(28, 28);
    setToolTip(color.name());
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect().adjusted(2, 2, -2, -2), color_);
    p.setPen(palette().color(QPalette::Dark));
    p.drawRect(rect().adjusted(2, 2, -3, -3));
  }
  void mousePressEvent(QMouseEvent* e) override { pressAt_ = e->position().toPoint(); }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (!(e->buttons() & (Qt::LeftButton | Qt::RightButton))) return;
    if ((e->position().toPoint() - pressAt_).manhattanLength() < QApplication::startDragDistance()) return;
    QPixmap image(20, 20);
    image.fill(color_);
    dragPresParam(this, PP_BACKGROUNDCOLOR, valueFromColor(color_), image);
  }
  void mouseDoubleClickEvent(QMouseEvent*) override {
    QColor chosen = QColorDialog::getColor(color_, this, "Edit Color");
    if (!chosen.isValid()) return;
    color_ = chosen;
    setToolTip(color_.name());
    update();
  }

 private:
  QColor color_;
  QPoint pressAt_;
};

QWidget* makeColorPalette() {
  auto* window = new QWidget(nullptr, Qt::Tool);
  window->setWindowTitle("Color Palette");
  window->setAttribute(Qt::WA_DeleteOnClose, false);
  auto* layout = new QVBoxLayout(window);
  auto* grid = new QGridLayout;
  grid->setSpacing(0);
  static const QRgb kColors[] = {
      0x000000, 0x404040, 0x808080, 0xC0C0C0, 0xCCCCCC, 0xFFFFFF, 0x800000, 0xFF0000,
      0xCC0000, 0xFF8080, 0x804000, 0xFF8000, 0x808000, 0xFFFF00, 0xFFFFC0, 0x008000,
      0x00FF00, 0x80FF80, 0x008080, 0x00FFFF, 0xC0FFFF, 0x000080, 0x0000FF, 0x8080FF,
      0x800080, 0xFF00FF, 0xFFC0FF, 0x404080, 0x4080C0, 0xE0E0F0, 0xF0E0C0, 0xFFE4B5,
  };
  int i = 0;
  for (QRgb rgb : kColors) {
    grid->addWidget(new Swatch(QColor(rgb), window), i / 8, i % 8);
    ++i;
  }
  layout->addLayout(grid);
  auto* hint = new QLabel(
      "Drag a colour onto a window for its background;\n"
      "hold Ctrl as you drop it for its text.\n"
      "Double-click a colour to change it.",
      window);
  layout->addWidget(hint);
  return window;
}

// The fonts, each shown in itself and wholly; dragged away as a
// PP_FONTNAMESIZE.
class FontList final : public QListWidget {
 public:
  explicit FontList(QWidget* parent) : QListWidget(parent) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    for (const char* name : {"8.Helv", "9.WarpSans", "10.Helv", "10.Helv Bold", "12.Helv",
                             "10.Times New Roman", "12.Times New Roman", "14.Times New Roman Bold",
                             "18.Times New Roman Bold", "10.Courier", "12.Courier", "10.Courier Bold"})
      addFont(name);
  }

  void addFont(const std::string& name) {
    std::optional<QFont> font = fontFromName(name);
    if (!font) return;
    auto* item = new QListWidgetItem(toQt(name), this);
    item->setFont(*font);
    item->setData(Qt::UserRole, toQt(name));
    fitItems();
  }

  // As wide as the widest entry and as high as all of them (up to most of
  // the screen; beyond that the list scrolls, with room for its bar).
  void fitItems() {
    int width = 0;
    int height = 0;
    for (int row = 0; row < count(); ++row) {
      QListWidgetItem* entry = item(row);
      QFontMetrics fm(entry->font());
      width = std::max(width, fm.horizontalAdvance(entry->text()) + fm.averageCharWidth());
      height += std::max(sizeHintForRow(row), fm.height());
    }
    int frame = 2 * frameWidth();
    int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    int most = 600;
    if (QScreen* screen = QGuiApplication::primaryScreen())
      most = screen->availableGeometry().height() * 2 / 3;
    setMinimumSize(width + frame + bar + 2 * spacing() + 8, std::min(height + frame + 4, most));
  }

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    QListWidget::mousePressEvent(e);
    pressAt_ = e->position().toPoint();
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (!(e->buttons() & (Qt::LeftButton | Qt::RightButton))) return;
    if ((e->position().toPoint() - pressAt_).manhattanLength() < QApplication::startDragDistance()) return;
    QListWidgetItem* item = itemAt(pressAt_);
    if (!item) return;
    std::string name = fromQt(item->data(Qt::UserRole).toString());
    std::vector<BYTE> value(name.begin(), name.end());
    value.push_back(0);
    QPixmap image(visualItemRect(item).size());
    image.fill(Qt::transparent);
    viewport()->render(&image, QPoint(), QRegion(visualItemRect(item)));
    dragPresParam(this, PP_FONTNAMESIZE, value, image);
  }

 private:
  QPoint pressAt_;
};

QWidget* makeFontPalette() {
  auto* window = new QWidget(nullptr, Qt::Tool);
  window->setWindowTitle("Font Palette");
  window->setAttribute(Qt::WA_DeleteOnClose, false);
  auto* layout = new QVBoxLayout(window);
  auto* list = new FontList(window);
  layout->addWidget(list);
  auto* edit = new QPushButton("Add a font ...", window);
  QObject::connect(edit, &QPushButton::clicked, window, [window, list] {
    bool ok = false;
    QFont font = QFontDialog::getFont(&ok, QApplication::font(), window, "Add a Font");
    if (ok) list->addFont(fontNameOf(font));
  });
  layout->addWidget(edit);
  layout->addWidget(new QLabel("Drag a font onto a window.", window));
  QObject::connect(list->model(), &QAbstractItemModel::rowsInserted, window,
                   [window] { window->adjustSize(); });
  return window;
}

}  // namespace

namespace {

constexpr int kGap = 8;

QPoint onScreen(QPoint at, QSize size, const QRect& screen) {
  return QPoint(std::max(screen.left(), std::min(at.x(), screen.right() + 1 - size.width())),
                std::max(screen.top(), std::min(at.y(), screen.bottom() + 1 - size.height())));
}

QPoint besideOf(QSize size, const QRect& owner, const QRect& screen) {
  int right = screen.right() + 1 - (owner.right() + 1 + kGap);  // room right of the owner
  int left = owner.left() - kGap - screen.left();               // and left of it
  int x;
  if (right >= size.width())
    x = owner.right() + 1 + kGap;
  else if (left >= size.width())
    x = owner.left() - kGap - size.width();
  else
    x = right >= left ? screen.right() + 1 - size.width() : screen.left();
  return onScreen(QPoint(x, owner.top()), size, screen);
}

}  // namespace

QPoint placeBeside(QSize size, const QRect& owner, const QRect& screen, const QRect& taken) {
  QPoint at = besideOf(size, owner, screen);
  if (!taken.isValid() || !QRect(at, size).intersects(taken)) return at;
  // Below the other palette, level with its edge nearer the owner; else
  // beside both.
  bool leftOfOwner = taken.center().x() < owner.center().x();
  QPoint below(leftOfOwner ? taken.right() + 1 - size.width() : taken.left(), taken.bottom() + 1 + kGap);
  if (below.y() + size.height() <= screen.bottom() + 1) return onScreen(below, size, screen);
  return besideOf(size, owner.united(taken), screen);
}

void Palettes::show(PaletteKind kind, QWidget* owner) {
  QPointer<QWidget>& window = kind == PaletteKind::Color ? color_ : font_;
  if (!window) window = kind == PaletteKind::Color ? makeColorPalette() : makeFontPalette();
  if (!window->isVisible()) {
    window->adjustSize();
    QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (owner && owner->isVisible() && screen) {
      // The palette's frame as thick as the owner's.
      QRect outer = owner->frameGeometry();
      QRect inner = owner->geometry();
      QSize frame(outer.width() - inner.width(), outer.height() - inner.height());
      QWidget* other = kind == PaletteKind::Color ? font_.data() : color_.data();
      QRect taken = other && other->isVisible() ? other->frameGeometry() : QRect();
      window->move(placeBeside(window->size() + frame, outer, screen->availableGeometry(), taken));
      // It stays above the window it serves.
      window->winId();
      if (window->windowHandle() && owner->windowHandle())
        window->windowHandle()->setTransientParent(owner->windowHandle());
    }
  }
  window->show();
  window->raise();
  window->activateWindow();
}

QWidget* Palettes::window(PaletteKind kind) const {
  return kind == PaletteKind::Color ? color_.data() : font_.data();
}

}  // namespace pm::qt
