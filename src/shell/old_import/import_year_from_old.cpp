/*
 * Reads one year of one taxpayer's old data and writes its forms as documents of the present
 * store. ImportData finds the list of forms and walks it, ImportForm opens a form's file and picks
 * documents, and ImportDocument decides whether each is taken, fills it and saves it. SetField and
 * OldFieldEntries turn the old key lines into the text items of a field. LinkDocument restores the
 * ties between documents and queues in DoImportu those kept under another year or taxpayer. The
 * base path, year, taxpayer and data area are read from fields, so they must be set before
 * ImportData is called.
 */
#include "shell/old_import/import_year_from_old.h"

#include <algorithm>
#include <map>

#include <QDateTime>

#include "calc/fields/field_text.h"
#include "calc/values/engine_types.h"
#include "core/text/number_texts.h"
#include "platform/exceptions.h"
#include "shell/viewer/documents_form.h"

namespace blankor::shell {

using namespace Qt::StringLiterals;

namespace {

// These marks differ from the comma, full stop and plain space of the old texts, so a number
// converted once is not mistaken for an unconverted one in a second pass.
constexpr QChar kDataDecimal{0x00B7};
constexpr QChar kDataThousand{0x00A0};

// Read first with `d1`/`t1` as the separators, then with `d2` as decimal.
QString ToDataSeparators(const QString& text, QChar d1, QChar t1, QChar d2) {
  // The second call names the data's own thousand mark as its input, so thousands settled by the
  // first call stay as they are and only `d2` is still looked for.
  const QString first = core::ChangeNumberSeparators(text, d1, t1, kDataDecimal, kDataThousand);
  return core::ChangeNumberSeparators(first, d2, kDataThousand, kDataDecimal, kDataThousand);
}

// The old text alternates a description line with an amount line. Value 15 with the lines rent,
// 10, heat, 5 gives I=15=SUM("10=rent","5=heat").
QString AmountsEntry(const QString& value, const QString& amounts) {
  const QStringList lines = store::OldLineMarksToBreaks(amounts).split(u"\r\n"_s);
  QStringList pairs;
  // Stepping by two with i + 1 in range drops a last line that has no partner: five lines make two
  // pairs.
  for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
    const QString amount =
        lines[i + 1].isEmpty() ? QString() : ToDataSeparators(lines[i + 1], u',', u' ', u'.');
    // A quote inside is doubled, as the adder's comma text reads it.
    const QString pair = amount + u'=' + lines[i];
    pairs.append(u'"' + QString(pair).replace(u'"', u"\"\""_s) + u'"');
  }
  // With no pairs the result is empty, and the caller then adds no entry.
  return pairs.isEmpty() ? QString() : u"I="_s + value + u"=SUM("_s + pairs.join(u',') + u')';
}

platform::TStringList SectionValues(core::TFastMemIniFile& file, const QString& section) {
  platform::TStringList lines;
  file.ReadSectionValues(section, lines);
  return lines;
}

// Keeps a missing key apart from a key with an empty value; OldFieldEntries chooses its branch by
// presence, not by content.
std::optional<QString> ValueOf(const platform::TStringList& lines, const QString& name) {
  const qsizetype index = lines.IndexOfName(name);
  return index >= 0 ? std::optional<QString>(lines.ValueFromIndex(index)) : std::nullopt;
}

}  // namespace

// The returned function holds `Window` by reference, so the window must outlive it. Null from it
// means that no document could be made, which ImportDocument reports.
TOldImportNewDocument ViewerNewDocument(TDocumentsForm& Window) {
  return [&Window](const QString& Symbol,
                   const QString& DataArea) -> IntfPtr<docview::IGorv5DaneDokumentu> {
    TDocumentsForm::TNewFormulOptions options;
    options.Silent = true;
    options.NoDownload = true;
    const IntfPtr<TMojDokument> document =
        Window.AddNewFormul_({Symbol, QString()}, DataArea, options);
    return document ? document->GetDaneDokumentu() : nullptr;
  };
}

TOldImportSaveDocument ViewerSaveDocument(TDocumentsForm& Window) {
  return [&Window](docview::IGorv5DaneDokumentu& Document, store::IPelvor_DataDoc& Stored,
                   bool HasContext) { Window.SaveToDataDoc(&Document, &Stored, HasContext); };
}

// Builds the field's text items by its value type. A currency field with the old value 1234,50, no
// amounts and no formula gives three: V= with the converted number, O= with the text as it was
// read, and IT.
QStringList OldFieldEntries(calc::IPelvor_DataField& Field, const TOldFieldValue& Old,
                            QChar DecimalChar, QChar ThousandChar) {
  using calc::TPelvor_ValueType;
  const IntfPtr<calc::IPelvor_Value> value = Field.GetFieldValue();
  // A field that has no value object is handled as text.
  const TPelvor_ValueType type = value ? value->ValueType() : TPelvor_ValueType::vt_Text;
  QStringList entries;
  switch (type) {
    case TPelvor_ValueType::vt_Text:
    case TPelvor_ValueType::vt_Bits:
      entries = {u"V="_s + Old.Value};
      break;
    case TPelvor_ValueType::vt_Int:
    case TPelvor_ValueType::vt_Float:
    case TPelvor_ValueType::vt_Currency: {
      const QString converted = core::ChangeNumberSeparators(Old.Value, DecimalChar, ThousandChar,
                                                             kDataDecimal, kDataThousand);
      entries = {u"V="_s + converted, u"O="_s + Old.Value};
      // Amounts win over a formula, and IT is added only when the old data has neither. Amounts
      // that are present but yield no pair add nothing, and the formula is not tried instead.
      if (Old.Amounts) {
        if (const QString sum = AmountsEntry(converted, *Old.Amounts); !sum.isEmpty())
          entries.append(sum);
      } else if (Old.Formula) {
        // Formulas are read with the full stop as decimal first and the comma second, the reverse
        // of the order used for amounts.
        entries.append(u"I="_s + ToDataSeparators(*Old.Formula, u'.', u' ', u','));
      } else {
        entries.append(u"IT"_s);
      }
      break;
    }
    case TPelvor_ValueType::vt_Date:
      // The field itself is used to read the date, so it changes here already. An empty result
      // from a text that was not empty means the date was not understood, and the old text is then
      // kept in both items.
      Field.SetValueAsText(Old.Value);
      if (Field.GetValueAsText().isEmpty() && !Old.Value.isEmpty())
        entries = {u"I="_s + Old.Value, u"O="_s + Old.Value};
      else
        entries = calc::SplitFieldTextItems(Field.GetAsString()).value_or(QStringList());
      break;
    case TPelvor_ValueType::vt_Bool:
      break;
  }
  // Added last, whatever the type. Line breaks are encoded because the items are later joined into
  // one text.
  if (Old.Note)
    entries.append(u"N="_s + calc::EncodeLineBreaks(store::OldLineMarksToBreaks(*Old.Note)));
  return entries;
}

// What the documents of one form share while ImportForm goes through them: the open old file and
// the store's data file.
struct TImportYearFromOldXJQ::TForm {
  QString Symbol;
  std::unique_ptr<core::TFastMemIniFile> File;
  IntfPtr<store::IPelvor_DataFile> DataFile;
};

TImportYearFromOldXJQ::TImportYearFromOldXJQ(store::IPelvor_DBManager* Store,
                                             TOldImportNewDocument NewDocument,
                                             TOldImportSaveDocument SaveDocument)
    : FStore(Store), FNewDocument(std::move(NewDocument)), FSaveDocument(std::move(SaveDocument)) {}

// Base "old", taxpayer "abc" and year 2001 give "old/abc/ROK2001/". An empty taxpayer path or year
// 0 leaves its part out.
QString TImportYearFromOldXJQ::OldFullPodatnikDataPathWithYear() const {
  QString path = OldXJQDataBasePath;
  if (!path.endsWith(u'/'))
    path += u'/';
  if (!OldPodatnikDataPath.isEmpty())
    path += OldPodatnikDataPath + u'/';
  if (OldYear != 0) {
    const QString year = u"ROK"_s + QString::number(OldYear);
    const QString found = store::OldDataPath(path, year);
    // When the year's folder is not found the plain path is used all the same, so the error in
    // ImportData can name it.
    path = (found.isEmpty() ? path + year : found) + u'/';
  }
  return path;
}

// Reports a text just once for this importer. The message about existing data names only the form,
// so ten such documents give one line; FErrors is not cleared by ImportData.
void TImportYearFromOldXJQ::AddErr(const QString& Text) {
  if (FErrors.contains(Text))
    return;
  FErrors.append(Text);
  AddMessage(Text);
}

void TImportYearFromOldXJQ::AddMessage(const QString& Text) {
  // Indents by two spaces for each report level, but an empty line stays empty.
  if (OnAddMessage)
    OnAddMessage(this, Text.isEmpty() ? Text : QString(FRaportLevel * 2, u' ') + Text, 1);
}

bool TImportYearFromOldXJQ::Progress(int32_t DocumentsMax, int32_t FormPosition, int32_t FormsMax,
                                     int32_t DocumentPosition) {
  // Remembered so that ProgressAgain can repeat the call. FBreak goes to the handler with the
  // numbers and is read again afterwards for the result.
  FLastProgress = {DocumentsMax, FormPosition, FormsMax, DocumentPosition};
  if (OnImportProgress)
    OnImportProgress(this, DocumentsMax, FBreak, FormPosition, FormsMax, DocumentPosition);
  return !FBreak;
}

// Repeats the last position from inside a long document, so the handler gets a turn although
// nothing has been completed.
void TImportYearFromOldXJQ::ProgressAgain() {
  const TProgressArgs last = FLastProgress;
  Progress(last.DocumentsMax, last.FormPosition, last.FormsMax, last.DocumentPosition);
}

// The result is false only when the run was broken off. A missing store, list or readable file
// also gives true, so true does not mean that anything was imported; the errors tell that.
bool TImportYearFromOldXJQ::ImportData(bool ReplaceExisting, const QString& SetFolder,
                                       const QStringList& IDs, uint16_t SetYear) {
  DoImportu.Clear();
  Importowane.Clear();
  FBreak = false;
  if (!FStore)
    return true;
  const QString folder = OldFullPodatnikDataPathWithYear();
  const QString list = store::OldDataPath(folder, u"DANEFORM.FRI"_s);
  if (list.isEmpty()) {
    AddErr(
        u"W katalogu \"%1\" podatnika \"%2\" brak pliku DANEFORM.FRI"_s.arg(folder, PodatnikOpis));
    return true;
  }
  // The sets come from this year's folder unless the caller names another folder and year to take
  // them from.
  const QString setsFolder =
      SetFolder.isEmpty() ? folder
                          : store::OldDataPath(SetFolder, u"ROK"_s + QString::number(SetYear));
  FZestawy.LoadFromFile(store::OldDataPath(setsFolder, u"ZESTFORM.DTA"_s));
  const QString eDeklaracje = store::OldDataPath(folder, u"eFormul3.dta"_s);
  // The file is optional: null makes FillDocument skip that part, and also drops a file left from
  // an earlier call.
  FEDeklaracje = eDeklaracje.isEmpty() ? nullptr : store::OpenOldIniFile(eDeklaracje);

  const std::unique_ptr<core::TFastMemIniFile> listFile = store::OpenOldIniFile(list);
  if (!listFile->SectionExists(u"spis"_s) || listFile->Damaged()) {
    AddErr(
        u"Plik DANEFORM.FRI w katalogu \"%1\" podatnika \"%2\" jest uszkodzony. "
        u"Nie zaimportowano danych."_s.arg(folder, PodatnikOpis));
    return true;
  }

  // The destructor ends the buffering on every way out, a break or an exception included. It is
  // set up before BeginBuffered, so it also runs if that call throws.
  struct TBuffered {
    store::IPelvor_DBManager& store;
    ~TBuffered() { store.EndBuffered(); }
  } buffered{*FStore};
  FStore->BeginBuffered();
  // Each line names a form's symbol and, as its value, the file with that form's data.
  const platform::TStringList forms = SectionValues(*listFile, u"spis"_s);
  const auto formsCount = static_cast<int32_t>(forms.Count());
  for (int32_t i = 0; i < formsCount; ++i) {
    if (!Progress(0, i, formsCount, 0))
      break;
    // A form the store refuses is reported; the rest of the list goes on.
    try {
      ImportForm(forms.Names(i), forms.ValueFromIndex(i), folder, IDs, ReplaceExisting, i,
                 formsCount);
    } catch (const platform::Exception& e) {
      AddErr(e.Message() + u" Nie zaimportowano danych."_s);
    }
    Progress(0, i + 1, formsCount, 0);
  }
  return !FBreak;
}

// A failure here is reported and returns normally, so ImportData goes on to the next form.
void TImportYearFromOldXJQ::ImportForm(const QString& Symbol, const QString& FileName,
                                       const QString& Folder, const QStringList& IDs,
                                       bool ReplaceExisting, int32_t FormPosition,
                                       int32_t FormsCount) {
  TForm form{Symbol, nullptr, nullptr};
  const QString path = store::OldDataPath(Folder, FileName);
  if (form.Symbol.isEmpty() || path.isEmpty()) {
    AddErr(u"Brak pliku danych \"%1\" formularza o symbolu %2. Nie zaimportowano danych."_s.arg(
        FileName, form.Symbol));
    return;
  }
  form.File = store::OpenOldIniFile(path);
  form.DataFile = FStore->GetDataFile(form.Symbol, UserID, DataArea);
  QStringList documents;
  // In a form's own file the names in this section are the document IDs. An empty IDs takes them
  // all; otherwise only those asked for, in the file's order.
  const platform::TStringList spis = SectionValues(*form.File, u"spis"_s);
  for (qsizetype j = 0; j < spis.Count(); ++j)
    if (IDs.isEmpty() || IDs.contains(spis.Names(j)))
      documents.append(spis.Names(j));
  if (documents.isEmpty())
    return;
  AddMessage(u"Importowanie danych (%1) dla formularza o symbolu: %2"_s.arg(
      QString::number(documents.size()), form.Symbol));
  // FBreak is tested again for each document, since progress is also reported while one is being
  // filled.
  for (qsizetype j = 0; j < documents.size() && !FBreak; ++j) {
    // A document the store refuses is named; the form's other documents go on.
    try {
      // False means the form has no module, so its other documents could not be made either. A
      // document skipped as already existing returns true and the loop goes on.
      if (!ImportDocument(form, documents[j], ReplaceExisting))
        break;
    } catch (const platform::Exception& e) {
      AddErr(e.Message() +
             u" Nie zaimportowano danych %1 formularza %2."_s.arg(documents[j], form.Symbol));
    }
    Progress(static_cast<int32_t>(documents.size()), FormPosition, FormsCount,
             static_cast<int32_t>(j + 1));
  }
}

bool TImportYearFromOldXJQ::ImportDocument(TForm& Form, const QString& ID, bool ReplaceExisting) {
  IntfPtr<store::IPelvor_DataDoc> stored = Form.DataFile->DataDocByID(ID);
  platform::TDateTime moment = store::OldModificationMoment(ID);
  // The date is read from the ID, and 0 means it could not be. A new or undated document then
  // takes the present time. For a dated one the moment stays 0, so without ReplaceExisting any
  // later stored date turns the import down below.
  if (moment == 0) {
    if (stored && stored->GetDateModify() != 0)
      AddErr(u"Wystąpił błąd w odczytaniu daty modyfikacji danych %1 formularza %2."_s.arg(
          ID, Form.Symbol));
    else
      moment = platform::DateTimeToDateTime(QDateTime::currentDateTime());
  }
  const QString exists =
      u"Dane formularza o symbolu %1 już istnieją. Nie zaimportowano ponownie danych."_s.arg(
          Form.Symbol);
  // Only a stored document newer than the old one is kept; with equal dates the import goes on and
  // writes over it.
  if (stored && !ReplaceExisting && stored->GetDateModify() > moment) {
    AddErr(exists);
    return true;
  }
  const IntfPtr<docview::IGorv5DaneDokumentu> document =
      FNewDocument ? FNewDocument(Form.Symbol, DataArea) : nullptr;
  if (!document) {
    AddErr(u"Brak modułu formularza o symbolu %1. Nie zaimportowano danych."_s.arg(Form.Symbol));
    return false;
  }
  document->SetID(ID);
  // Asked a second time of the document itself, now that it has its ID.
  if (!ReplaceExisting && document->GetDateModify() > moment) {
    AddErr(exists);
    return true;
  }
  Form.DataFile->SetTitle(document->GetTitle());
  FillDocument(*document, Form, ID, moment);
  // The store's record is made only after filling has succeeded, so an exception thrown while
  // filling leaves no new record behind.
  if (!stored)
    stored = Form.DataFile->NewDataDoc(ID, Form.Symbol);
  // Comes before saving, so the document already has its parents, children and alias when it is
  // written; the two ID lists are then copied to the record as well.
  LinkDocument(*document, ID);
  FSaveDocument(*document, *stored, !DataArea.isEmpty());
  stored->SetParentDataDocsID(document->GetParentDataDocsID());
  stored->SetChildDataDocsID(document->GetChildDataDocsID());
  Form.DataFile->Post(true);
  Importowane.Add(ID);
  document->SetIsModified(false);
  document->SetModifiedFlag(false);
  return true;
}

// A symbol the present form does not have is passed over in silence.
void TImportYearFromOldXJQ::SetField(docview::IGorv5DaneDokumentu& Document, TForm& Form,
                                     const QString& ID, const QString& Symbol,
                                     const QString& Value) {
  const IntfPtr<calc::IPelvor_DataField> field = Document.DataFieldBySymbol(Symbol);
  if (!field)
    return;
  // For document 7 and symbol 12 the amounts are under key 12 in section kwoty_7, the formula
  // under p12 in wzory_7 and the note under p12 in 7_nota. Only the amounts key goes without the
  // "p".
  const TOldFieldValue old{
      store::OldLineMarksToStore(Value),
      ValueOf(SectionValues(*Form.File, u"kwoty_"_s + ID), Symbol),
      ValueOf(SectionValues(*Form.File, u"wzory_"_s + ID), u'p' + Symbol),
      ValueOf(SectionValues(*Form.File, ID + u"_nota"_s), u'p' + Symbol),
  };
  field->SetAsString(calc::JoinFieldTextItems(
      OldFieldEntries(*field, old, Document.GetDecimalChar(), Document.GetThousadChar())));
}

void TImportYearFromOldXJQ::FillDocument(docview::IGorv5DaneDokumentu& Document, TForm& Form,
                                         const QString& ID, platform::TDateTime Moment) {
  const platform::TStringList values = SectionValues(*Form.File, ID);
  const IntfPtr<calc::IPelvor_Doc> doc = Document.GetPelvor_Doc();
  // Stays on for the whole filling and is switched off as the last step.
  doc->SetSysValues(true);
  // Clearing the data clears the notes too: they follow it.
  Document.ClearData();
  Document.DataExClear();
  Document.SetUserCaption(values.Values(u"opis"_s));
  Document.SetNotes(store::OldLineMarksToStore(values.Values(u"p0"_s)));
  Document.SetDataArea(DataArea);
  // Parts of one value, "p<symbol>/<part>", join in key order after the
  // whole values.
  std::map<QString, QStringList> parts;
  QStringList partKeys;
  constexpr qsizetype kLinesPerProgress = 20;
  for (qsizetype i = 0; i < values.Count(); ++i) {
    if (i > 0 && i % kLinesPerProgress == 0)
      ProgressAgain();
    const QString key = values.Names(i);
    // Field keys are "p" or "P" and at least one more character. Other keys, such as opis or zatw,
    // are read by name elsewhere in this method.
    if (key.size() < 2 || (key[0] != u'P' && key[0] != u'p'))
      continue;
    if (key.contains(u'/'))
      partKeys.append(key);
    else
      SetField(Document, Form, ID, key.mid(1), values.ValueFromIndex(i));
  }
  // Parts are joined in sorted order, not in the file's: p12/1 with "ab" and p12/2 with "cd" give
  // symbol 12 the value "abcd".
  partKeys.sort();
  for (const QString& key : partKeys)
    parts[key.mid(1, key.indexOf(u'/') - 1)].append(values.Values(key));
  for (const auto& [symbol, pieces] : parts)
    SetField(Document, Form, ID, symbol, pieces.join(QString()));

  if (FEDeklaracje) {
    const platform::TStringList lines = SectionValues(*FEDeklaracje, ID);
    if (lines.Count() > 0)
      Document.SetDataEx(u"EDeklaracje"_s, lines.Text());
  }
  // Anything other than "1", a missing key included, counts as not approved. The one old flag sets
  // both of the present ones.
  const QString approved = values.Values(u"zatw"_s) == u"1"_s ? u"1"_s : u"0"_s;
  Document.SetDataEx(u"UserSets"_s,
                     u"UserApproved="_s + approved + u"\r\nDocApproved="_s + approved);
  Document.SetDataEx(u"Print"_s,
                     u"Approved="_s + (values.Values(u"bylWydruk"_s) == u"1"_s ? u"1"_s : u"0"_s));
  Document.Calculate(nullptr, false, false, false, true);
  // Set after filling and calculating, so the old moment is what remains whatever those steps did
  // to the dates.
  Document.SetDateCreate(Moment);
  Document.SetDateModify(Moment);
  doc->SetSysValues(false);
}

// Looks the entry up by SetParent and Member but queues ID. With OldYear 2003 and PodatnikIndex 2,
// an entry of year 2004 and taxpayer 0 is queued for 2004 and 2, while one of 2003 and 0 is not
// queued. The present taxpayer, year and data area go along in the queued item.
void TImportYearFromOldXJQ::QueueWhenElsewhere(const QString& ID, const QString& SetParent,
                                               const QString& Member) {
  // A set that records no year or taxpayer for a member keeps it here.
  const uint16_t year = FZestawy.GetRok(SetParent, Member);
  const int32_t taxpayer = FZestawy.GetPodatnikIndex(SetParent, Member);
  if ((year != 0 && year != OldYear) || (taxpayer != 0 && taxpayer != PodatnikIndex))
    DoImportu.Add({ID, year != 0 ? year : OldYear, taxpayer != 0 ? taxpayer : PodatnikIndex,
                   PodatnikIndex, OldYear, DataArea});
}

// All parents and children are recorded on the document, but only the first parent gives the alias
// and may be queued.
void TImportYearFromOldXJQ::LinkDocument(docview::IGorv5DaneDokumentu& Document,
                                         const QString& ID) {
  QStringList parents;
  if (FZestawy.GetParents(ID, parents)) {
    Document.SetParentDataDocsID(parents.join(u';'));
    Document.SetAlias(FZestawy.GetAlias(parents.front(), ID));
    QueueWhenElsewhere(parents.front(), parents.front(), ID);
  }
  QStringList childs;
  if (FZestawy.GetChilds(ID, childs)) {
    Document.SetChildDataDocsID(childs.join(u';'));
    // A document with both parents and children ends with the alias from its own set, since this
    // call comes second.
    Document.SetAlias(FZestawy.GetAlias(ID, QString()));
    for (const QString& member : childs)
      QueueWhenElsewhere(member, ID, member);
  }
}

}  // namespace blankor::shell
