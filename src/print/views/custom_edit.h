// The base of the in-place field editors: a page panel that shows a private
// page of the field's own elements, takes a colour while focused, reports
// changes and hands navigation keys to the view that holds its page panel.
#pragma once

#include <functional>

#include <QColor>

#include "print/views/page_panel.h"

class QKeyEvent;

namespace blankor::print {

class TGorv2VCLCustomEdit;

using TGorv2SpecialKeyDownEvent =
    std::function<void(TGorv2VCLCustomEdit* Sender, int Key, bool& Used)>;

class TGorv2VCLCustomEdit : public TGorv2VCLCustomPagePanel {
 public:
  explicit TGorv2VCLCustomEdit(QWidget* AOwner = nullptr);
  ~TGorv2VCLCustomEdit() override;

  QColor ColorEdit() const { return FColorEdit; }
  void SetColorEdit(const QColor& Value);

  // The private page's design.
  formdef::TGorv2FormulDesign* GraphicsDefs() const override;
  formdef::TGorv2FormulDefinition* FormulDef() const override { return nullptr; }

  std::function<void(TGorv2VCLCustomEdit* Sender)> OnChange;
  TGorv2SpecialKeyDownEvent OnSpecialKeyDown;

 protected:
  virtual void DoChange();
  // Tab, Page Up and Page Down go to the page panel's parent, which moves
  // between fields; the special-key event is asked first.
  void SendToView(QKeyEvent* AEvent);
  // A private design with page 1 and its font 2, empty or holding element 3
  // of the class registered under `AElementKey`; load problems are the
  // design's own.
  void NewEditPageDesign(const QString& AElementKey = {});
  bool HasEditPageDesign() const;
  void DropEditPageDesign();
  // Records the page if it is not, so that the elements are laid out.
  void EnsureRecorded();
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  QColor FColorEdit = Qt::yellow;
  QColor FColorOrg;
  TGorv2VCLGraphicsDefinitions* FGraphicsDefinitionsVCL = nullptr;
};

}  // namespace blankor::print
