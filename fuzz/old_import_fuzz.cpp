// The older programs' data folders as the year import reads them: a field's
// old value, amount list, formula and note become field texts that read
// without harm, an amount list gives one adder row per description and
// amount with the description as it was, a note comes back as it was; and
// a folder's taxpayer list of any content names only folders inside it.
#include <QDir>
#include <QFile>

#include "calc/doc/formul3_fields.h"
#include "calc/fields/amount_fields.h"
#include "calc/fields/date_field.h"
#include "calc/fields/field_text.h"
#include "calc/fields/text_field.h"
#include "calc/values/engine_types.h"
#include "fuzz_support.h"
#include "shell/old_import/import_year_from_old.h"
#include "shell/old_import/old_import_lists.h"
#include "store/old_xjq_data.h"

using namespace blankor;
using namespace Qt::StringLiterals;
using fuzz::Require;

namespace {

// What one line of an old INI file can hold.
QString IniValue(QString text) {
  return text.remove(u'\r').remove(u'\n');
}

template <class Field>
IntfPtr<Field> AddField(calc::TFormul3Fields& doc, uint16_t number) {
  IntfPtr<Field> field(core::New<Field>(&doc));
  field->SetnrPola(number);
  doc.AddField(field.get());
  return field;
}

// U+02D9 stands for a line break in a field's texts: an old text's own one
// comes back as a line break, which the comparisons let pass.
void RequireAmountRows(calc::IPelvor_DataField& field, const shell::TOldFieldValue& old) {
  const QStringList lines = store::OldLineMarksToBreaks(*old.Amounts).split(u"\r\n"_s);
  // An amount holding "=" moves the rest into the description, as the
  // adder's rows are read; a value holding the adder's mark misleads it.
  for (qsizetype i = 1; i < lines.size(); i += 2)
    if (lines[i].contains(u'='))
      return;
  if (old.Value.contains(u"=SUM("_s, Qt::CaseInsensitive))
    return;
  const IntfPtr<calc::IPelvor_DataFieldAdder> adder = field.GetAdder();
  const qsizetype pairs = lines.size() / 2;
  Require(adder && adder->Count() == pairs, "an amount list gives a row per pair",
          *old.Amounts + u" -> "_s + field.GetInputText());
  for (qsizetype i = 0; i < pairs; ++i)
    Require(calc::EncodeLineBreaks(adder->GetItems(static_cast<int32_t>(i))->GetText()) ==
                calc::EncodeLineBreaks(lines[2 * i]),
            "a row keeps its description", lines[2 * i] + u" -> "_s + field.GetInputText());
}

void ReadOldField(calc::IPelvor_DataField& field, const shell::TOldFieldValue& old) {
  field.SetAsString(calc::JoinFieldTextItems(shell::OldFieldEntries(field, old, u',', u' ')));
  (void)field.GetValueAsText();
  if (old.Note)
    Require(calc::EncodeLineBreaks(field.GetNotes()) ==
                calc::EncodeLineBreaks(store::OldLineMarksToBreaks(*old.Note)),
            "a note comes back", *old.Note + u" -> "_s + field.GetNotes());
}

void ReadFieldValues(fuzz::TInput& input) {
  const uint8_t present = input.Byte();
  shell::TOldFieldValue old{store::OldLineMarksToStore(IniValue(input.Text())), {}, {}, {}};
  const QString amounts = IniValue(input.Text());
  const QString formula = IniValue(input.Text());
  const QString note = IniValue(input.Text());
  if ((present & 1) != 0)
    old.Amounts = amounts;
  if ((present & 2) != 0)
    old.Formula = formula;
  if ((present & 4) != 0)
    old.Note = note;

  const IntfPtr<calc::TFormul3Fields> doc = core::New<calc::TFormul3Fields>();
  const auto amount = AddField<calc::TKwotaField>(*doc, 1);
  ReadOldField(*amount, old);
  if (old.Amounts)
    RequireAmountRows(*amount, old);
  ReadOldField(*AddField<calc::TTekstField>(*doc, 2), old);
  ReadOldField(*AddField<calc::TDataField>(*doc, 3), old);
}

void ReadTaxpayers(QByteArrayView list) {
  static const QString folder = [] {
    const QString path = fuzz::ScratchDir() + u"/stare"_s;
    QDir().mkpath(path);
    return path;
  }();
  {
    QFile file(folder + u"/sPodat.ini"_s);
    Require(file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                file.write(list.data(), list.size()) == list.size(),
            "the taxpayer list is written");
  }
  shell::TListaPodatnikwTarnex taxpayers;
  taxpayers.LoadFromFolder(folder);
  for (int32_t i = 0; i < taxpayers.Count(); ++i) {
    const QString area = taxpayers.GetDataArea(i);
    Require(store::OldNameStaysInFolder(area), "a taxpayer's folder is inside the folder", area);
    Require(taxpayers.FindByDataArea(area) <= i, "a taxpayer is found by its folder", area);
    Require(shell::TListaKontekstow::GetPodatnikIndex(area) >= -1, "a number or none", area);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::TInput input(data, size);
  ReadFieldValues(input);
  ReadTaxpayers(input.RestBytes());
  return 0;
}
