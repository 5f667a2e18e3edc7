#pragma once
// The window's controls as plain objects that hold their state. A toolkit peer, when one
// is attached, mirrors that state on screen; without one (in tests) a control is still a
// whole object whose state a test reads.
// Text held by the controls is UTF-8.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

struct TRect {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  friend bool operator==(const TRect&, const TRect&) = default;
};

class TControl;

// What a toolkit widget needs to hear from its control. Every notice has a default that
// ignores it, so a peer overrides only what its widget shows.
class ControlPeer {
 public:
  virtual ~ControlPeer() = default;
  virtual void BoundsChanged(const TRect& /*bounds*/) {}
  virtual void VisibleChanged(bool /*visible*/) {}
  virtual void TextChanged(const std::string& /*text*/) {}  // caption or text
  virtual void LineAdded(const std::string& /*line*/) {}    // memo lines
  virtual void Repaint() {}                                 // owner-drawn controls
};

class TControl {
 public:
  explicit TControl(std::string name);
  virtual ~TControl();
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;

  [[nodiscard]] const std::string& Name() const { return name_; }

  [[nodiscard]] TRect Bounds() const { return bounds_; }
  void SetBounds(int left, int top, int width, int height);
  [[nodiscard]] int Left() const { return bounds_.Left; }
  [[nodiscard]] int Top() const { return bounds_.Top; }
  [[nodiscard]] int Width() const { return bounds_.Width; }
  [[nodiscard]] int Height() const { return bounds_.Height; }

  [[nodiscard]] TAlign Align() const { return align_; }
  void SetAlign(TAlign align) { align_ = align; }

  [[nodiscard]] bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }

  [[nodiscard]] int TabOrder() const { return tab_order_; }
  void SetTabOrder(int order) { tab_order_ = order; }
  // Whether Tab stops at the control: true for the kinds a user types or clicks into.
  [[nodiscard]] virtual bool TabStop() const { return false; }

  // What a screen reader calls the control when its own text does not name it; empty
  // leaves the name to the control's text.
  [[nodiscard]] const std::string& AccessibleName() const { return accessible_name_; }
  void SetAccessibleName(std::string name) { accessible_name_ = std::move(name); }

  // The control this one sits in; null for a control placed directly on the form.
  [[nodiscard]] TControl* Parent() const { return parent_; }
  void SetParent(TControl* parent) { parent_ = parent; }

  void AttachPeer(std::unique_ptr<ControlPeer> peer);
  [[nodiscard]] ControlPeer* Peer() const { return peer_.get(); }

 protected:
  template <typename Notice>
  void Notify(Notice&& notice) const {
    if (peer_) {
      notice(*peer_);
    }
  }

 private:
  std::string name_;
  TRect bounds_;
  TAlign align_ = TAlign::alNone;
  bool visible_ = true;
  int tab_order_ = 0;
  std::string accessible_name_;
  TControl* parent_ = nullptr;
  std::unique_ptr<ControlPeer> peer_;
};

// A control with one line of text: the caption of a panel, label or button.
class TCaptionControl : public TControl {
 public:
  using TControl::TControl;
  [[nodiscard]] const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);

 private:
  std::string caption_;
};

class TPanel : public TCaptionControl {
 public:
  using TCaptionControl::TCaptionControl;
};

class TLabel : public TCaptionControl {
 public:
  using TCaptionControl::TCaptionControl;
  // A label's width follows its text; the toolkit measures it and reports it here.
  [[nodiscard]] bool AutoSize() const { return true; }
};

class TButton : public TCaptionControl {
 public:
  using TCaptionControl::TCaptionControl;
  [[nodiscard]] bool TabStop() const override { return true; }
  // Set by the form, which routes it through the error box path.
  std::function<void()> OnClick;
  // What a user's click does.
  void Click() const;
};

class TEdit : public TControl {
 public:
  using TControl::TControl;
  [[nodiscard]] bool TabStop() const override { return true; }
  [[nodiscard]] const std::string& Text() const { return text_; }
  void SetText(std::string text);

 private:
  std::string text_;
};

// The lines of a memo: appended to, read by tests and by the peer.
class TMemo : public TControl {
 public:
  using TControl::TControl;
  [[nodiscard]] bool TabStop() const override { return true; }
  class TStrings {
   public:
    explicit TStrings(TMemo& memo) : memo_(memo) {}
    void Add(const std::string& line);
    [[nodiscard]] std::size_t Count() const { return lines_.size(); }
    [[nodiscard]] const std::string& operator[](std::size_t index) const { return lines_.at(index); }
    [[nodiscard]] const std::vector<std::string>& All() const { return lines_; }

   private:
    TMemo& memo_;
    std::vector<std::string> lines_;
  };
  TStrings Lines{*this};

 private:
  friend class TStrings;
  void LineAdded(const std::string& line) const;
};

class TStatusBar : public TControl {
 public:
  using TControl::TControl;
  [[nodiscard]] bool SizeGrip() const { return true; }
};

}  // namespace platform
