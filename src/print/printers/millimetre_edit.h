// A spin box of millimetres in Polish: the decimal comma, and a dot typed
// for it taken as the comma, as numbers are often typed so.
#pragma once

#include <QDoubleSpinBox>
#include <QLocale>

namespace blankor::print {

class TMillimetreEdit : public QDoubleSpinBox {
 public:
  explicit TMillimetreEdit(QWidget* Parent);
  // Printers give millimetres to the hundredth, in Polish with a decimal
  // comma.
  static QLocale MillimetreLocale();

  QValidator::State validate(QString& Text, int& Position) const override;
  double valueFromText(const QString& Text) const override;
  void fixup(QString& Text) const override;

 private:
  void TakeDotAsComma(QString& Text) const;
};

}  // namespace blankor::print
