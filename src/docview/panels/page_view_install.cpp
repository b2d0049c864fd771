/*
 * Installs the field editors first, then the field panels, in a single call.
 */
#include "docview/panels/page_view_install.h"

#include "docview/editors/field_editor_classes.h"
#include "docview/panels/field_panels.h"

namespace blankor::docview {

void InstallPageViewWindows() {
  InstallFieldEditors();
  InstallFieldPanels();
}

}  // namespace blankor::docview
