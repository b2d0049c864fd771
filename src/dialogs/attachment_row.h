// One attachment kind of a parent document in the attachments chooser: its
// count panel, its text and the attachment form's title.
#pragma once

#include <functional>

#include <QFrame>

#include "dialogs/attachment_count_panel.h"
#include "dialogs/attachments_list.h"

class QLabel;

namespace blankor::dialogs {

// The title of the attachment's form after what the row's text and the
// short title already say, shown after " - " when it begins with "(" or a
// letter.
QString AttachmentTitleTail(const QString& title, const QString& shortTitle,
                            const QString& rowText);

class TMainPanel : public QFrame {
 public:
  TMainPanel(TRListaDokumentowDoZalaczenia& R, bool oneAppend, QWidget* parent = nullptr);

  TRListaDokumentowDoZalaczenia& R() const { return FR; }
  TPanelIlosci* PanelIlosci() const { return FPanelIlosci; }
  QLabel* Label() const { return FLabel; }
  QLabel* Label2() const { return FLabel2; }

  // The row, its count panel, every box and both labels; an unavailable
  // kind's row stays disabled.
  void SetRowEnabled(bool enabled);
  void Restore() { FPanelIlosci->Restore(); }
  // The first label starts at `x`.
  void SetLabelStart(int x);

  std::function<void(TMainPanel* row)> OnChange;

 private:
  TRListaDokumentowDoZalaczenia& FR;
  TPanelIlosci* FPanelIlosci;
  QLabel* FLabel;
  QLabel* FLabel2;
};

}  // namespace blankor::dialogs
