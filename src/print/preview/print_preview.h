// The print preview: one printed sheet at a time as the printer will produce
// it, the paper light grey, the printable area white in a red dashed frame
// and the pages of the sheet laid out on it by the same sheet layout and
// drawing that printing uses, fitted to the window and multiplied by the
// user's zoom. The printer frame that owns it says through events which
// sheet to show and from which page setup.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include "formdef/drawing/geometry.h"
#include "print/objects/engine_components.h"
#include "print/preview/preview_sheets.h"
#include "print/printers/custom_printer.h"
#include "print/setup/pages_setup.h"

namespace blankor::print {

class TSheetPagePanel;
class TGorv2VCLCustomPrintDocumentViewer;

using TPreviewEvent = std::function<void(TGorv2VCLCustomPrintDocumentViewer* Sender)>;
// The shown sheet's number (from 1 over the shown documents) and its index
// in the page setup.
using TGetPageToPrintEvent = std::function<void(TGorv2VCLCustomPrintDocumentViewer* Sender,
                                                int32_t& APageNum, int32_t& APageIndex)>;
using TGetPagesSetupEvent =
    std::function<void(TGorv2VCLCustomPrintDocumentViewer* Sender, TPagesSetup*& APagesSetup)>;
using TGetLargePageAngleEvent =
    std::function<void(TGorv2VCLCustomPrintDocumentViewer* Sender, int32_t& AAngle)>;
using TGetLargePageScaleEvent =
    std::function<void(TGorv2VCLCustomPrintDocumentViewer* Sender, TScaleXY& AScale)>;
using TGetPageAngleEvent = std::function<void(TGorv2VCLCustomPrintDocumentViewer* Sender,
                                              qsizetype smallPageIndex, int32_t& AAngle)>;
using TGetPageMarginsEvent =
    std::function<void(TGorv2VCLCustomPrintDocumentViewer* Sender, qsizetype smallPageIndex,
                       int32_t& ALeft, int32_t& ATop)>;
using TPreviewMouseClickEvent =
    std::function<void(TGorv2VCLCustomPrintDocumentViewer* Sender, QPoint ClickPoint, bool& Used)>;
// Y is the wheel's delta, positive when it turns away from the user.
using TPreviewMouseScrollEvent =
    std::function<void(TGorv2VCLCustomPrintDocumentViewer* Sender, Qt::KeyboardModifiers Shift,
                       Qt::MouseButtons X, int Y)>;

class TGorv2VCLCustomPrintDocumentViewer : public QWidget {
 public:
  explicit TGorv2VCLCustomPrintDocumentViewer(QWidget* AOwner = nullptr);
  ~TGorv2VCLCustomPrintDocumentViewer() override;

  // The basic setup of the current mode, covering every sheet.
  TPagesSetup& BasicPagesSetup() { return FBasicPagesSetup[FDualPagesMode]; }
  // The owner's setup when it answers one, else the basic one.
  TPagesSetup& PagesSetup();
  void ClearBasicPagesSetup();
  bool IsModifiedBasicPagesSetup() { return BasicPagesSetup().Modified(); }

  int32_t GetMaxPageNum() const;
  TSheetFormulList GetFormulList(int32_t SheetNumber) const;
  // The caller owns the result; none without a set of forms or when a
  // sheet is not resolved.
  std::unique_ptr<TPagesSetup> CreateOrgPagesSetup(const QList<int32_t>& SheetNumbers);

  bool OnlyDataLayer() const;
  // "symbol=caption" of the layers of every definition, or of the shown
  // pages only.
  void GetLayers(QStringList* ALayers, bool AVisiblePanelsOnly) const;

  qsizetype PagePanelsCount() const { return qsizetype(FPagePanels.size()); }
  TSheetPagePanel* PagePanels(qsizetype Index) const;

  void RepaintAll() { update(); }
  // Each page takes its document's correction set from the basic setup
  // while the data layer alone is shown, otherwise none: corrections aim
  // data at pre-printed paper.
  void UpdateFieldCorrect();
  void UpdatePanels();
  void UpdatePanelsPosition();
  void UpdateSize();
  void UpdatePrinter();
  // After a change of sheet, mode, setup or printer.
  void UpdateAndRepaint(bool ARepaint);

  bool DualPagesMode() const { return FDualPagesMode; }
  // The owner rebuilds afterwards.
  void SetDualPagesMode(bool Value) { FDualPagesMode = Value; }
  const QString& FieldCorrectID() const { return FFieldCorrectID; }
  void SetFieldCorrectID(const QString& Value);
  // -1: all documents.
  int32_t FormulDataIndex() const { return FFormulDataIndex; }
  void SetFormulDataIndex(int32_t Value) { FFormulDataIndex = Value; }
  int32_t PanelsMarginX() const { return FPanelsMarginX; }
  void SetPanelsMarginX(int32_t Value) { FPanelsMarginX = Value; }
  int32_t PanelsMarginY() const { return FPanelsMarginY; }
  void SetPanelsMarginY(int32_t Value) { FPanelsMarginY = Value; }
  Qt::CursorShape MovePageCursor() const { return FMovePageCursor; }
  void SetMovePageCursor(Qt::CursorShape Value) { FMovePageCursor = Value; }
  // The paper printer is made when none was given; none when that fails.
  TKEMOLIBCustomPrinter* Printer();
  // Holds one reference on it.
  void SetPrinter(TKEMOLIBCustomPrinter* Value);
  // Zeros when the printer cannot tell.
  TPrinterMargins PrinterMargins();
  TPrinterOrientation PrinterOrientation();
  void SetPrinterOrientation(TPrinterOrientation Value);
  // The user's zoom in percent of the whole sheet.
  double PrintScaleX() const { return FPrintScaleX; }
  void SetPrintScaleX(double Value) { FPrintScaleX = Value; }
  double PrintScaleY() const { return FPrintScaleY; }
  void SetPrintScaleY(double Value) { FPrintScaleY = Value; }
  // The effective zoom, from UpdateSize.
  double ScaleX() const { return FScaleX; }
  double ScaleY() const { return FScaleY; }
  // Where the sheet's corner stands in the window.
  QPoint SheetOrigin() const { return FSheetOrigin; }
  // Whether a page shown on the sheet lies wholly off the paper, so that
  // nothing of it would print.
  bool PageOffSheet();
  // Not owned; forgotten when it goes.
  TGorv2VCLFormuls* VCLFormuls() const { return FVCLFormuls; }
  void SetVCLFormuls(TGorv2VCLFormuls* Value);
  const QString& VisibleLayersSymbols() const { return FVisibleLayersSymbols; }
  void SetVisibleLayersSymbols(const QString& Value);

  TPreviewEvent OnDblClick;
  TGetLargePageAngleEvent OnGetLargePageAngle;
  TGetLargePageScaleEvent OnGetLargePageScale;
  TGetPageAngleEvent OnGetPageAngle;
  TGetPageMarginsEvent OnGetPageMargins;
  TGetPageMarginsEvent OnGetPageMarginsCorrect;
  TGetPagesSetupEvent OnGetPagesSetup;
  TGetPageToPrintEvent OnGetPageToPrint;
  TPreviewMouseClickEvent OnMouseClick;
  TPreviewMouseScrollEvent OnMouseScroll;
  TPreviewEvent OnPaint;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  class TPreviewSheetValues;

  void PageToPrint(int32_t& APageNum, int32_t& APageIndex);
  void DropPanelsNotIn(const TSheetFormulList& List);
  std::unique_ptr<TSheetPagePanel> NewPanel(const TSheetFormulList& List, qsizetype Entry);
  qsizetype IndexOfPanel(const QString& FormulDataID, int32_t PageDefID, int32_t PageNum,
                         bool Simulating) const;
  formdef::TSize SheetPixels(int32_t Width, int32_t Height) const;
  // The paper in the window.
  QRect SheetRect();
  QString FieldCorrectIDFor(const QString& FormulDataID);
  void CursorTimerTimer();

  TPagesSetup FBasicPagesSetup[2];
  QTimer FCursorTimer;
  bool FDualPagesMode = false;
  QString FFieldCorrectID;
  int32_t FFormulDataIndex = -1;
  bool FIsMouseDown = false;
  QPoint FMousePointStart;
  Qt::CursorShape FMovePageCursor = Qt::SizeAllCursor;
  std::vector<std::unique_ptr<TSheetPagePanel>> FPagePanels;
  int32_t FPanelsMarginX = 0;
  int32_t FPanelsMarginY = 0;
  TKEMOLIBCustomPrinter* FPrinter = nullptr;
  double FPrintScaleX = 100;
  double FPrintScaleY = 100;
  double FScaleX = 100;
  double FScaleY = 100;
  QPoint FSheetOrigin;
  QTimer FUpdateTimer;
  QPointer<TGorv2VCLFormuls> FVCLFormuls;
  QString FVisibleLayersSymbols;
};

class TGorv2VCLPrintDocumentViewer : public TGorv2VCLCustomPrintDocumentViewer {
 public:
  using TGorv2VCLCustomPrintDocumentViewer::TGorv2VCLCustomPrintDocumentViewer;
};

}  // namespace blankor::print
