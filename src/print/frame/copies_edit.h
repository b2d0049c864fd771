// The number of copies: a number the range cuts while it is typed is told,
// with the range, rather than dropped without a word.
#pragma once

#include <QSpinBox>

namespace blankor::print {

class TCopiesEdit : public QSpinBox {
 public:
  explicit TCopiesEdit(QWidget* Parent);

  QValidator::State validate(QString& Text, int& Position) const override;
};

}  // namespace blankor::print
