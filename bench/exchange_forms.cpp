/*
 * Fills exchange forms with values computed from the form's number, so equal numbers give equal
 * field values, and writes them to files.
 */
#include "exchange_forms.h"

#include "store/db_manager.h"

namespace blankor::bench {

using namespace Qt::StringLiterals;

void AddExchangeForm(store::TDataFormReadWrite& file, int i) {
  store::TDataFormRW& form = file.NewForm(u"IMP%1"_s.arg(i), 45352.5);
  form.FormSymbol = i % 2 ? u"PIT-37"_s : u"VAT-7"_s;
  form.UserCaption = u"Zeznanie zaimportowane %1"_s.arg(i);
  // Twenty values in rotation: forms 3 and 23 both get F3.
  form.TxID = u"F%1"_s.arg(i % 20);
  // Form 2 runs from P1 = 75.1 to P40 = 114.40.
  for (int field = 1; field <= 40; ++field)
    form.AddField(u"P%1"_s.arg(field), u"%1.%2"_s.arg(i * 37 + field).arg(field % 100),
                  store::TDataFormRW::TValueType::vt_Currency);
}

QString WriteExchangeFile(const QString& dir, int count, int first) {
  store::TDataFormReadWrite file;
  for (int i = first; i < first + count; ++i)
    AddExchangeForm(file, i);
  // Named by the first number alone: two files in one directory need different `first` values,
  // whatever their counts.
  const QString path = dir + u"/dane%1.ImportDoBLANKOR"_s.arg(first);
  file.SaveToFile(path);
  return path;
}

IntfPtr<store::IPelvor_DBManager> NewStore(const QString& dir) {
  return IntfPtr<store::IPelvor_DBManager>(core::New<store::TPelvor_DBManager>(
      u"Dane"_s, dir, u"Dane"_s, dir, u"Dane"_s, dir, false, false, false));
}

}  // namespace blankor::bench
