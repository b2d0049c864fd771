// The in-place editor of a switch field: the field's draw elements copied
// onto a private page, each showing itself for the field's text by its
// visibility filters, and the text stepped through the field's states on
// each click or key, so the user sees the mark that will be printed.
#pragma once

#include "formdef/graphics/graphic_lists.h"
#include "print/views/check_box_states.h"
#include "print/views/custom_edit.h"

namespace blankor::formdef {
class TGorv2Draw;
}

namespace blankor::print {

class TGorv2VCLCheckBoxEdit : public TGorv2VCLCustomEdit {
 public:
  explicit TGorv2VCLCheckBoxEdit(QWidget* AOwner = nullptr);
  ~TGorv2VCLCheckBoxEdit() override;

  QString Text() const override { return FText; }
  void SetText(const QString& Value) override;
  // The element's index.
  qsizetype AddDrawElement(formdef::TGorv2Draw* AElement);
  formdef::TGorv2Draw* GetDrawElements(qsizetype Index) const;
  const TCheckBoxStates& States() const { return FStates; }
  void ClickState();
  void Update();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void UpdateEditPage();

  bool FDbClick = false;
  formdef::TGorv2BasicGraphList FDrawElements;
  TCheckBoxStates FStates;
  QString FText;
};

}  // namespace blankor::print
