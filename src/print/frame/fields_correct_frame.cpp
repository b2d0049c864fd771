/*
 * Builds the correction panel beside the position editor and keeps the two in step. A field opened
 * in the editor or chosen in the list ends in UpdateFieldControls, which copies its rectangle into
 * the spin boxes; a change in a spin box goes the other way, through PositionChanged, into the
 * field's correction. IsUpdateFrame separates the two directions, so that values set by the code
 * are not taken for the user's input. The forms must be loaded and the set given before Init,
 * which fills the list and starts to watch the window for closing. Modified is raised by
 * PositionChanged, lowered by Save and decides whether closing asks a question.
 */
#include "print/frame/fields_correct_frame.h"

#include <limits>

#include <QCloseEvent>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "core/app/guarded_connect.h"
#include "core/app/message_boxes.h"
#include "formdef/drawing/geometry.h"
#include "formdef/fields/field_definition.h"
#include "formdef/forms/formul_definition.h"
#include "formdef/painter/formul_design.h"
#include "platform/message_box.h"
#include "print/frame/fields_correct_help.h"

namespace blankor::print {

namespace {

// The range is the whole of int, so the box does not clamp a rectangle that lies at negative
// coordinates. One step of the arrows is 5 units, that is 0.5 mm.
QSpinBox* NewPosition(QWidget* Parent) {
  auto* box = new QSpinBox(Parent);
  box->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  box->setSingleStep(5);
  return box;
}

// The display symbol goes first and the plain symbol stands in when it is empty. A symbol with an
// underscore that differs is added in brackets: "Name" with the symbol "A_1" gives "Name (A_1)".
QString FieldCaption(const formdef::TGorv2FieldDefinition& Field) {
  const QString shown = Field.DisplaySymbol();
  if (shown.isEmpty())
    return Field.Symbol();
  if (shown != Field.Symbol() && Field.Symbol().contains(u'_'))
    return shown + QStringLiteral(" (") + Field.Symbol() + u')';
  return shown;
}

// Escape makes a dialog reject without a close event, so it is asked here
// as closing the window is.
bool IsEscape(QEvent* Event) {
  // The cast below relies on this test: a KeyPress event is a QKeyEvent.
  if (Event->type() != QEvent::KeyPress)
    return false;
  const auto* key = static_cast<QKeyEvent*>(Event);
  return key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier;
}

}  // namespace

// Members are made in the order of their declaration, so p_Right exists before the controls that
// take it as parent. FFormuls comes last, which is why the editor gets it in the body and not in
// its constructor.
TGorv2VCLCustomFieldsCorrectFrame::TGorv2VCLCustomFieldsCorrectFrame(QWidget* AOwner)
    : QWidget(AOwner),
      FieldsCorrectPositionEditor(new TGorv2VCLFieldsCorrectPositionEditor(this)),
      p_Right(new QWidget(this)),
      l_FormulName(new QLabel(QStringLiteral("Korekta dla:"), p_Right)),
      e_CorrectName(new QLineEdit(p_Right)),
      cb_FieldCaption(new QComboBox(p_Right)),
      e_LeftPosition(NewPosition(p_Right)),
      e_TopPosition(NewPosition(p_Right)),
      e_Width(NewPosition(p_Right)),
      e_Height(NewPosition(p_Right)),
      b_FieldOK(new QPushButton(QStringLiteral("O&K"), p_Right)),
      // On two lines: the panel is narrower than the caption.
      b_Restore(new QPushButton(QStringLiteral("Przywróć &oryginalne\nparametry"), p_Right)),
      b_ok(new QPushButton(QStringLiteral("Zapamiętaj"), p_Right)),
      b_Cancel(new QPushButton(QStringLiteral("Anuluj"), p_Right)),
      FFormuls(new TGorv2VCLFormuls(this)) {
  setMinimumSize(600, 478);
  l_FormulName->setWordWrap(true);
  p_Right->setFixedWidth(185);
  FieldsCorrectPositionEditor->SetFormuls(FFormuls);
  FieldsCorrectPositionEditor->SetScale(-1);
  // The arguments are not needed: UpdateFieldControls asks the editor itself for the open field
  // and its panel.
  FieldsCorrectPositionEditor->OnEditOpen = [this](auto*, auto*, auto*) { UpdateFieldControls(); };
  FieldsCorrectPositionEditor->OnEditClose = [this](auto*, auto*, auto*) { UpdateFieldControls(); };

  BuildRightPanel();

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FieldsCorrectPositionEditor, 1);
  layout->addWidget(p_Right);

  // Every change restarts the half-second wait, so a run of quick steps on an arrow ends in one
  // refresh of the drawing.
  Timer1.setInterval(500);
  Timer1.setSingleShot(true);
  core::GuardedConnect(&Timer1, &QTimer::timeout, this, [this] {
    FieldsCorrectPositionEditor->UpdateFieldsCorrect();
    FieldsCorrectPositionEditor->RepaintAll();
  });
  for (QSpinBox* box : {e_LeftPosition, e_TopPosition, e_Width, e_Height})
    core::GuardedConnect(box, &QSpinBox::valueChanged, this, [this] { PositionChanged(); });
  // Unlike currentIndexChanged, activated comes from the user's choice alone, so setCurrentIndex
  // in UpdateFieldControls does not open the field again.
  core::GuardedConnect(cb_FieldCaption, &QComboBox::activated, this,
                       [this](int i) { FieldChosen(i); });
  core::GuardedConnect(e_CorrectName, &QLineEdit::textChanged, this, [this](const QString& text) {
    // textChanged is sent for setText too; the flag keeps SetFieldsCorrect from writing the title
    // it has just read back into the set.
    if (!IsUpdateFrame && FieldsCorrect() != nullptr)
      FieldsCorrect()->SetTitle(text);
  });
  core::GuardedConnect(b_Restore, &QPushButton::clicked, this, [this] { RestoreField(); });
  core::GuardedConnect(b_FieldOK, &QPushButton::clicked, this,
                       [this] { FieldsCorrectPositionEditor->CloseEdit(); });
  core::GuardedConnect(b_ok, &QPushButton::clicked, this, [this] { Save(); });
  // A dialog's reject does not pass its close event: the question is
  // asked here.
  core::GuardedConnect(b_Cancel, &QPushButton::clicked, this, [this] {
    bool canClose = true;
    CloseQueryProc(canClose);
    if (auto* dialog = qobject_cast<QDialog*>(window()); dialog != nullptr && canClose)
      dialog->reject();
  });
}

// Each step's number and picture carry its hint; the units of a block of
// measures stand by its title, so that each caption has the panel's width.
void TGorv2VCLCustomFieldsCorrectFrame::BuildRightPanel() {
  auto* right = new QVBoxLayout(p_Right);
  right->setContentsMargins(4, 4, 4, 4);
  right->addWidget(l_FormulName);
  // A step of 0 leaves out the number and the picture: the size row belongs to step 3, whose
  // heading stands above the position row. A null caption leaves the number and picture alone, as
  // in step 4.
  const auto heading = [&](int step, QLabel* caption, bool unit) {
    auto* row = new QHBoxLayout;
    if (step > 0) {
      const TFieldsCorrectHelp help = FieldsCorrectHelp(step);
      auto* number = new QLabel(QString::number(step) + u'.', p_Right);
      auto* picture = new QLabel(p_Right);
      picture->setPixmap(help.Picture);
      for (QLabel* label : {number, picture}) {
        label->setToolTip(help.Hint);
        row->addWidget(label);
      }
    }
    if (caption != nullptr)
      row->addWidget(caption);
    row->addStretch(1);
    if (unit)
      row->addWidget(new QLabel(QStringLiteral("0,1 mm"), p_Right));
    right->addLayout(row);
  };
  const auto labelled = [&](int step, const QString& text, QWidget* control) {
    auto* label = new QLabel(text, p_Right);
    // The buddy makes the caption's marked letter, such as the N of "&Nazwa", move the focus to
    // the control.
    label->setBuddy(control);
    heading(step, label, false);
    right->addWidget(control);
  };
  labelled(1, QStringLiteral("&Nazwa korekty:"), e_CorrectName);
  labelled(2, QStringLiteral("&Pole formularza:"), cb_FieldCaption);
  const auto measured = [&](int step, const QString& caption, const QString& first, QSpinBox* a,
                            const QString& second, QSpinBox* b) {
    auto* title = new QLabel(caption, p_Right);
    heading(step, title, true);
    auto* grid = new QGridLayout;
    QList<QWidget*> controls{title};
    for (const auto& [text, box] : {std::pair{first, a}, std::pair{second, b}}) {
      auto* label = new QLabel(text, p_Right);
      label->setBuddy(box);
      // An empty grid already counts one row, so the first label lands in row 1 and the second in
      // row 2. Adding the label raises the count, hence the - 1 that puts the box beside it.
      grid->addWidget(label, grid->rowCount(), 0);
      grid->addWidget(box, grid->rowCount() - 1, 1);
      controls << label << box;
    }
    grid->setColumnStretch(1, 1);
    right->addLayout(grid);
    return controls;
  };
  // The titles, labels and boxes of both blocks join the two buttons in one list, which
  // EnableFieldControls switches together.
  FFieldControls << measured(3, QStringLiteral("Pozycja pola:"), QStringLiteral("&X"),
                             e_LeftPosition, QStringLiteral("&Y"), e_TopPosition)
                 << measured(0, QStringLiteral("Wielkość pola:"), QStringLiteral("&Szerokość"),
                             e_Width, QStringLiteral("&Wysokość"), e_Height)
                 << b_FieldOK << b_Restore;
  right->addWidget(b_FieldOK);
  right->addWidget(b_Restore);
  right->addStretch(1);
  heading(4, nullptr, false);
  right->addWidget(b_ok);
  right->addWidget(b_Cancel);
}

// Deleting a child early also takes it off its parent's list, so Qt does not delete the editor a
// second time.
TGorv2VCLCustomFieldsCorrectFrame::~TGorv2VCLCustomFieldsCorrectFrame() {
  // The editor shows the frame's forms: it goes first.
  delete FieldsCorrectPositionEditor;
}

formdef::TGorv2CustomFieldsCorrect* TGorv2VCLCustomFieldsCorrectFrame::FieldsCorrect() const {
  return FieldsCorrectPositionEditor->FieldsCorrect();
}

void TGorv2VCLCustomFieldsCorrectFrame::SetFieldsCorrect(
    formdef::TGorv2CustomFieldsCorrect* Value) {
  // A null set is passed on to the editor as well; the name box then keeps its text.
  FieldsCorrectPositionEditor->SetFieldsCorrect(Value);
  if (Value != nullptr) {
    IsUpdateFrame = true;
    e_CorrectName->setText(Value->Title());
    IsUpdateFrame = false;
  }
}

void TGorv2VCLCustomFieldsCorrectFrame::Init() {
  FillFieldCaptions();
  FieldsCorrectPositionEditor->UpdatePanels();
  FieldsCorrectPositionEditor->UpdatePanelsPosition();
  if (FFormuls->FormulDefCount() > 0)
    l_FormulName->setText(QStringLiteral("Korekta pól formularza:\n") +
                          FFormuls->GetFormulDef(0)->ShortCaption());
  UpdateFieldControls();
  // The filter goes on the window that holds the frame at this moment, so the frame must already
  // be in its place. A frame that is a window itself installs none.
  if (window() != this)
    window()->installEventFilter(this);
}

// Item i of the list and FFieldItems[i] stand for the same field. Both are cleared and filled
// together, since FieldChosen turns an index into a field and UpdateFieldControls a field into an
// index.
void TGorv2VCLCustomFieldsCorrectFrame::FillFieldCaptions() {
  cb_FieldCaption->clear();
  FFieldItems.clear();
  const bool several = FFormuls->FormulDefCount() > 1;
  for (qsizetype i = 0; i < FFormuls->FormulDefCount(); ++i) {
    formdef::TGorv2FormulDefinition* definition = FFormuls->GetFormulDef(i);
    formdef::TGorv2FormulDesign* design = definition->FormulDesign();
    formdef::TGorv2DataFieldsDefinitions* fields =
        design != nullptr ? design->DataFieldsDefinitions() : nullptr;
    for (qsizetype f = 0; fields != nullptr && f < fields->Count(); ++f) {
      formdef::TGorv2FieldDefinition* field = fields->FieldDefinition(f);
      // A field without graphic elements is skipped in both lists, so the indexes still agree.
      if (field->GraphicElementCount() == 0)
        continue;
      // With two or more forms the form's caption goes in front, which tells apart fields of the
      // same name.
      const QString prefix =
          several ? definition->ShortCaption() + QStringLiteral(": ") : QString();
      cb_FieldCaption->addItem(prefix + FieldCaption(*field));
      FFieldItems.append(field);
    }
  }
}

void TGorv2VCLCustomFieldsCorrectFrame::EnableFieldControls(bool Enabled) {
  for (QWidget* control : FFieldControls)
    control->setEnabled(Enabled);
}

// Takes the editor's state over into the panel. setValue sends valueChanged, so without the flag
// filling the first box would run PositionChanged and store a half-filled rectangle; a nested call
// returns at once.
void TGorv2VCLCustomFieldsCorrectFrame::UpdateFieldControls() {
  if (IsUpdateFrame)
    return;
  IsUpdateFrame = true;
  TGorv2VCLCustomFieldsCorrectPositionEditor& editor = *FieldsCorrectPositionEditor;
  formdef::TPoints points;
  bool rectExists = false;
  // The order matters: the panel is used only after both pointers have been tested.
  // FindPointsForDataField also fills points, from which the rectangle is taken below.
  const bool shown =
      editor.EditField() != nullptr && editor.EditPanel() != nullptr &&
      editor.EditPanel()->FindPointsForDataField(editor.EditField(), points, false, rectExists);
  if (shown) {
    // A field missing from the list gives -1, which leaves the box without a choice.
    cb_FieldCaption->setCurrentIndex(int(FFieldItems.indexOf(editor.EditField())));
    // A correction supplies its new rectangle; without one the bounds of the field's points are
    // shown.
    const formdef::TGorv2CustomFieldCorrect* correct = editor.GetFieldCorrect(false);
    const formdef::TRect r =
        correct != nullptr ? correct->RectNew() : formdef::PointsBoundsRect(points);
    // Rectangles are ten times finer than the boxes, and the last unit counts as part of the
    // field: Left 100 and Right 290 show as X 10 and width 19 + 1 = 20. The division drops the
    // remainder, so a Left of 104 also shows as 10.
    e_LeftPosition->setValue(r.Left / 10);
    e_TopPosition->setValue(r.Top / 10);
    e_Width->setValue((r.Right - r.Left) / 10 + 1);
    e_Height->setValue((r.Bottom - r.Top) / 10 + 1);
  } else {
    for (QSpinBox* box : {e_LeftPosition, e_TopPosition, e_Width, e_Height})
      box->setValue(0);
    cb_FieldCaption->setCurrentIndex(-1);
  }
  EnableFieldControls(shown);
  IsUpdateFrame = false;
}

void TGorv2VCLCustomFieldsCorrectFrame::PositionChanged() {
  TGorv2VCLCustomFieldsCorrectPositionEditor& editor = *FieldsCorrectPositionEditor;
  if (IsUpdateFrame || editor.EditField() == nullptr)
    return;
  formdef::TGorv2CustomFieldCorrect* correct = editor.GetFieldCorrect(true);
  if (correct == nullptr)
    return;
  // All four boxes are read whichever one changed, so the correction gets a whole rectangle. This
  // reverses UpdateFieldControls: X 10 and width 20 give a Right of (10 + 20 - 1) * 10 = 290.
  const int x = e_LeftPosition->value();
  const int y = e_TopPosition->value();
  correct->SetRectNew(
      {x * 10, y * 10, (x + e_Width->value() - 1) * 10, (y + e_Height->value() - 1) * 10});
  // The position editor follows at once, while the slower refresh of the drawing waits for the
  // timer.
  editor.UpdateEditorPosition(nullptr);
  Timer1.start();
  Modified = true;
}

void TGorv2VCLCustomFieldsCorrectFrame::FieldChosen(int Index) {
  // An index of -1, for no choice, must not reach FFieldItems.
  if (Index < 0 || Index >= FFieldItems.size())
    return;
  FieldsCorrectPositionEditor->OpenEdit(nullptr, FFieldItems[Index], false);
  UpdateFieldControls();
}

void TGorv2VCLCustomFieldsCorrectFrame::RestoreField() {
  TGorv2VCLCustomFieldsCorrectPositionEditor& editor = *FieldsCorrectPositionEditor;
  if (formdef::TGorv2CustomFieldCorrect* correct = editor.GetFieldCorrect(false)) {
    // The correction is removed, not overwritten with the original numbers, so that
    // UpdateFieldControls below falls back on the field's own points.
    editor.FieldsCorrect()->RemoveFieldCorect(correct);
    editor.UpdateFieldsCorrect();
    editor.UpdateEditorPosition(nullptr);
    editor.RepaintAll();
  }
  UpdateFieldControls();
}

void TGorv2VCLCustomFieldsCorrectFrame::Save() {
  if (OnSaveCorrect) {
    // The handler runs while the dialog is still open and receives the frame, from which it can
    // read the set.
    OnSaveCorrect(this);
    Modified = false;
  }
  if (auto* dialog = qobject_cast<QDialog*>(window()))
    dialog->accept();
}

// Without changes the window closes unasked. With them only Yes lets it close, and the second
// button, No, is the default, so a hasty Enter keeps the edits.
void TGorv2VCLCustomFieldsCorrectFrame::CloseQueryProc(bool& CanClose) {
  CanClose = !Modified || core::MessageBoxByIcon(QStringLiteral("Czy anulować naniesione zmiany?"),
                                                 platform::MB_YESNO | platform::MB_ICONQUESTION |
                                                     platform::MB_DEFBUTTON2) == platform::IDYES;
}

bool TGorv2VCLCustomFieldsCorrectFrame::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == window() && (Event->type() == QEvent::Close || IsEscape(Event))) {
    bool canClose = true;
    CloseQueryProc(canClose);
    if (!canClose) {
      // ignore() tells Qt that the close was refused; returning true keeps the event, Escape
      // included, from reaching the dialog. After a Yes the event passes on and the window closes
      // in the usual way.
      Event->ignore();
      return true;
    }
  }
  return QWidget::eventFilter(Watched, Event);
}

}  // namespace blankor::print
