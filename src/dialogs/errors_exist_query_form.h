// The question before a document with errors is printed or sent: its
// errors listed, "OK" goes on, "Wróć" goes back. Following an error's link
// goes back too and hands the link to the caller's error box.
#pragma once

#include <QDialog>
#include <QString>

#include "docview/panels/error_box.h"

class QLabel;
class QPushButton;

namespace blankor::dialogs {

class TErrorsExistsQueryForm : public QDialog {
 public:
  explicit TErrorsExistsQueryForm(QWidget* owner = nullptr);

  // The entries of Source that are not hidden, copied.
  void CopyErrors(const docview::TFMErrorBox& Source);
  // The link followed, or empty.
  const QString& FollowedLink() const { return FFollowedLink; }

  QLabel* TopLabel = nullptr;
  docview::TFMErrorBox* ErrorBox = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  docview::TOnGotoLinkEvent OnGotoLink;

 private:
  QString FFollowedLink;
};

// True when the user goes on; true at once without an error box.
bool AskErrorsExist(const QString& Caption, const QString& TopText, docview::TFMErrorBox* ErrorBox);

// Whether an action must ask first: the box holds an entry of a real error
// range that is not hidden.
bool ErrorsToAskAbout(const docview::TFMErrorBox& ErrorBox);

}  // namespace blankor::dialogs
