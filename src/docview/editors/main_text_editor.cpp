/*
 * Edits a form field through a memo kept 0 wide: the memo takes the keys and holds text, selection
 * and undo steps, while the field's own shape shows the text and a blinking rectangle on the
 * overlay serves as caret. A memo change reaches EditChange, which starts a 1 ms timer;
 * AktualizujTekst then puts the text into the field, writes back what fitting altered and calls
 * UpdateCaret. Modified, Save, SetHideMode and UpdateFormats flush that timer first, so they see
 * the last key typed. The memo holds a line break as one LF and the outside as CR LF, so positions
 * are converted both ways. Word suggestions are looked up by form and field and fed from Save.
 */
#include "docview/editors/main_text_editor.h"

#include <algorithm>

#include <QApplication>
#include <QBrush>
#include <QClipboard>
#include <QGraphicsProxyWidget>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QMenu>
#include <QPen>

#include "calc/values/engine_types.h"
#include "calc/values/value_interfaces.h"
#include "core/app/guarded_connect.h"
#include "core/ui/dictionary_box.h"
#include "docview/editors/editor_hints.h"
#include "docview/editors/fed_words.h"
#include "docview/editors/typed_text_fitting.h"
#include "docview/model/field_definitions.h"
#include "docview/model/form_definition.h"
#include "docview/view/dokument.h"
#include "docview/view/field_state.h"
#include "docview/view/rysownik.h"
#include "docview/view/text_metrics.h"
#include "platform/format_settings.h"

namespace blankor::docview {
namespace {

using calc::TPelvor_ValueType;

constexpr QChar kNoBreakSpace(0x00A0);
constexpr qreal kCaretWidth = 2;
constexpr int kCaretBlinkMs = 500;
// Used while text is selected, when the text's own colour could be lost against the selection.
constexpr TAlphaColor kCaretInSelectionColor = 0xFFFFFFFF;

// Points of a font as many pixels high as the page units of the field's
// text: the word box scales it further with the view.
constexpr qreal kPointsPerPixel = 72.0 / 96.0;
constexpr qreal kWordListFontScale = 0.9;

// The field's text in the memo's form: a line break is one LF.
QString MemoForm(const QString& text) {
  return core::FromCrLf(text);
}

// The scene's first view stands for all of them. Null when the item has no scene or the scene no
// view, and the callers then return empty geometry.
QGraphicsView* ViewOf(const QGraphicsItem* item) {
  if (item == nullptr || item->scene() == nullptr || item->scene()->views().isEmpty())
    return nullptr;
  return item->scene()->views().front();
}

// The style name becomes the action's object name, by which CreateMenu and UpdateMenu find it
// again, so a name changed here must change there too. A null name stands for a separator.
struct TMenuEntry {
  const char* styleName;
  const char* caption;
};

// The text editor's menu: its own items, then the base's field actions.
constexpr TMenuEntry kMenuEntries[] = {
    {"undo", "Cofnij"},
    {"redo", "Ponów"},
    {nullptr, nullptr},
    {"cut", "Wytnij"},
    {"copy", "Kopiuj"},
    {"paste", "Wklej"},
    {"delete", "Usuń"},
    {"selectall", "Zaznacz wszystko"},
    {nullptr, nullptr},
    {"UseAutohint", "Użyj \"autopodpowiedzi\""},
    {"SelectText", "Wybierz zdefiniowaną wartość pola"},
    {"LoadDaneStale", "Pobierz dane stałe"},
    {"EditAdder", "Otwórz sumator"},
    {nullptr, nullptr},
    {"EditNote", "Edytuj notatkę"},
    {"Calendar", "Otwórz kalendarz"},
    {"CalcLock", "Blokada przeliczania pola"},
    {"SpecFunction", "Otwórz funkcję specjalną"},
    {"FieldHelp", "Pomoc merytoryczna"},
    {nullptr, nullptr},
    {"CloseField", "Zamknij edycję pola"},
};

}  // namespace

// One switch shared by all text editors; the menu item UseAutohint flips it.
bool TMainTextEditor::AutoHintEnabled = true;

TMainTextEditor::TMainTextEditor(const TFieldEditorArgs& args) : TMainFieldEditor(args) {
  // The hidden state: 0 wide, 1 high; the memo only takes the keys.
  FEdit = new TMainMemo();
  FEdit->setMinimumSize(0, 0);
  FEdit->resize(0, 1);
  FProxy = new QGraphicsProxyWidget();
  // The proxy takes ownership of the memo, so deleting the proxy deletes the memo as well.
  FProxy->setWidget(FEdit);
  FProxy->setMinimumSize(0, 0);
  FProxy->resize(0, 1);
  // Over the overlay, so that the shown memo of the number editors takes the mouse.
  FProxy->setZValue(1);
  FTimerUpdateCaret.setSingleShot(true);
  // Requests made in one burst restart the timer and end in a single caret update.
  FTimerUpdateCaret.setInterval(1);
  core::GuardedConnect(&FTimerUpdateCaret, &QTimer::timeout, this, [this] { CaretTimerFired(); });
  FCaretBlink.setInterval(kCaretBlinkMs);
  core::GuardedConnect(&FCaretBlink, &QTimer::timeout, this, [this] {
    if (FCaret != nullptr)
      FCaret->setVisible(!FCaret->isVisible());
  });
}

TMainTextEditor::~TMainTextEditor() {
  // The word box talks to the editor while it goes.
  FreeDictionary();
  // The shape belongs to the field and can outlive the editor, so the selection painted on it is
  // taken off.
  if (FTextShape)
    FTextShape->Select(0, 0);
  delete FCaret;
  delete FProxy.data();
}

HRESULT TMainTextEditor::QueryInterface(const TGUID& iid, void** obj) noexcept {
  if (iid == core::IFMXEditControl::IID || iid == IInterface::IID) {
    *obj = static_cast<core::IFMXEditControl*>(this);
    return S_OK;
  }
  *obj = nullptr;
  return E_NOINTERFACE;
}

// ---- The edit-control interface ----

float TMainTextEditor::GetEditHeight() {
  return FieldRect() != nullptr ? static_cast<float>(FieldRect()->boundingRect().height()) : 0;
}

float TMainTextEditor::GetEditWidth() {
  return FieldRect() != nullptr ? static_cast<float>(FieldRect()->boundingRect().width()) : 0;
}

QPointF TMainTextEditor::GetEditPosition() {
  return FieldRect() != nullptr ? FieldRect()->pos() : QPointF();
}

QWidget* TMainTextEditor::GetEditParent() {
  QGraphicsView* view = ViewOf(FieldRect());
  return view != nullptr ? view->viewport() : nullptr;
}

QRectF TMainTextEditor::EditAbsoluteRect() {
  TFieldRectangle* rectangle = FieldRect();
  QGraphicsView* view = ViewOf(rectangle);
  if (view == nullptr)
    return {};
  // The rectangle is in the viewport's pixels, which fits GetEditParent returning the viewport.
  return view->mapFromScene(rectangle->sceneBoundingRect()).boundingRect();
}

QTransform TMainTextEditor::EditAbsoluteMatrix() {
  TFieldRectangle* rectangle = FieldRect();
  QGraphicsView* view = ViewOf(rectangle);
  if (view == nullptr)
    return {};
  // Qt applies the left factor first: item to scene, then scene to viewport.
  return rectangle->sceneTransform() * view->viewportTransform();
}

void TMainTextEditor::SetEditModified(bool value) {
  if (FEdit)
    FEdit->SetModified(value);
}

int32_t TMainTextEditor::GetEditSelStart() {
  return FEdit ? core::CrLfPosition(FEdit->Text(), FEdit->SelStart()) : 0;
}

int32_t TMainTextEditor::GetEditSelLength() {
  if (!FEdit)
    return 0;
  const QString plain = FEdit->Text();
  // Both ends are converted and then subtracted, because each line break inside the selection
  // makes it one longer outside than in the memo.
  return core::CrLfPosition(plain, FEdit->SelStart() + FEdit->SelLength()) -
         core::CrLfPosition(plain, FEdit->SelStart());
}

QString TMainTextEditor::GetEditSelText() {
  if (!FEdit)
    return {};
  return core::ToCrLf(FEdit->Text().mid(FEdit->SelStart(), FEdit->SelLength()));
}

QString TMainTextEditor::GetEditText() {
  return FEdit ? core::ToCrLf(FEdit->Text()) : QString();
}

void TMainTextEditor::SetEditSelStart(int32_t value) {
  if (FEdit)
    FEdit->SetCaretPosition(core::PlainPosition(FEdit->Text(), value));
}

void TMainTextEditor::SetEditSelLength(int32_t value) {
  if (!FEdit)
    return;
  const QString plain = FEdit->Text();
  const int32_t start = FEdit->SelStart();
  // The length is added in the outside count and the sum converted back, so a selection across
  // line breaks ends on the right character.
  const int32_t end = core::PlainPosition(plain, core::CrLfPosition(plain, start) + value);
  FEdit->SetSelection(start, end - start);
}

void TMainTextEditor::SetEditSelText(const QString& value) {
  if (!FEdit)
    return;
  QTextCursor cursor = FEdit->textCursor();
  // Replaces the selected text and counts as an ordinary change, so EditChange and the undo timer
  // follow.
  cursor.insertText(core::FromCrLf(value));
  FEdit->setTextCursor(cursor);
}

void TMainTextEditor::SetEditText(const QString& value) {
  if (FEdit)
    FEdit->SetText(core::FromCrLf(value));
}

// The key-up event is the memo's own.
core::TEditKeyEvent TMainTextEditor::GetOnEditKeyUp() {
  return FEdit ? FEdit->OnKeyUp : core::TEditKeyEvent();
}

void TMainTextEditor::SetOnEditKeyUp(core::TEditKeyEvent value) {
  if (FEdit)
    FEdit->OnKeyUp = std::move(value);
}

void TMainTextEditor::EditKeyDown(int& key, QChar& keyChar, Qt::KeyboardModifiers shift) {
  if (!FEdit)
    return;
  QKeyEvent event(QEvent::KeyPress, key, shift, keyChar.isNull() ? QString() : QString(keyChar));
  // Delivered at once through the memo's keyPressEvent, and so through LayoutKeyDown as well. The
  // caller's key and keyChar stay as they were.
  QCoreApplication::sendEvent(FEdit, &event);
}

// ---- The field ----

calc::TPelvor_ValueType TMainTextEditor::ValueKind() {
  calc::IPelvor_DataField* field = DataField();
  const IntfPtr<calc::IPelvor_Value> value = field != nullptr ? field->GetFieldValue() : nullptr;
  // Without a data field or a value the field counts as text, so the numeric and date branches are
  // not taken.
  return value ? value->ValueType() : TPelvor_ValueType::vt_Text;
}

void TMainTextEditor::SetFieldRect(TFieldRectangle* Value) {
  // In the field's scene before the base activates the overlay, whose
  // focus goes on to the memo.
  if (FProxy)
    FProxy->setParentItem(Value);
  TMainFieldEditor::SetFieldRect(Value);
  FTextShape = nullptr;
  if (Value != nullptr) {
    // The first element that offers ITextShape is used; if none does, FTextShape ends up null and
    // the caret is not drawn.
    for (const IntfPtr<IElementGraficzny>& element : Value->GraphicElements())
      if ((FTextShape = element.Query<ITextShape>()))
        break;
    if (FEdit)
      FEdit->SetText(MemoForm(UncrossedFieldText(Value->Text())));
  }
  UpdateDictionary();
}

void TMainTextEditor::UpdateMemoReadOnly() {
  if (!FEdit)
    return;
  TFieldRectangle* rectangle = FieldRect();
  // The memo can be read-only for two reasons, the editor's own flag or the field's, and either is
  // enough.
  FEdit->SetReadOnly(ReadOnly() || (rectangle != nullptr && rectangle->EditingReadOnly()));
}

// Puts all the memo's handlers in place again. Load and AktualizujTekst clear OnChange and
// OnChangeTimer while they set the text and call this afterwards; leaving it out would cut the
// memo off from the field.
void TMainTextEditor::WireMemo() {
  FEdit->OnChange = [this](QObject*) { EditChange(); };
  FEdit->OnChangeTimer = [this](QObject*) { EditChangeTimer(); };
  FEdit->OnExit = [this](QObject*) { EditExit(); };
  FEdit->OnEnter = [this](QObject*) { EditEnter(); };
  FEdit->OnEscape = [this](QObject*) {
    if (OnEscape)
      OnEscape(this);
  };
  FEdit->OnKeyDown = [this](QObject*, int& key, QChar& keyChar, Qt::KeyboardModifiers shift) {
    LayoutKeyDown(key, keyChar, shift);
  };
  FEdit->OnContextMenu = [this](QObject*) { UpdateMenu(); };
}

void TMainTextEditor::Load(bool noSetFocus) {
  TMainFieldEditor::Load(noSetFocus);
  TFieldRectangle* rectangle = FieldRect();
  if (!FEdit || rectangle == nullptr)
    return;
  // The word box stays off while the text is replaced and goes on again as the last step, so that
  // loading is not taken for typing.
  if (FDict)
    FDict->SetEnable(false);
  // The memo takes its text without telling the editor.
  FEdit->OnChange = nullptr;
  FEdit->OnChangeTimer = nullptr;
  QString T = MemoForm(UncrossedFieldText(rectangle->Text()));
  if (FTextShape) {
    FEdit->SetNoEnterBreak(!FTextShape->Multiline());
    // In a single-line field each break becomes one space, so the length and the positions stay
    // the same.
    if (!FTextShape->Multiline())
      T.replace(u'\n', u' ').replace(u'\r', u' ');
  }
  // Comes before the new text, or undo could step back into what was loaded earlier.
  FEdit->ClearUndo();
  FEdit->SetText(T);
  // Kept as the field gives it, not in the memo's form, since Modified compares it with the
  // field's text directly.
  FOrgText = rectangle->Text();
  FEdit->SetCaretPosition(static_cast<int>(T.size()));
  // Must come before SetFocus, whose focus event has to find OnEnter in place.
  WireMemo();
  UpdateMemoReadOnly();
  if (!noSetFocus)
    SetFocus(true);
  // A negative start means that no mouse selection is in progress.
  FMouseSelStart = -1;
  StartCaretTimer();
  UpdateMenu();
  if (FDict)
    FDict->SetEnable(true);
}

bool TMainTextEditor::Modified() {
  // A key typed within the last millisecond is still in the memo alone and would be missed by the
  // comparison.
  FlushTyping();
  return FieldRect() != nullptr && FOrgText != FieldRect()->Text();
}

void TMainTextEditor::Save(bool AllSave, bool ACalculate) {
  if (HideMode())
    return;
  FlushTyping();
  // Read before the base saves, because FeedDictionary needs the input text from before the commit
  // as well as the one after it.
  const QString before = DataField() != nullptr ? DataField()->GetInputText() : QString();
  TMainFieldEditor::Save(AllSave, ACalculate);
  // The saved text is the new starting point, so Modified is false until the field changes again.
  if (FieldRect() != nullptr)
    FOrgText = FieldRect()->Text();
  FeedDictionary(before);
}

// ---- Word suggestions ----

QString TMainTextEditor::DictionaryKey() {
  TFieldRectangle* rectangle = FieldRect();
  TFMRysownik* page = Rysownik();
  TGorv5DefinicjaPolaDanych* definition =
      rectangle != nullptr ? rectangle->GetDefinicjaPolaDanych() : nullptr;
  if (page == nullptr || definition == nullptr || page->Dokument() == nullptr ||
      page->Dokument()->DefFormularza() == nullptr)
    return {};
  // The symbol meant for the user wins over the internal one when there is one. Form "F1" with
  // field "P10" gives the key "F1#P10"; an empty result means that the field has no dictionary of
  // its own.
  const QString symbol = definition->GetSymbolForUser().isEmpty() ? definition->GetSymbol()
                                                                  : definition->GetSymbolForUser();
  return page->Dokument()->DefFormularza()->GetSymbol() + u'#' + symbol;
}

QString TMainTextEditor::DictionaryKeyInUse() {
  const QString key = DictionaryKey();
  TFMRysownik* page = Rysownik();
  if (key.isEmpty() || page == nullptr)
    return key;
  bool separate = false;
  bool exists = false;
  page->GetDictionaryStrings(key, separate, exists);
  // Falls back to the linked dictionary when the page has none under the field's own key. A
  // non-empty key already proves that the field and its definition exist.
  return exists ? key : FieldRect()->GetDefinicjaPolaDanych()->GetDataLinkSymbols();
}

// Fills the word box from the dictionary under the key, reusing a box that is already there.
// Returns whether that dictionary exists, which UpdateDictionary uses to choose its next step. The
// page must not be null.
bool TMainTextEditor::SetUpDictionary(const QString& key) {
  TFMRysownik* page = Rysownik();
  if (!FDict) {
    FDict = new core::TKemoLibDictionaryBox(this);
    FDict->OnDelete = [this](core::TKemoLibDictionaryBox*, const QString& word) {
      DeleteDictionaryWord(word);
    };
  }
  FDict->SetEditControl(this);
  if (FDict->ListBox() != nullptr && FTextShape) {
    QFont font = FDict->ListBox()->Font();
    // A page font size of 12 gives 0.9 * 12 * 0.75 = 8.1 points.
    font.setPointSizeF(kWordListFontScale * PageFontSize(FTextShape->GetFont()) * kPointsPerPixel);
    FDict->ListBox()->SetFont(font);
  }
  bool separate = false;
  bool exists = false;
  QStringList words = SplitMemoLines(page->GetDictionaryStrings(key, separate, exists));
  // Blank lines in the stored list would otherwise show up as empty suggestions.
  words.removeAll(QString());
  FDict->SetStrings(&words);
  FDict->SetWordsSeparate(separate);
  return exists;
}

void TMainTextEditor::FreeDictionary() {
  delete FDict.data();
}

// Tries the field's own dictionary first, then, for text fields only, the one named by the data
// link symbols, and removes the box when neither applies.
void TMainTextEditor::UpdateDictionary() {
  FedWords().TakeBackUnkept();
  TFieldRectangle* rectangle = FieldRect();
  if (!AutoHintEnabled || rectangle == nullptr)
    return;
  TFMRysownik* page = Rysownik();
  const QString key = DictionaryKey();
  if (!key.isEmpty() && page != nullptr) {
    if (SetUpDictionary(key))
      return;
    // The box was filled for a dictionary that does not exist, so it goes before the linked one is
    // tried.
    FreeDictionary();
  }
  TGorv5DefinicjaPolaDanych* definition = rectangle->GetDefinicjaPolaDanych();
  if (ValueKind() == TPelvor_ValueType::vt_Text && definition != nullptr &&
      !definition->GetDataLinkSymbols().isEmpty() && page != nullptr) {
    // The result is not looked at: the box stays even when the linked dictionary does not exist
    // yet.
    SetUpDictionary(definition->GetDataLinkSymbols());
    return;
  }
  FreeDictionary();
}

void TMainTextEditor::DeleteDictionaryWord(const QString& word) {
  TFMRysownik* page = Rysownik();
  // Deletes from the dictionary the words are taken from, which may be the linked one rather than
  // the field's own.
  if (page != nullptr && !DictionaryKey().isEmpty())
    page->DeleteDictionaryStrings(DictionaryKeyInUse(), word);
}

// A value the engine accepted, long enough to be worth suggesting again; the
// words of commits undone or refused meanwhile go first.
void TMainTextEditor::FeedDictionary(const QString& before) {
  FedWords().TakeBackUnkept();
  TFieldRectangle* rectangle = FieldRect();
  calc::IPelvor_DataField* field = DataField();
  TFMRysownik* page = Rysownik();
  // Nothing is fed when the engine rates the value worse than er_info, when the field has no key,
  // or when its uncrossed text is too short.
  if (rectangle == nullptr || field == nullptr || page == nullptr ||
      field->ErrorRange() > calc::TPelvor_ErrorRange::er_info || DictionaryKey().isEmpty() ||
      UncrossedFieldText(rectangle->Text()).size() < kShortestDictionaryText)
    return;
  const QString key = DictionaryKeyInUse();
  FedWords().Fed(*page, field->Symbol(), key, rectangle->Text(), before, field->GetInputText());
  page->SaveDictionaryStrings(key, rectangle->Text());
}

void TMainTextEditor::Undo() {
  TMainFieldEditor::Undo();
  if (FEdit)
    FEdit->DoUndo();
}

void TMainTextEditor::Redo() {
  TMainFieldEditor::Redo();
  if (FEdit)
    FEdit->DoRedo();
}

// ---- Typing ----

void TMainTextEditor::EditChange() {
  if (FieldRect() != nullptr) {
    // The hint goes or comes at once, while the field's text follows with the timer; the listeners
    // below therefore run before the field has the new text.
    UpdatePlaceholder(FEdit->Text().isEmpty());
    StartAktualizujTekst();
  }
  if (FOnEditChange)
    FOnEditChange(FEdit);
  if (FOnEditChangeTracking)
    FOnEditChangeTracking(FEdit);
}

void TMainTextEditor::EditChangeTimer() {
  if (OnMenuUpdate)
    OnMenuUpdate(this);
}

// Brings the field up to date with the memo at once. Without a running timer there is nothing to
// move, so it can be called before any read of the field.
void TMainTextEditor::FlushTyping() {
  if (FTimerAktualizujTekst && FTimerAktualizujTekst->isActive())
    AktualizujTekst();
}

bool TMainTextEditor::TypingPending() const {
  return (FTimerAktualizujTekst && FTimerAktualizujTekst->isActive()) ||
         FTimerUpdateCaret.isActive();
}

void TMainTextEditor::StartAktualizujTekst() {
  if (!FTimerAktualizujTekst) {
    FTimerAktualizujTekst = std::make_unique<QTimer>();
    FTimerAktualizujTekst->setSingleShot(true);
    FTimerAktualizujTekst->setInterval(1);
    core::GuardedConnect(FTimerAktualizujTekst.get(), &QTimer::timeout, this,
                         [this] { AktualizujTekst(); });
  }
  // Changes that come close together restart the timer and reach the field in one step.
  FTimerAktualizujTekst->start();
}

// The caret as line and column. A line is a text block of the memo, so wrapping does not count.
TCaretPosition TMainTextEditor::MemoCaret() const {
  const QTextCursor cursor = FEdit->textCursor();
  return {cursor.blockNumber(), cursor.positionInBlock()};
}

void TMainTextEditor::AktualizujTekst() {
  if (Destroying() || !FEdit)
    return;
  // FlushTyping calls this while the timer still runs; stopping it avoids a second pass over the
  // same text.
  FTimerAktualizujTekst->stop();
  TFieldRectangle* rectangle = FieldRect();
  if (rectangle == nullptr)
    return;
  const QString M = FEdit->Text();
  const QString R = MemoForm(rectangle->Text());
  // Starts as the memo's text; fitting may change it, and the difference is written back to the
  // memo below.
  QString kept = M;
  switch (ClassifyTextChange(M, R)) {
    case TTextChange::Shortened:
      rectangle->SetEditText(M, false);
      kept = M;
      break;
    case TTextChange::Typed:
      rectangle->SetEditTextAt(kept, true, false, MemoCaret());
      break;
    case TTextChange::Pasted:
      // No-break spaces stand in for the spaces to keep while the text is fitted; they are turned
      // back into plain ones before the text is stored.
      kept = ProtectKeptSpaces(M, R);
      rectangle->SetEditTextAt(kept, true, true, {0, 0});
      kept.replace(kNoBreakSpace, u' ');
      rectangle->SetStoredText(kept);
      break;
  }
  kept = MemoForm(kept);
  // When "aa bb" comes back as "aa\nbb" the length is the same, so caret position 4 is still
  // between the two b's.
  if (kept != M) {
    // Fitting turns spaces into line breaks, so positions keep their meaning.
    const int caret = FEdit->SelStart();
    // With the handlers in place, this write would start the timer again and lead back here.
    FEdit->OnChange = nullptr;
    FEdit->OnChangeTimer = nullptr;
    FEdit->setPlainText(kept);
    FEdit->SetCaretPosition(caret);
    WireMemo();
  }
  UpdateCaret();
}

// ---- The caret and the selection on the field's text ----

int32_t TMainTextEditor::ShapePosition(int32_t memoPosition) const {
  return core::CrLfPosition(FEdit->Text(), memoPosition);
}

int32_t TMainTextEditor::MemoPosition(int32_t shapePosition) const {
  return core::PlainPosition(FEdit->Text(), shapePosition);
}

void TMainTextEditor::StartCaretTimer() {
  // Waits a moment so that a key still being handled has moved the memo's caret before it is read.
  FTimerUpdateCaret.start();
}

void TMainTextEditor::CaretTimerFired() {
  if (Destroying())
    return;
  FTimerUpdateCaret.stop();
  UpdateCaret();
}

void TMainTextEditor::UpdateCaret() {
  if (FProxy)
    FProxy->setVisible(!HideMode());
  TMainLayout* layout = Layout();
  if (layout == nullptr)
    return;
  if (FCaret == nullptr) {
    // A child of the overlay, so its rectangle is in overlay coordinates and it disappears when
    // the overlay is hidden.
    FCaret = new QGraphicsRectItem(layout);
    FCaret->setPen(Qt::NoPen);
    FCaret->setVisible(false);
  }
  TFMRysownik* page = Rysownik();
  // A memo that is shown draws its own caret, so the one on the field is used only while the memo
  // is 0 wide.
  if (FEdit && !FEdit->IsShown() && FTextShape && page != nullptr) {
    const TCaretPosition caret = MemoCaret();
    const QRectF charRect =
        layout->mapFromItem(page, FTextShape->GetCharRect(caret.Line, caret.Pos)).boundingRect();
    // After the first column the caret stands at the right edge of the character before it, at a
    // line's start at the left edge. The limit of 0 keeps it from leaving the overlay on the left.
    const qreal x = std::max<qreal>(0, caret.Pos > 0 ? charRect.right() : charRect.left());
    const int32_t selStart = ShapePosition(FEdit->SelStart());
    const int32_t selLength = ShapePosition(FEdit->SelStart() + FEdit->SelLength()) - selStart;
    if (selLength > 0)
      FTextShape->Select(selStart + 1, selLength);
    else
      FTextShape->Select(selStart, 0);
    // The selection above is set with or without the focus; the caret needs the focus.
    if (IsEditorFocused()) {
      const TAlphaColor colour =
          selLength > 0 ? kCaretInSelectionColor : FTextShape->GetFill().Color();
      FCaret->setRect(x, charRect.top(), kCaretWidth, charRect.height());
      FCaret->setBrush(ToQColor(colour));
      FCaret->setVisible(true);
      // Starting the blink afresh keeps the caret visible for a full 500 ms after each move, so it
      // does not vanish while one types.
      FCaretBlink.start();
      return;
    }
  }
  // Reached without the focus, without a text shape or page, and while the memo itself is shown.
  FCaretBlink.stop();
  FCaret->setVisible(false);
}

QRectF TMainTextEditor::CaretRect() const {
  // Goes by the running blink, not by visibility, so the rectangle is also given in the dark half
  // of a blink.
  return FCaret != nullptr && FCaretBlink.isActive() ? FCaret->rect() : QRectF();
}

QColor TMainTextEditor::CaretColor() const {
  return FCaret != nullptr ? FCaret->brush().color() : QColor();
}

// ---- The mouse on the overlay ----

int32_t TMainTextEditor::CharUnder(QPointF layoutPoint) {
  TFMRysownik* page = Rysownik();
  auto* shape = dynamic_cast<TMainShape*>(FTextShape.get());
  if (page == nullptr || shape == nullptr || Layout() == nullptr)
    return static_cast<int32_t>(FEdit->Text().size());
  const QPointF onPage = Layout()->mapToItem(page, layoutPoint);
  const QPointF local = shape->AbsoluteMatrix().inverted().map(onPage);
  return MemoPosition(FTextShape->GetCharByPoint(local));
}

// Widens from the position in both directions over letters and digits. In "ab cd12" position 4
// gives start 3 and end 7, which selects "cd12"; between two other characters nothing is selected.
void TMainTextEditor::SelectWordAt(int32_t position) {
  const QString text = FEdit->Text();
  const auto isWordChar = [&text](qsizetype i) {
    return i >= 0 && i < text.size() && text[i].isLetterOrNumber();
  };
  qsizetype start = position;
  while (isWordChar(start - 1))
    --start;
  qsizetype end = position;
  while (isWordChar(end))
    ++end;
  FEdit->SetSelection(static_cast<int>(start), static_cast<int>(end - start));
}

void TMainTextEditor::LayoutMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                                      QPointF point) {
  if (!FEdit)
    return;
  if (Button != Qt::LeftButton) {
    // Another button ends a mouse selection but leaves the selected text alone, so the context
    // menu can still cut or copy it.
    FMouseSelStart = -1;
  } else {
    // The double-click callback brings no point, so the last press is kept for it.
    FLastMouseDown = point;
    const int32_t at = CharUnder(point);
    FEdit->SetCaretPosition(at);
    // The press sets the fixed end of the selection; moves shift the other end.
    FMouseSelStart = at;
  }
  UpdateCaret();
  if (FOnEditMouseDown)
    FOnEditMouseDown(FEdit, Button, Shift, static_cast<float>(point.x()),
                     static_cast<float>(point.y()));
}

void TMainTextEditor::LayoutDblClick() {
  if (!FEdit)
    return;
  SelectWordAt(CharUnder(FLastMouseDown));
  // Without this, a small move after the double click would replace the selected word.
  FMouseSelStart = -1;
  UpdateCaret();
}

void TMainTextEditor::LayoutMouseMove(Qt::KeyboardModifiers Shift, QPointF point) {
  if (!FEdit)
    return;
  if (FMouseSelStart >= 0) {
    const int32_t at = CharUnder(point);
    if (at == FMouseSelStart)
      return;
    // The selection is stored from its lower end: pressed at 7 and dragged back to 3, it starts at
    // 3 with length 4.
    const int32_t start = std::min(at, FMouseSelStart);
    const int32_t length = std::abs(at - FMouseSelStart);
    // Many moves stay on the same character, and those need no new selection or caret update.
    if (start != FEdit->SelStart() || length != FEdit->SelLength()) {
      FEdit->SetSelection(start, length);
      UpdateCaret();
    }
  }
  if (FOnEditMouseMove)
    FOnEditMouseMove(FEdit, Shift, static_cast<float>(point.x()), static_cast<float>(point.y()));
}

void TMainTextEditor::LayoutMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                                    QPointF point) {
  FMouseSelStart = -1;
  if (FOnEditMouseUp)
    FOnEditMouseUp(FEdit, Button, Shift, static_cast<float>(point.x()),
                   static_cast<float>(point.y()));
}

// ---- Focus and keys ----

bool TMainTextEditor::IsEditorFocused() {
  return FEdit && FEdit->hasFocus();
}

void TMainTextEditor::Click() {
  TFieldRectangle* rectangle = FieldRect();
  if (rectangle == nullptr || rectangle->EditingReadOnly() || !FEdit)
    return;
  // In hide mode the click goes to the page, which starts the editor, instead of giving the focus
  // to a memo that is not visible.
  if (HideMode() && !IsEditorFocused()) {
    if (TFMRysownik* page = Rysownik())
      page->StartEditor(rectangle, true, false);
    return;
  }
  if (!IsEditorFocused())
    SetFocus(true);
}

void TMainTextEditor::SetFocus(bool noSelect) {
  // An invisible item cannot take the focus. The proxy needs it within the scene and the memo
  // within the proxy, so both are set.
  if (FEdit && FProxy && FProxy->isVisible()) {
    FProxy->setFocus(Qt::OtherFocusReason);
    FEdit->setFocus(Qt::OtherFocusReason);
  }
  // Puts the caret at the end and so drops any selection; with false, the memo's selection stays.
  if (noSelect && FEdit)
    FEdit->SetCaretPosition(static_cast<int>(FEdit->Text().size()));
  StartCaretTimer();
  if (TFieldRectangle* rectangle = FieldRect()) {
    UpdateFillRect();
    rectangle->UpdateFieldPanels(false);
  }
}

void TMainTextEditor::UpdateActivation() {
  TMainFieldEditor::UpdateActivation();
  if (TMainLayout* layout = Layout()) {
    // The overlay hands the focus on to the memo.
    layout->setFocusProxy(FProxy);
    layout->setCursor(Qt::IBeamCursor);
  }
  if (IsEditorFocused() && FProxy)
    FProxy->setFocus(Qt::OtherFocusReason);
}

// Runs inside the memo's keyPressEvent, before the memo acts on the key. The outside listener
// comes first and can change or clear the key that the tests below see.
void TMainTextEditor::LayoutKeyDown(int& Key, QChar& KeyChar, Qt::KeyboardModifiers Shift) {
  if (FOnEditKeyDown)
    FOnEditKeyDown(FEdit, Key, KeyChar, Shift);
  const bool enter = Key == Qt::Key_Return || Key == Qt::Key_Enter;
  if (enter && FEdit && FEdit->NoEnterBreak()) {
    const bool ctrl = Shift & Qt::ControlModifier;
    // In a single-line field Enter accepts the value. Ctrl+Enter does so too for numbers and
    // dates, while for text it goes on to the base class.
    if (!ctrl || ValueKind() != TPelvor_ValueType::vt_Text) {
      AcceptValue(false);
      // Clearing both tells the memo that the key is used up; otherwise it would still handle the
      // Enter.
      Key = 0;
      KeyChar = QChar();
      return;
    }
  }
  TMainFieldEditor::LayoutKeyDown(Key, KeyChar, Shift);
  if (FEdit && !FEdit->IsShown())
    FEdit->HideCaret();
  // The memo moves its caret only after this returns, so the drawn caret is updated by timer and
  // not here.
  StartCaretTimer();
}

void TMainTextEditor::EditEnter() {
  UpdatePlaceholder(FEdit && FEdit->Text().isEmpty());
  if (FieldRect() != nullptr)
    FieldRect()->update();
  StartCaretTimer();
  if (FOnEditEnter)
    FOnEditEnter(FEdit);
}

void TMainTextEditor::EditExit() {
  // The memo has lost the focus, so this hides the caret and stops its blinking.
  UpdateCaret();
  // The hint belongs to an editor with the focus and goes even when the field is empty.
  UpdatePlaceholder(false);
  if (FieldRect() != nullptr)
    FieldRect()->update();
  if (FOnEditExit)
    FOnEditExit(FEdit);
}

// ---- Hint, hide mode, read-only, formats ----

void TMainTextEditor::UpdatePlaceholder(bool textIsEmpty) {
  TMainLayout* layout = Layout();
  if (layout == nullptr)
    return;
  calc::IPelvor_DataField* field = DataField();
  if (!textIsEmpty || MainDateSeparator().isNull() || field == nullptr) {
    layout->SetText(QString());
    return;
  }
  const float fontSize = FTextShape ? static_cast<float>(PageFontSize(FTextShape->GetFont())) : 0;
  if (ValueKind() == TPelvor_ValueType::vt_Date) {
    if (!FTextShape)
      return;
    // The size goes first because setting the text measures it to decide whether it scrolls.
    layout->SetFontSize(fontSize);
    layout->SetText(DateHintText(MainDateformat(), MainDateSeparator(), field->UserSymbol()));
    return;
  }
  if (field->Caption().isEmpty() && field->UserSymbol().isEmpty())
    return;
  layout->SetFontSize(fontSize);
  layout->SetText(CaptionHintText(field->Caption(), field->UserSymbol()));
}

void TMainTextEditor::SetHideMode(bool Value) {
  if (Value == HideMode()) {
    TMainFieldEditor::SetHideMode(Value);
    return;
  }
  // The last typing must reach the field before the memo is hidden and the field's text is
  // redrawn.
  FlushTyping();
  TMainFieldEditor::SetHideMode(Value);
  if (Layout() != nullptr)
    Layout()->setVisible(!Value);
  if (FProxy)
    FProxy->setVisible(!Value);
  TFieldRectangle* rectangle = FieldRect();
  if (rectangle == nullptr)
    return;
  if (Value)
    rectangle->UpdateText(false, false);
  else
    Load(false);
}

void TMainTextEditor::SetReadOnly(bool Value) {
  TMainFieldEditor::SetReadOnly(Value);
  UpdateMemoReadOnly();
  UpdateMenu();
}

// Turns the text from the editor's separators and date format into the engine's, for numbers and
// dates only; other text passes unchanged. FromEngineForm is the way back.
QString TMainTextEditor::ToEngineForm(const QString& text) {
  const TPelvor_ValueType kind = ValueKind();
  if (calc::IsNumericValueType(kind))
    return NumberTextForEngine(text, Formats());
  if (kind == TPelvor_ValueType::vt_Date)
    return DateTextForEngine(text, Formats(), DateParts(),
                             platform::FormatSettings().TwoDigitYearCenturyWindow);
  return text;
}

QString TMainTextEditor::FromEngineForm(const QString& text) {
  const TPelvor_ValueType kind = ValueKind();
  if (calc::IsNumericValueType(kind))
    return NumberTextForEditor(text, calc::EngineDecimalSeparator, calc::EngineThousandSeparator,
                               Formats());
  if (kind == TPelvor_ValueType::vt_Date)
    return DateTextForEditor(text, calc::EngineDateSeparator, calc::EngineDateFormat, Formats(),
                             DateParts());
  return text;
}

void TMainTextEditor::UpdateFormats(QChar ADecimalSeparator, QChar AThousandSeparator,
                                    const QString& ADateFormat, QChar ADateSeparator) {
  FlushTyping();
  TFieldRectangle* rectangle = FieldRect();
  const bool convert = rectangle != nullptr && DataField() != nullptr;
  // Must be taken while the old formats still apply. When the decimal sign changes from comma to
  // point, "12,5" goes into engine form here and comes back as "12.5" after the base class has
  // switched.
  const QString engineText = convert ? ToEngineForm(rectangle->Text()) : QString();
  TMainFieldEditor::UpdateFormats(ADecimalSeparator, AThousandSeparator, ADateFormat,
                                  ADateSeparator);
  if (convert) {
    const QString shown = FromEngineForm(engineText);
    if (FEdit)
      FEdit->SetText(MemoForm(shown));
    // The memo and the field are both given the converted text, so they agree without waiting for
    // the timer.
    rectangle->SetEditText(shown, true);
    rectangle->update();
  }
  UpdatePlaceholder(!FEdit || FEdit->Text().isEmpty());
}

void TMainTextEditor::UpdateControlsPosition() {
  TMainFieldEditor::UpdateControlsPosition();
  if (FDict)
    FDict->UpdatePosition();
}

void TMainTextEditor::UpdatePanels() {
  TMainFieldEditor::UpdatePanels();
  if (FDict && FDict->Visible())
    FDict->UpdatePosition();
}

// ---- The shown memo of the number editors ----

void TMainTextEditor::ShowMemoOverField(bool shown) {
  TFieldRectangle* rectangle = FieldRect();
  if (!FEdit || !FProxy)
    return;
  if (!shown || rectangle == nullptr) {
    FProxy->setGeometry(QRectF(0, 0, 0, 1));
    FEdit->resize(0, 1);
    return;
  }
  // Two units are left free on each side, so a 120 by 24 field gives a memo of 116 by 20.
  const QRectF bounds = rectangle->boundingRect().adjusted(2, 2, -2, -2);
  FProxy->setGeometry(bounds);
  FEdit->resize(bounds.size().toSize());
}

// ---- The menu ----

void TMainTextEditor::CreateMenu() {
  auto* menu = new QMenu();
  // The menu has no parent widget, so its life is tied to the editor's here.
  core::GuardedConnect(this, &QObject::destroyed, menu, &QObject::deleteLater);
  for (const TMenuEntry& entry : kMenuEntries) {
    if (entry.styleName == nullptr) {
      menu->addSeparator();
      continue;
    }
    QAction* item = menu->addAction(QString::fromUtf8(entry.caption));
    item->setObjectName(QString::fromUtf8(entry.styleName));
  }
  // Finds an action by the name from the table, so each name bound below must be in it. Entries
  // such as EditNote and Calendar get no action here.
  const auto bind = [this, menu](const char* name, std::function<void()> action) {
    QAction* item = menu->findChild<QAction*>(QLatin1StringView(name));
    core::GuardedConnect(item, &QAction::triggered, this, std::move(action));
  };
  // Goes through the editor so that the base class's Undo runs too; the clipboard items act on the
  // memo directly.
  bind("undo", [this] { Undo(); });
  bind("redo", [this] { Redo(); });
  bind("cut", [this] { FEdit->cut(); });
  bind("copy", [this] { FEdit->copy(); });
  bind("paste", [this] { FEdit->paste(); });
  bind("delete", [this] { FEdit->textCursor().removeSelectedText(); });
  bind("selectall", [this] {
    FEdit->selectAll();
    // Selecting changes no text, so EditChange does not run and the field's selection has to be
    // redrawn by hand.
    UpdateCaret();
  });
  bind("UseAutohint", [this] {
    DropContextMenu();
    AutoHintEnabled = !AutoHintEnabled;
    // The switch counts for all text editors, but only this one's box is removed at once.
    // Switching it on again brings a box with the next UpdateDictionary.
    if (!AutoHintEnabled && FDict)
      delete FDict.data();
    UpdateMenu();
  });
  bind("SelectText", [this] {
    DropContextMenu();
    PostEditorAction(nullptr, [this](QObject*) {
      // The choice accepts its value through this editor.
      if (TFieldRectangle* rectangle = FieldRect(); rectangle != nullptr && FieldWindows().List)
        FieldWindows().List(*rectangle);
    });
  });
  bind("LoadDaneStale", [this] {
    DropContextMenu();
    PostEditorAction(nullptr, [this](QObject*) {
      TFMRysownik* page = Rysownik();
      TFMDokument* document = page != nullptr ? page->Dokument() : nullptr;
      if (document != nullptr && document->OnLoadDaneStale)
        document->OnLoadDaneStale(document);
    });
  });
  bind("EditAdder", [this] {
    DropContextMenu();
    PostEditorAction(nullptr, [this](QObject*) {
      TFieldRectangle* rectangle = FieldRect();
      if (rectangle != nullptr &&
          ShowAdderForField(DataField()->Caption(), rectangle, DataField(), MainDecimalSeparator(),
                            MainThousandSeparator(), rectangle->EditingReadOnly()))
        AcceptValue(false);
    });
  });
  SetContextMenu(menu);
  // The base class and the memo share one menu, so its item states are set in a single place.
  FEdit->SetPopupMenu(menu);
}

void TMainTextEditor::UpdateMenu() {
  if (!FEdit) {
    TMainFieldEditor::UpdateMenu();
    return;
  }
  if (ContextMenuRef() == nullptr)
    CreateMenu();
  // Takes a pending snapshot so that undo is enabled right after typing. It can call back through
  // OnChangeTimer, but a nested call finds the text already recorded and adds nothing.
  FEdit->FlushUndoSnapshot();
  QMenu& menu = *ContextMenuRef();
  const auto item = [&menu](const char* name) {
    return menu.findChild<QAction*>(QLatin1StringView(name));
  };
  const bool selected = FEdit->SelLength() > 0;
  const bool writable = !FEdit->ReadOnly();
  item("undo")->setEnabled(FEdit->CanUndo());
  item("redo")->setEnabled(FEdit->CanRedo());
  item("cut")->setEnabled(selected && writable);
  item("copy")->setEnabled(selected);
  item("paste")->setEnabled(writable && !QApplication::clipboard()->text().isEmpty());
  item("delete")->setEnabled(selected && writable);
  // Offered while some of the text is still unselected; an empty text gives 0 < 0 and disables it.
  item("selectall")->setEnabled(FEdit->SelLength() < FEdit->Text().size());
  TGorv5DefinicjaPolaDanych* definition =
      FieldRect() != nullptr ? FieldRect()->GetDefinicjaPolaDanych() : nullptr;
  QAction* autoHint = item("UseAutohint");
  autoHint->setCheckable(true);
  autoHint->setChecked(AutoHintEnabled);
  autoHint->setEnabled(definition != nullptr && !definition->GetDataLinkSymbols().isEmpty());
  calc::IPelvor_DataField* field = DataField();
  // Needs both an installed list window and a field that has texts to choose from.
  item("SelectText")
      ->setEnabled(FieldWindows().List && field != nullptr && field->ListOfTextsToChooseExists({}));
  item("LoadDaneStale")->setVisible(true);
  item("LoadDaneStale")->setEnabled(true);
  const bool numeric = calc::IsNumericValueType(ValueKind());
  // A read-only number can still open the adder when it has notes to show. A numeric kind also
  // implies a data field, since ValueKind gives text without one; the adder's action relies on
  // that.
  item("EditAdder")
      ->setEnabled(numeric && (FieldRect() == nullptr || !FieldRect()->EditingReadOnly() ||
                               (field != nullptr && !FieldNotes(field).isEmpty())));
  // Called last, when the menu exists and this class's own items have their states.
  TMainFieldEditor::UpdateMenu();
}

}  // namespace blankor::docview
