// Push buttons, check boxes and radio buttons. A click asks the layer;
// the check and the default emphasis are whatever the layer holds.
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include "platform/display/input.h"
#include "platform/display/qt/controls.h"
#include "platform/display/qt/qt_text.h"
#include "platform/pm_controls.h"

namespace pm::qt {

namespace {

// A click does not change the check: the layer does, and says so.
class LayerCheckBox final : public QCheckBox {
 public:
  using QCheckBox::QCheckBox;

 protected:
  void nextCheckState() override {}
};

class LayerRadioButton final : public QRadioButton {
 public:
  using QRadioButton::QRadioButton;

 protected:
  void nextCheckState() override {}
};

enum class ButtonKind { Push, Check, Radio };

ButtonKind kindOf(ULONG style) {
  switch (style & BS_PRIMARYSTYLES) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
      return ButtonKind::Check;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      return ButtonKind::Radio;
    default:
      return ButtonKind::Push;
  }
}

Qt::CheckState checkStateOf(ULONG check) {
  switch (check) {
    case 0:
      return Qt::Unchecked;
    case 2:
      return Qt::PartiallyChecked;
    default:
      return Qt::Checked;
  }
}

class ButtonMirror final : public Mirror {
 public:
  explicit ButtonMirror(const MirrorArgs& a) : Mirror(a.hwnd, a.table), kind_(kindOf(a.view.style)) {
    QAbstractButton* button = nullptr;
    if (kind_ == ButtonKind::Push) {
      auto* push = new QPushButton(a.parent);
      push->setAutoDefault(false);
      button = push;
    } else if (kind_ == ButtonKind::Check) {
      auto* check = new LayerCheckBox(a.parent);
      ULONG primary = a.view.style & BS_PRIMARYSTYLES;
      check->setTristate(primary == BS_3STATE || primary == BS_AUTO3STATE);
      button = check;
    } else {
      auto* radio = new LayerRadioButton(a.parent);
      radio->setAutoExclusive(false);
      button = radio;
    }
    button->setCheckable(kind_ != ButtonKind::Push);
    HWND hwnd = a.hwnd;
    QObject::connect(button, &QAbstractButton::clicked, button, [hwnd] { inputClick(hwnd); });
    adopt(button);
  }

  void apply(const WindowView& view, uint32_t changes) override {
    auto* button = static_cast<QAbstractButton*>(widget());
    if (changes & kText) {
      button->setText(mnemonicText(view.text, view.encoding));
      // The layer handles mnemonics; the button must not take the key itself.
      button->setShortcut(QKeySequence());
    }
    if (changes & kState) {
      if (kind_ == ButtonKind::Push) {
        auto* push = static_cast<QPushButton*>(button);
        push->setDefault(view.isDefault);
        push->setDown(view.hilite);
      } else if (kind_ == ButtonKind::Check) {
        static_cast<QCheckBox*>(button)->setCheckState(checkStateOf(view.checkState));
      } else {
        button->setChecked(view.checkState != 0);
      }
    }
  }

  void applyLook(const Look& look) override {
    applyLookTo(widget(), look, kind_ == ButtonKind::Push ? ColorUse::Button : ColorUse::Panel);
  }

 private:
  ButtonKind kind_;
};

}  // namespace

std::unique_ptr<Mirror> makeButton(const MirrorArgs& a) { return std::make_unique<ButtonMirror>(a); }

}  // namespace pm::qt
