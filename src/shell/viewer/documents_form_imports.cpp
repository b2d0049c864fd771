// The viewer's menu of import drivers.
#include <QMenu>

#include "core/app/guarded_connect.h"
#include "core/app/message_boxes.h"
#include "platform/message_box.h"
#include "shell/global_rec.h"
#include "shell/viewer/documents_form.h"

namespace blankor::shell {

using namespace Qt::StringLiterals;

void TDocumentsForm::UpdateMenuImports() {
  const QList<QAction*> items = mImport->actions();
  const auto separator = std::find_if(items.begin(), items.end(), [](const QAction* item) {
    return item->objectName() == u"MenuImports_"_s;
  });
  // A menu that ends with the separator gets no entries: only windows with
  // imports of their own offer the drivers' too. Asked before the drivers
  // are looked for, so that such a window loads no library.
  if (separator == items.end() || separator + 1 == items.end())
    return;
  TGlobalRec* rec = GlobalRec();
  if (!rec)
    return;
  const TDLLsList& drivers = rec->ScanImportDLLs();
  if (drivers.empty())
    return;
  (*separator)->setVisible(true);
  for (auto it = separator + 1; it != items.end(); ++it)
    if ((*it)->data().toInt() > 0)
      return;
  // The modules' entries stand apart from the window's own imports.
  mImport->addSeparator()->setObjectName(u"MenuImportModules_"_s);
  for (size_t i = 0; i < drivers.size(); ++i) {
    QAction* item = mImport->addAction(drivers[i].Caption);
    item->setData(static_cast<int>(i + 1));
    core::GuardedConnect(item, &QAction::triggered, this,
                         [this, item] { MenuImportOnClick(item); });
  }
}

void TDocumentsForm::MenuImportOnClick(QAction* Item) {
  FImportEntry = Item->data().toInt() - 1;
  TimerUpdateTabsCaption.start();
}

void TDocumentsForm::RunImportEntry(int32_t Index) {
  TGlobalRec* rec = GlobalRec();
  const IntfPtr<IImportManagerInt> import = rec ? rec->GetImportManager(Index) : nullptr;
  // The program has no module instance handle of its own to give.
  if (!import || import->OpenImport(static_cast<uintptr_t>(winId()), 0, u"") != 0)
    return;
  const TRDLLsList& entry = rec->ScanImportDLLs()[static_cast<size_t>(Index)];
  core::MessageBoxByIcon(
      u"Nie udało się otworzyć importu \"%1\" (moduł %2)."_s.arg(entry.Caption, entry.DLLName),
      platform::MB_OK | platform::MB_ICONWARNING);
}

}  // namespace blankor::shell
