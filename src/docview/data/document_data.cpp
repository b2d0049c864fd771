/*
 * Wraps one field set (IPelvor_Doc) as the data of a document: field, format and error calls pass
 * straight through, while dates, extra values, hidden errors, captions and stored relation IDs are
 * kept here. A change can be noted in the field set's own flag or in FIsModified, and
 * GetIsModified joins the two. Text read through GetAsString is remembered, so that setting the
 * same text again costs nothing. While the object lives, the field set reaches the store's data
 * streams through a callback object that points back here; SaveDataStreams writes them to the
 * store.
 */
#include "docview/data/document_data.h"

#include "core/text/text_utils.h"
#include "docview/model/definition_registry.h"
#include "docview/model/form_definition.h"
#include "docview/services/shell_services.h"
#include "docview/services/store_services.h"
#include "platform/exceptions.h"
#include "platform/text_encoding.h"

namespace blankor::docview {

using calc::IPelvor_DataField;
using calc::IPelvor_Doc;
using namespace Qt::StringLiterals;

namespace {

constexpr char16_t ErrGlobal[] = u"errGlobal!";

// The text as lines, each ending in CR LF.
QString AsLines(const QString& text) {
  // For example, "a\nb" becomes "a\r\nb\r\n". The two spare characters make room for the ending
  // added to a last line that had none.
  QString lines;
  lines.reserve(text.size() + 2);
  platform::ForEachLine(QStringView(text), [&lines](QStringView line, bool) {
    lines += line;
    lines += u"\r\n";
  });
  return lines;
}

// An empty value clears a stored stream and leaves an absent one absent.
void SaveStream(IPelvor_DataStreamFile& file, const QString& name, const QString& value) {
  if (name.isEmpty())
    return;
  if (value.isEmpty() && file.GetAsString(name).isEmpty())
    return;
  file.SetAsString(name, value);
}

}  // namespace

// The field set's way to the document's streams in the store; the field set
// holds the only counted reference, the document data a plain one back.
class TGorv5DaneDokumentu::TOnGetDataStreamObj
    : public core::Implements<core::TKemoLibInterfacedObject, calc::IOnGetDataStream> {
 public:
  explicit TOnGetDataStreamObj(TGorv5DaneDokumentu* data) : FDaneDokumentu(data) {}

  QString GetDataStream(const QString& ASymbol) override {
    return FDaneDokumentu->StoredDataStream(ASymbol, false);
  }
  QString GetDataStreamDefault(const QString& ASymbol) override {
    return FDaneDokumentu->StoredDataStream(ASymbol, true);
  }

 private:
  TGorv5DaneDokumentu* FDaneDokumentu;
};

TGorv5DaneDokumentu::TGorv5DaneDokumentu(IPelvor_Doc* ADataFields, const QString& ADataArea,
                                         IGorv5DefinicjaFormularza* ADefFormul) {
  // Thrown before the registration below: a constructor that throws runs no destructor, so nothing
  // would unregister the object.
  if (ADataFields == nullptr)
    throw platform::Exception(u"Brak IPelvor_Doc"_s);
  // The list is kept sorted because RemoveHideError and IsHideError look IDs up with Find, which
  // relies on the order. A repeated ID is ignored, and IDs that differ in case count as different.
  FHideErrorList.SetCaseSensitive(true);
  FHideErrorList.SetSorted(true);
  FHideErrorList.SetDuplicates(platform::TDuplicates::dupIgnore);
  RegisterDaneDokumentu(this);
  FPelvor_Doc = ADataFields;
  FPelvor_Doc->SetDataArea(ADataArea);
  // Read back from the field set rather than copied from the argument, so this holds the area as
  // the field set reports it.
  FOrgDataArea = FPelvor_Doc->GetDataArea();
  const IntfPtr<calc::IOnGetDataStream> onGetDataStream(core::New<TOnGetDataStreamObj>(this));
  if (ADefFormul != nullptr) {
    // The definition fills in just what the document has not set; a null QChar stands for "not
    // set". The flag for using the thousands separator goes with the character: a document that
    // brings its own separator keeps its own flag too.
    if (FPelvor_Doc->GetThousandSeparator().isNull()) {
      FPelvor_Doc->SetThousandSeparator(ADefFormul->GetDefaultThousadChar());
      FPelvor_Doc->SetUseThousandsSeparator(ADefFormul->GetDefaultUseThousandChar());
    }
    if (FPelvor_Doc->GetDateSeparator().isNull())
      FPelvor_Doc->SetDateSeparator(ADefFormul->GetDefaultDateChar());
    if (FPelvor_Doc->GetDateFormat().isEmpty())
      FPelvor_Doc->SetDateFormat(ADefFormul->GetDefaultDateFormat());
  }
  // Attached last, because the callback ends in StoredDataStream, which needs the field set and
  // its data area to be in place.
  FPelvor_Doc->SetOnGetDataStream(onGetDataStream.get());
}

TGorv5DaneDokumentu::~TGorv5DaneDokumentu() {
  UnregisterDaneDokumentu(this);
  // The callback holds a plain pointer to this object, so it has to be detached here in case the
  // field set lives on.
  FPelvor_Doc->SetOnGetDataStream(nullptr);
}

std::unique_ptr<platform::TStringList> TGorv5DaneDokumentu::NewIDList() {
  auto list = std::make_unique<platform::TStringList>();
  // With the strict delimiter only ';' splits: "A 1;B" gives "A 1" and "B", not three entries.
  list->SetDelimiter(u';');
  list->SetStrictDelimiter(true);
  return list;
}

void TGorv5DaneDokumentu::Calculate(IPelvor_DataField* ASenderDataField, bool TestOnly,
                                    bool CheckingDetailed, bool FormatOnly, bool FullCalc) {
  FPelvor_Doc->Calculate(ASenderDataField, TestOnly, CheckingDetailed, FormatOnly, FullCalc);
}

void TGorv5DaneDokumentu::ClearData() {
  FPelvor_Doc->DataFieldsClear();
  // Emptying the fields counts as an edit, so both modified flags are raised.
  SetIsModified(true);
}

IntfPtr<IPelvor_DataField> TGorv5DaneDokumentu::DataFieldBySymbol(const QString& ASymbol) {
  return FPelvor_Doc->DataFieldBySymbol(ASymbol);
}

int32_t TGorv5DaneDokumentu::DataFieldCount() {
  return FPelvor_Doc->DataFieldCount();
}

IntfPtr<IPelvor_DataField> TGorv5DaneDokumentu::DataFieldNext(IPelvor_DataField* ADataField) {
  return FPelvor_Doc->DataFieldNext(ADataField);
}

int32_t TGorv5DaneDokumentu::ErrorCount() {
  return FPelvor_Doc->ErrorCount();
}

calc::TPelvor_ErrorRange TGorv5DaneDokumentu::ErrorRange() {
  return FPelvor_Doc->ErrorRange();
}

bool TGorv5DaneDokumentu::GetAlwaysNullVisibleInCurrencyResult() {
  return FPelvor_Doc->GetAlwaysNullVisibleInCurrencyResult();
}

bool TGorv5DaneDokumentu::GetAlwaysNullVisibleInNumbersResult() {
  return FPelvor_Doc->GetAlwaysNullVisibleInNumbersResult();
}

QString TGorv5DaneDokumentu::GetAsString(const QStringList& OnlyDataLinkSectionsID,
                                         const QStringList& ExcludeDataLinkSectionsID) {
  // The field set hands out the text it kept while its data is unchanged.
  const QString text = FPelvor_Doc->GetAsString(OnlyDataLinkSectionsID, ExcludeDataLinkSectionsID);
  // isSharedWith compares the buffers, not the characters, so unchanged text is recognised without
  // reading it. FLastFieldSetText holds a reference to the buffer, which keeps its address from
  // being reused by another text.
  if (!text.isSharedWith(FLastFieldSetText)) {
    FLastFieldSetLines = AsLines(text);
    FLastFieldSetText = text;
  }
  // Remembered so that SetAsString can tell when it is handed back the very text that was given
  // out.
  FLastAsString = FLastFieldSetLines;
  return FLastAsString;
}

void TGorv5DaneDokumentu::SetAsString(const QStringList& OnlyDataLinkSectionsID,
                                      const QStringList& ExcludeDataLinkSectionsID,
                                      const QString& Value) {
  if (Value == FLastAsString)
    return;
  // The field set gets the text with CR LF endings, while the text remembered for the next
  // comparison is the one the caller passed.
  FPelvor_Doc->SetAsString(OnlyDataLinkSectionsID, ExcludeDataLinkSectionsID, AsLines(Value));
  FLastAsString = Value;
}

bool TGorv5DaneDokumentu::GetCrossedFieldsBlank() {
  return FPelvor_Doc->GetCrossedFieldsBlank();
}

QString TGorv5DaneDokumentu::GetDataArea() {
  return FPelvor_Doc->GetDataArea();
}

QString TGorv5DaneDokumentu::GetOrgDataArea() {
  // An original area of "*" names no single one, so the current area answers in its place.
  return FOrgDataArea == u"*" ? GetDataArea() : FOrgDataArea;
}

IntfPtr<IPelvor_DataField> TGorv5DaneDokumentu::GetDataField(int32_t Index) {
  return FPelvor_Doc->GetDataFields(Index);
}

QString TGorv5DaneDokumentu::GetDataStreamAsString() {
  return FPelvor_Doc->GetDataStreamsAsString();
}

QChar TGorv5DaneDokumentu::GetDateChar() {
  return FPelvor_Doc->GetDateSeparator();
}

QString TGorv5DaneDokumentu::GetDateFormat() {
  return FPelvor_Doc->GetDateFormat();
}

QChar TGorv5DaneDokumentu::GetDecimalChar() {
  return FPelvor_Doc->GetDecimalSeparator();
}

IntfPtr<calc::IPelvor_Error> TGorv5DaneDokumentu::GetErrors(int32_t Index) {
  return FPelvor_Doc->GetErrors(Index);
}

void TGorv5DaneDokumentu::AddError(const QString& ID, calc::TPelvor_ErrorRange Range,
                                   const QString& Text, const QString& ExtText,
                                   const QString& URL) {
  FPelvor_Doc->AddError(ID, Range, Text, ExtText, URL);
}

void TGorv5DaneDokumentu::DeleteError(const QString& ID) {
  FPelvor_Doc->DeleteError(ID);
}

QString TGorv5DaneDokumentu::GetID() {
  return FPelvor_Doc->GetID();
}

bool TGorv5DaneDokumentu::GetIsModified() {
  // The field set is asked only when FIsModified is still false.
  return FIsModified || GetModifiedFlag();
}

bool TGorv5DaneDokumentu::GetModifiedFlag() {
  const bool modified = FPelvor_Doc->GetModifiedFlag();
  // A raised flag is latched: once seen here, the change stays known through FIsModified even if
  // the field set's flag is lowered later. SetIsModified(false) clears both.
  if (modified)
    FIsModified = true;
  return modified;
}

QString TGorv5DaneDokumentu::GetNotes() {
  return FPelvor_Doc->GetNotes();
}

bool TGorv5DaneDokumentu::GetTerminatesAmountWithoutDecimal() {
  return FPelvor_Doc->GetTerminatesAmountWithoutDecimal();
}

QChar TGorv5DaneDokumentu::GetThousadChar() {
  return FPelvor_Doc->GetThousandSeparator();
}

QString TGorv5DaneDokumentu::GetTitle() {
  // The first non-empty default caption is kept for good, so later changes in the field set do not
  // alter the title. GetUserCaption, by contrast, asks for the default each time while no user
  // caption is set.
  if (FTitle.isEmpty())
    FTitle = FPelvor_Doc->DefaultCaption(false);
  return FTitle;
}

bool TGorv5DaneDokumentu::GetUpperCaseOutputText() {
  return FPelvor_Doc->GetUpperCaseOutputText();
}

bool TGorv5DaneDokumentu::GetUseThousandChar() {
  return FPelvor_Doc->GetUseThousandsSeparator();
}

QString TGorv5DaneDokumentu::GetUserCaption() {
  return FUserCaption.isEmpty() ? FPelvor_Doc->DefaultCaption(false) : FUserCaption;
}

void TGorv5DaneDokumentu::SetDateCreate(platform::TDateTime Value) {
  // Writing the same date again does not mark the document as modified; SetDateModify follows the
  // same rule.
  if (Value == FDateCreate)
    return;
  FDateCreate = Value;
  FIsModified = true;
}

void TGorv5DaneDokumentu::SetDateModify(platform::TDateTime Value) {
  if (Value == FDateModify)
    return;
  FDateModify = Value;
  FIsModified = true;
}

QString TGorv5DaneDokumentu::GetDataEx(const QString& name) {
  return FDataEx.Values(name);
}

void TGorv5DaneDokumentu::SetDataEx(const QString& name, const QString& Value) {
  // A missing name reads as empty, so storing an empty value under it changes nothing and leaves
  // the document unmodified.
  if (FDataEx.Values(name) == Value)
    return;
  FDataEx.SetValues(name, Value);
  FIsModified = true;
}

QString TGorv5DaneDokumentu::GetDataExName(int32_t index) {
  return FDataEx.Names(index);
}

void TGorv5DaneDokumentu::DataExClear() {
  // Runs from the end because writing an empty value can remove the entry, which would shift the
  // ones after it. Going through SetDataEx also marks the document as modified when a value was
  // there.
  for (qsizetype i = FDataEx.Count() - 1; i >= 0; --i)
    SetDataEx(FDataEx.Names(i), QString());
}

void TGorv5DaneDokumentu::AddHideError(const QString& ErrorID) {
  // An ID containing the marker belongs to the program-wide list. It goes there without marking
  // this document as modified, and is dropped when no such list exists.
  if (ErrorID.contains(QStringView(ErrGlobal))) {
    if (IGlobalnaListaUkrytychBledow* global = GetGlobalnaListaUkrytychBledow())
      global->Add(ErrorID);
    return;
  }
  // The document accepts only its own errors: with the ID "D1", "D1#7" is taken and "D2#7" is
  // ignored. An ID already hidden, here or program-wide, is not added again.
  const QString prefix = GetID() + u'#';
  if (!ErrorID.startsWith(prefix) || IsHideError(ErrorID))
    return;
  SetModifiedFlag(true);
  FHideErrorList.Add(ErrorID);
}

void TGorv5DaneDokumentu::RemoveHideError(const QString& ErrorID) {
  // The program-wide list is tried first. If it held the ID, the document's own list and its
  // modified flag stay untouched.
  if (IGlobalnaListaUkrytychBledow* global = GetGlobalnaListaUkrytychBledow();
      global != nullptr && global->Remove(ErrorID))
    return;
  qsizetype index = 0;
  if (!FHideErrorList.Find(ErrorID, index))
    return;
  FHideErrorList.Delete(index);
  SetModifiedFlag(true);
}

bool TGorv5DaneDokumentu::IsHideError(const QString& ErrID) {
  if (const IGlobalnaListaUkrytychBledow* global = GetGlobalnaListaUkrytychBledow();
      global != nullptr && global->IsID(ErrID))
    return true;
  // Find needs somewhere to put the position; the caller here wants just the yes or no.
  qsizetype index = 0;
  return FHideErrorList.Find(ErrID, index);
}

QString TGorv5DaneDokumentu::GetHideErrorList(bool noGlobal) {
  const IGlobalnaListaUkrytychBledow* global =
      noGlobal ? nullptr : GetGlobalnaListaUkrytychBledow();
  QString text = global != nullptr && global->Count() > 0 ? global->AsText() : QString();
  // Without this break, the last program-wide ID and the first one of the document would run
  // together into one line.
  if (!text.isEmpty() && FHideErrorList.Count() > 0 && !text.endsWith(u"\r\n"))
    text += u"\r\n";
  return text + FHideErrorList.Text();
}

void TGorv5DaneDokumentu::SetHideErrorList(bool noGlobal, const QString& Value) {
  platform::TStringList lines;
  lines.SetText(Value);
  // Clears the document's own IDs; those in the program-wide list stay, even when `noGlobal` is
  // false.
  FHideErrorList.Clear();
  for (qsizetype i = 0; i < lines.Count(); ++i) {
    // With `noGlobal` the lines are taken as they stand, with no check of the document prefix and
    // no modified mark. Otherwise AddHideError sorts program-wide IDs out, rejects those of other
    // documents and marks the change.
    if (noGlobal)
      FHideErrorList.Add(lines.Strings(i));
    else
      AddHideError(lines.Strings(i));
  }
}

void TGorv5DaneDokumentu::CreateNotesList(const QStringList& symbols,
                                          IntfPtr<IGorv5NotesList>& notes, bool OnlyNotEmpty) {
  notes = core::New<TGorv5NotesList>();
  // Builds one note and hands it to the list; the ID is what SaveNotesList later uses to find
  // where the text goes back.
  const auto addNote = [&notes](const QString& id, const QString& caption, const QString& text) {
    IntfPtr<TGorv5Note> note(core::New<TGorv5Note>());
    note->SetID(id);
    note->SetCaption(caption);
    note->SetText(text);
    notes->Add(note.get());
  };
  const QString documentNote = GetNotes();
  // A note is listed when its symbol was asked for, even if it is empty, or when `OnlyNotEmpty` is
  // set and it has text. Without `OnlyNotEmpty`, only the symbols asked for are listed. Fields
  // below follow the same rule.
  if ((OnlyNotEmpty && !documentNote.isEmpty()) || symbols.contains(QStringView(DocumentNoteID)))
    addNote(QString::fromUtf16(DocumentNoteID), u"Notatka do formularza"_s, documentNote);

  // Padded user symbols sort by length first: 2 before 10.
  platform::TStringList order;
  order.SetSorted(true);
  order.SetDuplicates(platform::TDuplicates::dupAccept);
  for (int32_t i = 0, count = DataFieldCount(); i < count; ++i) {
    const IntfPtr<IPelvor_DataField> field = GetDataField(i);
    if (field == nullptr)
      continue;
    // Each line is the sort key, '=' and the field's symbol. User symbol "2" is padded with 19
    // spaces and "10" with 18; a space sorts before a digit, so "2" comes first. The loop below
    // takes the symbol after '=' to find the field again.
    if ((OnlyNotEmpty && !field->GetNotes().isEmpty()) || symbols.contains(field->Symbol()))
      order.Add(core::PadLeft(field->UserSymbol(), 20) + u'=' + field->Symbol());
  }
  for (qsizetype i = 0; i < order.Count(); ++i) {
    const IntfPtr<IPelvor_DataField> field = DataFieldBySymbol(order.ValueFromIndex(i));
    if (field == nullptr)
      continue;
    // A user symbol of "-12" gives the caption "poz.12".
    addNote(field->Symbol(), u"poz."_s + StripLeadingMinus(field->UserSymbol()), field->GetNotes());
  }
}

bool TGorv5DaneDokumentu::SaveNotesList(IGorv5NotesList* ANotesList) {
  if (ANotesList == nullptr)
    return false;
  bool written = false;
  for (int32_t i = 0, count = ANotesList->GetCount(); i < count; ++i) {
    const IntfPtr<IGorv5Note> note = ANotesList->Get(i);
    // Notes not edited since the list was made are skipped, so they cannot overwrite text changed
    // elsewhere in the meantime.
    if (note == nullptr || !note->GetModified())
      continue;
    const QString text = note->GetText();
    if (note->GetID() == QStringView(DocumentNoteID)) {
      if (text != GetNotes()) {
        SetNotes(text);
        written = true;
      }
    } else {
      const IntfPtr<IPelvor_DataField> field = DataFieldBySymbol(note->GetID());
      // A note whose field no longer exists is passed over before the document is marked as
      // modified.
      if (field == nullptr)
        continue;
      if (text != field->GetNotes()) {
        field->SetNotes(text);
        written = true;
      }
    }
    // Reached for each edited note that has a target, even if its text equals the stored one. The
    // result tells something narrower: whether any text was really written.
    SetIsModified(true);
  }
  return written;
}

void TGorv5DaneDokumentu::SetAlwaysNullVisibleInCurrencyResult(bool Value) {
  FPelvor_Doc->SetAlwaysNullVisibleInCurrencyResult(Value);
}

void TGorv5DaneDokumentu::SetAlwaysNullVisibleInNumbersResult(bool Value) {
  FPelvor_Doc->SetAlwaysNullVisibleInNumbersResult(Value);
}

void TGorv5DaneDokumentu::SetCrossedFieldsBlank(bool Value) {
  FPelvor_Doc->SetCrossedFieldsBlank(Value);
}

void TGorv5DaneDokumentu::SetDataArea(const QString& Value) {
  FPelvor_Doc->SetDataArea(Value);
  // An original area of "*" is replaced by the first definite area set. Starting from "*", setting
  // "A" and then "B" leaves "A" as the original, provided the field set reports the areas as
  // given.
  if (FOrgDataArea == u"*")
    FOrgDataArea = FPelvor_Doc->GetDataArea();
}

void TGorv5DaneDokumentu::SetDateChar(QChar Value) {
  FPelvor_Doc->SetDateSeparator(Value);
}

void TGorv5DaneDokumentu::SetDateFormat(const QString& Value) {
  FPelvor_Doc->SetDateFormat(Value);
}

void TGorv5DaneDokumentu::SetDecimalChar(QChar Value) {
  FPelvor_Doc->SetDecimalSeparator(Value);
}

void TGorv5DaneDokumentu::SetID(const QString& Value) {
  FPelvor_Doc->SetID(Value);
}

void TGorv5DaneDokumentu::SetIsModified(bool Value) {
  // Both flags must be set: if the field set's stayed raised on a reset, the next GetIsModified
  // would latch it into FIsModified again.
  SetModifiedFlag(Value);
  FIsModified = Value;
}

void TGorv5DaneDokumentu::SetModifiedFlag(bool Value) {
  FPelvor_Doc->SetModifiedFlag(Value);
  // After a change the remembered text may no longer match the data, and SetAsString would wrongly
  // skip writing that older text back.
  if (Value)
    FLastAsString.clear();
}

void TGorv5DaneDokumentu::SetNotes(const QString& Value) {
  FPelvor_Doc->SetNotes(Value);
}

void TGorv5DaneDokumentu::SetTerminatesAmountWithoutDecimal(bool Value) {
  FPelvor_Doc->SetTerminatesAmountWithoutDecimal(Value);
}

void TGorv5DaneDokumentu::SetThousadChar(QChar Value) {
  FPelvor_Doc->SetThousandSeparator(Value);
}

void TGorv5DaneDokumentu::SetUpperCaseOutputText(bool Value) {
  FPelvor_Doc->SetUpperCaseOutputText(Value);
}

void TGorv5DaneDokumentu::SetUseThousandChar(bool Value) {
  FPelvor_Doc->SetUseThousandsSeparator(Value);
}

QString TGorv5DaneDokumentu::GetParentDataDocsID() {
  // Live parents refresh the stored list at each call. Without any, the list last stored or set
  // still answers, unlike the child list, which is dropped once live children exist.
  if (const int32_t count = FPelvor_Doc->ParentDocCount(); count > 0) {
    if (!FParentDataDocsID)
      FParentDataDocsID = NewIDList();
    FParentDataDocsID->Clear();
    for (int32_t i = 0; i < count; ++i)
      FParentDataDocsID->Add(FPelvor_Doc->GetParentDoc(i)->GetID());
  }
  return FParentDataDocsID ? FParentDataDocsID->DelimitedText() : QString();
}

void TGorv5DaneDokumentu::SetParentDataDocsID(const QString& Value) {
  // The comparison goes through the getter, so it is made against the live parents when there are
  // any.
  if (Value == GetParentDataDocsID())
    return;
  if (Value.isEmpty()) {
    FParentDataDocsID.reset();
  } else {
    if (!FParentDataDocsID)
      FParentDataDocsID = NewIDList();
    FParentDataDocsID->SetDelimitedText(Value);
  }
  SetIsModified(true);
}

QString TGorv5DaneDokumentu::GetChildDataDocsID() {
  if (const int32_t count = FPelvor_Doc->ChildDocCount(); count >= 1) {
    // Nothing is stored while live children answer.
    const std::unique_ptr<platform::TStringList> live = NewIDList();
    for (int32_t i = 0; i < count; ++i)
      live->Add(FPelvor_Doc->GetChildDoc(i)->GetID());
    // The stored IDs give way to the live ones, so they cannot come back as an outdated answer
    // later.
    FChildDataDocsID.reset();
    return live->DelimitedText();
  }
  return FChildDataDocsID ? FChildDataDocsID->DelimitedText() : QString();
}

void TGorv5DaneDokumentu::SetChildDataDocsID(const QString& Value) {
  if (Value == GetChildDataDocsID())
    return;
  // Live children overrule the given IDs: nothing is stored, and the getter goes on answering from
  // the children.
  if (FPelvor_Doc->ChildDocCount() >= 1 || Value.isEmpty()) {
    FChildDataDocsID.reset();
  } else {
    if (!FChildDataDocsID)
      FChildDataDocsID = NewIDList();
    FChildDataDocsID->SetDelimitedText(Value);
  }
  SetIsModified(true);
}

QString TGorv5DaneDokumentu::GetChildDataDocID(int32_t index) {
  if (!FChildDataDocsID || index < 0 || index >= FChildDataDocsID->Count())
    return {};
  return FChildDataDocsID->Strings(index);
}

QString TGorv5DaneDokumentu::GetParentDataDocID(int32_t index) {
  // The getter is called first for its side effect: it brings FParentDataDocsID up to date with
  // the live parents before the list is tested and indexed.
  if (GetParentDataDocsID().isEmpty() || !FParentDataDocsID || index < 0 ||
      index >= FParentDataDocsID->Count())
    return {};
  return FParentDataDocsID->Strings(index);
}

int32_t TGorv5DaneDokumentu::ParentDataDocIDCount() {
  if (!FParentDataDocsID || GetParentDataDocsID().isEmpty())
    return 0;
  return static_cast<int32_t>(FParentDataDocsID->Count());
}

int32_t TGorv5DaneDokumentu::ChildDataDocIDCount() {
  if (!FChildDataDocsID)
    return 0;
  // This call can discard FChildDataDocsID when live children answer, so the count is taken from
  // the returned text and not from the member.
  const QString ids = GetChildDataDocsID();
  if (ids.isEmpty())
    return 0;
  const std::unique_ptr<platform::TStringList> list = NewIDList();
  list->SetDelimitedText(ids);
  return static_cast<int32_t>(list->Count());
}

QString TGorv5DaneDokumentu::GetAlias() {
  // An alias set here wins; until then the field set's own is used.
  return FAlias.isEmpty() ? FPelvor_Doc->GetAlias() : FAlias;
}

void TGorv5DaneDokumentu::SetAlias(const QString& Value) {
  FAlias = Value;
  FPelvor_Doc->SetAlias(FAlias);
}

void TGorv5DaneDokumentu::UpdateBeforeClose() {
  FPelvor_Doc->UpdateBeforeClose();
}

void TGorv5DaneDokumentu::SetTrwaWpisywanieDanych(bool Value) {
  FPelvor_Doc->SetTrwaWpisywanieDanych(Value);
}

bool TGorv5DaneDokumentu::GetTrwaWpisywanieDanych() {
  return FPelvor_Doc->GetTrwaWpisywanieDanych();
}

QString TGorv5DaneDokumentu::StoredDataStream(const QString& ASymbol, bool defaults) {
  const IntfPtr<IPelvor_DBManager> store = CurrentDBManager();
  if (store == nullptr)
    return {};
  const QString area = GetDataArea();
  // Both files are chosen by the document's current data area; `defaults` picks the one with
  // default values. Without a store or a file the stream reads as empty.
  const IntfPtr<IPelvor_DataStreamFile> file =
      defaults ? store->GetDataStreamDefaultFile(area) : store->GetDataStreamFile(area);
  return file == nullptr ? QString() : file->GetAsString(ASymbol);
}

void TGorv5DaneDokumentu::SaveDataStreams() {
  const QString all = GetDataStreamAsString();
  if (all.isEmpty())
    return;
  const IntfPtr<IPelvor_DBManager> store = CurrentDBManager();
  const IntfPtr<IPelvor_DataStreamFile> file =
      store == nullptr ? nullptr : store->GetDataStreamFile(GetDataArea());
  if (file == nullptr)
    return;
  // The field set's streams follow the module's own lines in the text, and
  // a stream's value may span lines: each stream is written whole from its
  // object, and only the module's part is read line by line.
  QStringList streamLines;
  QList<IntfPtr<calc::IPelvor_DataStream>> streams;
  for (int32_t i = 0, count = FPelvor_Doc->DataStreamCount(); i < count; ++i) {
    if (IntfPtr<calc::IPelvor_DataStream> stream = FPelvor_Doc->GetDataStreams(i)) {
      // Rebuilds the tail the text should have: streams A with "1" and B with "2\r\n3" give
      // "A=1\r\nB=2\r\n3". Read line by line, the "3" would be lost from B.
      streamLines.append(stream->GetDataStreamSymbol() + u'=' + stream->GetDataStream());
      streams.append(std::move(stream));
    }
  }
  QString moduleText = all;
  const QString streamsText = streamLines.join(u"\r\n"_s);
  // If the text ends with exactly this tail, it is cut off and the streams are written from their
  // objects. If not, the list is emptied and the whole text is read by lines, so no stream is
  // written both ways.
  if (!streams.isEmpty() && all.endsWith(streamsText))
    moduleText.chop(streamsText.size());
  else
    streams.clear();
  platform::TStringList lines;
  lines.SetText(moduleText);
  // A line without '=' has an empty name, which SaveStream skips.
  for (qsizetype i = 0; i < lines.Count(); ++i)
    SaveStream(*file, lines.Names(i), lines.ValueFromIndex(i));
  for (const IntfPtr<calc::IPelvor_DataStream>& stream : streams)
    SaveStream(*file, stream->GetDataStreamSymbol(), stream->GetDataStream());
}

QString StripLeadingMinus(const QString& text) {
  // Just one minus is removed: "--5" becomes "-5".
  return text.startsWith(u'-') ? text.mid(1) : text;
}

core::TListVersions& GetListVersions() {
  // Created at the first call and shared by all callers, who get a reference to the same object.
  static core::TListVersions versions;
  return versions;
}

}  // namespace blankor::docview
