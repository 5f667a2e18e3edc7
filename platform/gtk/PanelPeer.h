#pragma once
// A panel: a raised bevel with its caption centred, holding its child controls at their
// places relative to its top left corner.

#include <string>

#include "platform/gtk/ControlArea.h"
#include "platform/gtk/WidgetPeer.h"

namespace platform {

class PanelArea : public ControlArea {
 public:
  void SetCaption(const std::string& caption);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  void DrawBevel(const Cairo::RefPtr<Cairo::Context>& cr) const;
  void DrawCaption(const Cairo::RefPtr<Cairo::Context>& cr);

  std::string caption_;
};

class PanelPeer : public WidgetPeer<PanelArea> {
 public:
  PanelPeer(ControlArea& area, const TPanel& panel) : WidgetPeer(area, panel) {
    Widget().SetCaption(panel.Caption());
  }

  void TextChanged(const std::string& caption) override { Widget().SetCaption(caption); }

  // Where the panel's child controls go.
  [[nodiscard]] ControlArea& Children() { return Widget(); }
};

}  // namespace platform
