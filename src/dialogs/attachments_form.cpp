/*
 * Shows lists of attachment kinds as frames of rows in a scrolling dialog and keeps the chosen
 * counts consistent across them. A change in a row travels through its frame to FrameChanged,
 * which restores rows that conflict with it by group or by the kind's maximum. OK has every frame
 * store its result before the dialog closes; cancelling skips that step. ChooseAttachments runs
 * the whole sequence: fill, set the option box, show, read the option back.
 */
#include "dialogs/attachments_form.h"

#include <algorithm>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/app/guarded_connect.h"
#include "platform/exceptions.h"

using namespace Qt::StringLiterals;

namespace blankor::dialogs {
namespace {

constexpr int kFrameGap = 10;

// The rows of the same kind, in the order of the frames.
int32_t TotalOfKind(const std::vector<TMainPanel*>& rows, calc::IChildDocSpec* kind) {
  int32_t total = 0;
  int32_t running = 0;
  bool baseTaken = false;
  for (TMainPanel* row : rows) {
    if (row->R().ChildDocSpec.get() != kind)
      continue;
    const TRListaDokumentowDoZalaczenia& r = row->R();
    // The used count enters the total once, however many rows share the kind. Two rows with 2 used
    // that append 1 each give 2 + 1 + 1 = 4, not 6.
    if (!baseTaken && r.UsedCount + r.FToAppendCount > running) {
      total += r.UsedCount;
      baseTaken = true;
    }
    running += r.FToAppendCount;
    total += r.FToAppendCount;
  }
  return total;
}

}  // namespace

TWyborZalacznikow_Form::TWyborZalacznikow_Form(QWidget* owner)
    : QDialog(owner),
      BitBtn1(new QPushButton(u"OK"_s)),
      BitBtn2(new QPushButton(u"Anuluj"_s)),
      c_LoadDaneStale(new QCheckBox(u"Pobieraj dane z kartotek"_s)),
      ScrollBox1(new QScrollArea),
      FContent(new QWidget),
      FFramesLayout(new QVBoxLayout(FContent)) {
  setWindowTitle(u"Wybór załączników"_s);
  FFramesLayout->setContentsMargins(8, 8, 8, 8);
  FFramesLayout->setSpacing(kFrameGap);
  // The stretch stays the last item and keeps the frames at the top; new frames are inserted just
  // before it.
  FFramesLayout->addStretch(1);
  ScrollBox1->setWidget(FContent);
  ScrollBox1->setWidgetResizable(true);
  ScrollBox1->setFrameShape(QFrame::NoFrame);
  // The rows take the keyboard; the box scrolls to the focused one.
  ScrollBox1->setFocusPolicy(Qt::NoFocus);

  c_LoadDaneStale->hide();
  BitBtn1->setDefault(true);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(c_LoadDaneStale);
  bottom->addStretch(1);
  bottom->addWidget(BitBtn1);
  bottom->addWidget(BitBtn2);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ScrollBox1, 1);
  layout->addLayout(bottom);
  core::GuardedConnect(BitBtn1, &QPushButton::clicked, this, &TWyborZalacznikow_Form::Accept);
  core::GuardedConnect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  resize(520, 260);
}

void TWyborZalacznikow_Form::SetListaZalacznikow(std::vector<TListaDokumentowDoZalaczenia>& Lists,
                                                 bool OneAppend,
                                                 const QStringList& AcceptedChildsAliases,
                                                 const QStringList& Captions) {
  // Checked before the first frame is built, so a mismatch leaves the form as it was.
  if (Captions.size() != qsizetype(Lists.size()))
    throw platform::Exception(u"Liczba opisów nie odpowiada liczbie list załączników."_s);
  for (std::size_t index = 0; index < Lists.size(); ++index) {
    // An empty list gets no frame but still uses up its index, so later lists keep their own
    // captions.
    if (Lists[index].empty())
      continue;
    auto* frame = new TWyborZalacznikow_Frame(FContent);
    FFramesLayout->insertWidget(FFramesLayout->count() - 1, frame);
    frame->SetAcceptedChildsAliases(AcceptedChildsAliases);
    frame->SetOneAppend(OneAppend);
    frame->SetListaZalacznikow(Lists[index]);
    frame->SetCaption(Captions[qsizetype(index)]);
    // Set after the list is loaded, so nothing that happens during loading reaches FrameChanged.
    frame->OnChange = [this](TMainPanel* changed) { FrameChanged(changed); };
    FFrames.push_back(frame);
  }
  OrderTabsAfterFrames();
}

// The rows come before the buttons, as the user reads them.
void TWyborZalacznikow_Form::OrderTabsAfterFrames() {
  // Walks the whole focus ring once to find the last widget inside the content; the option box and
  // the buttons are then chained after it.
  QWidget* last = nullptr;
  for (QWidget* widget = FContent->nextInFocusChain(); widget != FContent;
       widget = widget->nextInFocusChain())
    if (FContent->isAncestorOf(widget))
      last = widget;
  if (last == nullptr)
    return;
  setTabOrder(last, c_LoadDaneStale);
  setTabOrder(c_LoadDaneStale, BitBtn1);
  setTabOrder(BitBtn1, BitBtn2);
}

TWybZal_LoadingDaneStale TWyborZalacznikow_Form::LoadingDaneStale() const {
  // Tests isHidden, not isVisible, because the value is read after the dialog has closed, when no
  // child is visible any more.
  if (c_LoadDaneStale->isHidden())
    return TWybZal_LoadingDaneStale::lds_none;
  if (!c_LoadDaneStale->isEnabled())
    return TWybZal_LoadingDaneStale::lds_disable;
  return c_LoadDaneStale->isChecked() ? TWybZal_LoadingDaneStale::lds_checked
                                      : TWybZal_LoadingDaneStale::lds_unchecked;
}

void TWyborZalacznikow_Form::SetLoadingDaneStale(TWybZal_LoadingDaneStale Value) {
  c_LoadDaneStale->setVisible(Value != TWybZal_LoadingDaneStale::lds_none);
  c_LoadDaneStale->setEnabled(Value != TWybZal_LoadingDaneStale::lds_disable);
  c_LoadDaneStale->setChecked(Value == TWybZal_LoadingDaneStale::lds_checked);
}

std::vector<TMainPanel*> TWyborZalacznikow_Form::AllRows() const {
  std::vector<TMainPanel*> rows;
  for (TWyborZalacznikow_Frame* frame : FFrames)
    for (int index = 0; index < frame->PanelCount(); ++index)
      rows.push_back(frame->GetPanels(index));
  return rows;
}

void TWyborZalacznikow_Form::FrameChanged(TMainPanel* changed) {
  // The passes read FToAppendCount, which has to match the boxes by now, as the count panel itself
  // writes it only in Restore. Restoring a row does not notify, so these calls do not lead back
  // here.
  RestoreSameConditional(changed);
  RestoreOverMaximum();
  RestoreOtherFramesConditional2(changed);
}

void TWyborZalacznikow_Form::RestoreSameConditional(TMainPanel* changed) {
  const QString group = changed->R().ConditionalId;
  // Only a row that appends something displaces the others; lowering a count to nothing leaves
  // them alone.
  if (group.isEmpty() || changed->R().FToAppendCount <= 0)
    return;
  for (TMainPanel* row : AllRows())
    if (row != changed && row->R().ConditionalId == group)
      row->Restore();
}

void TWyborZalacznikow_Form::RestoreOverMaximum() {
  const std::vector<TMainPanel*> rows = AllRows();
  for (TMainPanel* row : rows) {
    calc::IChildDocSpec* kind = row->R().ChildDocSpec.get();
    if (row->R().ConditionalId.isEmpty() || kind == nullptr)
      continue;
    // The total is worked out again for each row, so restoring stops once the kind fits. With a
    // maximum of 3, 1 used and two grouped rows appending 2 each, the total is 5; the first row is
    // restored, the total drops to 3 and the second row is kept. The row just changed can be the
    // one restored.
    if (kind->GetMaxCount() < TotalOfKind(rows, kind))
      row->Restore();
  }
}

void TWyborZalacznikow_Form::RestoreOtherFramesConditional2(TMainPanel* changed) {
  const QString group = changed->R().ConditionalId2;
  if (group.isEmpty() || changed->R().FToAppendCount <= 0)
    return;
  for (TWyborZalacznikow_Frame* frame : FFrames) {
    // Rows sharing ConditionalId2 within one frame may be chosen together, so the frame holding
    // the changed row is passed over.
    bool ownFrame = false;
    for (int index = 0; index < frame->PanelCount(); ++index)
      ownFrame = ownFrame || frame->GetPanels(index) == changed;
    if (ownFrame)
      continue;
    for (int index = 0; index < frame->PanelCount(); ++index)
      if (frame->GetPanels(index)->R().ConditionalId2 == group)
        frame->GetPanels(index)->Restore();
  }
}

void TWyborZalacznikow_Form::Accept() {
  // Results are stored before accept(), so they are in place when exec() returns.
  for (TWyborZalacznikow_Frame* frame : FFrames)
    frame->UpdateResult();
  accept();
}

void TWyborZalacznikow_Form::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Done on showing, when the viewport has its laid-out size to compare with the content.
  FitToContent();
}

// Grows to show every frame, up to the screen, and stays on it.
void TWyborZalacznikow_Form::FitToContent() {
  const QRect work = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
  setMaximumHeight(work.height());
  // Only a shortage counts, so the window grows but does not shrink. A content height of 260 in a
  // viewport of 200 adds 60 to the dialog, limited to the screen's height.
  const int missing = FContent->sizeHint().height() - ScrollBox1->viewport()->height();
  const int wider = FContent->sizeHint().width() - ScrollBox1->viewport()->width();
  if (missing > 0 || wider > 0)
    resize(width() + std::max(wider, 0), std::min(height() + std::max(missing, 0), work.height()));
  // Moves the window up when its frame passes the bottom edge, but not above the top of the work
  // area, so the title bar stays in reach.
  if (frameGeometry().bottom() > work.bottom())
    move(x(), std::max(work.top(), work.bottom() - frameGeometry().height()));
}

bool ChooseAttachments(QWidget* owner, std::vector<TListaDokumentowDoZalaczenia>& Lists,
                       bool OneAppend, const QStringList& AcceptedChildsAliases,
                       const QStringList& Captions, TWybZal_LoadingDaneStale& LoadingDaneStale) {
  TWyborZalacznikow_Form form(owner);
  form.SetListaZalacznikow(Lists, OneAppend, AcceptedChildsAliases, Captions);
  form.SetLoadingDaneStale(LoadingDaneStale);
  if (owner != nullptr) {
    // Centred with the size before showing; growth in FitToContent then extends it to the right
    // and downwards.
    const QRect area = owner->frameGeometry();
    form.move(area.left() + (area.width() - form.width()) / 2,
              area.top() + (area.height() - form.height()) / 2);
  }
  // On cancel the caller's LoadingDaneStale keeps its value.
  if (form.exec() != QDialog::Accepted)
    return false;
  LoadingDaneStale = form.LoadingDaneStale();
  return true;
}

}  // namespace blankor::dialogs
