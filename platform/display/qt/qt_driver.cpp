#include "platform/display/qt/qt_driver.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFontMetrics>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QStyle>
#include <utility>

#include "platform/display/qt/accessibility.h"
#include "platform/display/qt/focus_style.h"
#include "platform/display/qt/input_filter.h"
#include "platform/display/qt/look.h"
#include "platform/display/qt/qt_text.h"
#include "platform/display/qt/screenshots.h"
#include "platform/display/qt/top_window.h"
#include "platform/display/qt/window_mirror.h"

namespace pm::qt {

namespace {

QEvent::Type wakeEventType() {
  static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

// The screen and the system font, measured once: metrics() is asked from
// any thread and must not touch Qt there. The style is in place first, as
// it is measured too.
Metrics measureDisplay() {
  installFocusStyle();
  QApplication::setFont(systemFont());
  Metrics m;
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect g = screen->geometry();
    m.screenWidth = g.width();
    m.screenHeight = g.height();
  }
  // The average of the letters, as dialog units are measured: wider than
  // the font's own average, so dialog texts have the room they need.
  QFontMetrics fm(systemFont());
  QString letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  m.charWidth = std::max(1, (fm.horizontalAdvance(letters) + 26) / 52);
  m.charHeight = std::max(1, fm.height());
  QStyle* style = QApplication::style();
  m.titleBarHeight = style->pixelMetric(QStyle::PM_TitleBarHeight);
  m.scrollBarSize = style->pixelMetric(QStyle::PM_ScrollBarExtent);
  QMenuBar bar;
  bar.addMenu("~");
  m.menuHeight = bar.sizeHint().height();
  return m;
}

}  // namespace

QtDriver::QtDriver() : metrics_(measureDisplay()), qtThread_(std::this_thread::get_id()) {
  installAccessibility();
  windows_ = std::make_unique<WindowMirror>(metrics_, drags_);
  drags_.setTable(windows_.get());
  filter_ = std::make_unique<InputFilter>(*windows_);
  qApp->installEventFilter(filter_.get());
}

QtDriver::~QtDriver() {
  stop();
  qApp->removeEventFilter(filter_.get());
  drags_.setTable(nullptr);
  windows_.reset();
}

void QtDriver::windowChanged(HWND hwnd, uint32_t changes) {
  {
    std::lock_guard lock(mutex_);
    if (stopped_) return;
    auto [it, added] = changeIndex_.try_emplace(hwnd, changes_.size());
    if (added)
      changes_.emplace_back(hwnd, changes);
    else
      changes_[it->second].second |= changes;
  }
  wake();
}

void QtDriver::post(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    if (stopped_) return;
    tasks_.push_back(std::move(task));
  }
  wake();
}

void QtDriver::wake() {
  {
    std::lock_guard lock(mutex_);
    if (wakePosted_) return;
    wakePosted_ = true;
  }
  QCoreApplication::postEvent(this, new QEvent(wakeEventType()));
}

bool QtDriver::runOnQt(const std::function<void()>& task) {
  if (std::this_thread::get_id() == qtThread_) {
    task();
    return true;
  }
  auto done = std::make_shared<bool>(false);
  post([this, &task, done] {
    task();
    std::lock_guard lock(mutex_);
    *done = true;
    taskDone_.notify_all();
  });
  std::unique_lock lock(mutex_);
  taskDone_.wait(lock, [&] { return *done || stopped_; });
  return *done;
}

bool QtDriver::event(QEvent* event) {
  if (event->type() != wakeEventType()) return QObject::event(event);
  flush();
  return true;
}

void QtDriver::flush() {
  std::vector<std::pair<HWND, uint32_t>> changes;
  std::deque<std::function<void()>> tasks;
  {
    std::lock_guard lock(mutex_);
    wakePosted_ = false;
    if (stopped_) return;
    changes.swap(changes_);
    changeIndex_.clear();
    tasks.swap(tasks_);
  }
  if (!screenshotDir_.isEmpty()) pictureLastLooks(changes);
  for (const auto& [hwnd, bits] : changes) windows_->apply(hwnd, bits);
  windows_->finishBatch();
  for (auto& task : tasks) task();
}

// A top window's last look is pictured once, before the first of its
// windows goes: the layer destroys the children before the window itself,
// and their going may reach us batches before the window's own.
void QtDriver::pictureLastLooks(const std::vector<std::pair<HWND, uint32_t>>& changes) {
  for (const auto& [hwnd, bits] : changes) {
    if (!(bits & kDestroyed)) continue;
    TopMirror* top = windows_->topOf(hwnd);
    if (!top || !top->everShown() || top->lastLookTaken()) continue;
    WindowView view;
    if (top->hwnd() != hwnd && queryWindowView(top->hwnd(), &view) && !view.destroying) continue;
    top->saveScreenshot(screenshotDir_);
    top->setLastLookTaken();
  }
}

bool QtDriver::pending() const {
  std::lock_guard lock(mutex_);
  return !changes_.empty() || !tasks_.empty();
}

void QtDriver::stop() {
  std::lock_guard lock(mutex_);
  stopped_ = true;
  tasks_.clear();
  changes_.clear();
  changeIndex_.clear();
  taskDone_.notify_all();
}

void QtDriver::requestExit(int status) {
  post([status] { QCoreApplication::exit(status); });
}

void QtDriver::beep(ULONG frequency, ULONG duration) {
  post([this, frequency, duration] { beeper_.beep(frequency, duration); });
}

bool QtDriver::clipboardText(std::string* text) {
  std::string found;
  bool ran = runOnQt([&found] {
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (mime && mime->hasText()) found = layerTextOf(mime->text());
  });
  if (!ran || found.empty()) return false;
  *text = std::move(found);
  return true;
}

void QtDriver::setClipboardText(const std::string& text) {
  post([text = desktopTextOf(text)] {
    if (text.isEmpty())
      QGuiApplication::clipboard()->clear();
    else
      QGuiApplication::clipboard()->setText(text);
  });
}

void QtDriver::showPalette(PaletteKind kind) {
  // The window that asked is the one the user works in.
  HWND asking = queryActiveWindow();
  post([this, kind, asking] {
    TopMirror* top = windows_->topOf(asking);
    palettes_.show(kind, top ? top->widget() : nullptr);
  });
}

bool QtDriver::dragOut(const std::vector<ExternalFile>& files) {
  bool taken = false;
  runOnQt([this, &files, &taken] { taken = drags_.dragOut(files); });
  return taken;
}

QWidget* QtDriver::widgetOf(HWND hwnd) const { return windows_->widgetOf(hwnd); }

QStringList QtDriver::writeScreenshots(const QString& dir) {
  // The windows as the layer has them now, each drawn whole.
  flush();
  QStringList written = pm::qt::writeScreenshots(*windows_, dir);
  for (auto [kind, name] : {std::pair{PaletteKind::Color, "palette-color.png"},
                            std::pair{PaletteKind::Font, "palette-font.png"}}) {
    QWidget* palette = palettes_.window(kind);
    QString path = QDir(dir).filePath(name);
    if (palette && palette->isVisible() && savePicture(palette, path)) written.append(path);
  }
  return written;
}

bool displayAvailable() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

}  // namespace pm::qt
