// The shared parts the field panels, the error box and the field editors
// clone: pop-up menus found by name with items found by tag, the panels'
// buttons with their pictures, and the call-out sizes.
#pragma once

#include <memory>

#include <QPixmap>
#include <QString>

#include "core/ui/kemo_lib_menus.h"
#include "core/ui/speed_button.h"

namespace blankor::docview {

// Tags of the error box's menu items.
inline constexpr int kMenuTagHide = 2;
inline constexpr int kMenuTagMore = 3;
inline constexpr int kMenuTagGotoLink = 4;

// Sizes of the call-out panels, in panel units.
inline constexpr qreal kCalloutWidth = 16;
inline constexpr qreal kCalloutLength = 8;

class TResourceForm {
 public:
  // A fresh copy of the menu of that name ("pm_HideError", "pm_ErrorMenu",
  // "pm_TextEditor", ...); null for an unknown name.
  std::unique_ptr<core::TKemoLIBFMXPopupMenu> CloneMenu(const QString& name,
                                                        QWidget* owner = nullptr) const;
  // A fresh copy of the button of that name ("bHelp", "bClose1", "bMore",
  // ...), with its picture and hint; null for an unknown name.
  core::TFMXSpeedButton* CloneButton(const QString& name, QWidget* parent) const;
  // The picture of that name ("iOKEnabled", "IOKDisabled"); null for an
  // unknown name.
  QPixmap Picture(const QString& name) const;
  // The first item of the menu with that tag, or null.
  static core::TKemoLIBFMXMenuItem* FindControl(core::TKemoLIBFMXPopupMenu* menu, int tag);
};

const TResourceForm& GetResourceForm();

}  // namespace blankor::docview
