/*
 * Shows a copy of the caller's visible errors in a modal window and asks whether to go on.
 * AskErrorsExist fills the form, runs it and returns true only for "OK". A clicked link is
 * remembered and closes the form as a refusal; the caller's own handler runs after that, with the
 * caller's box as sender. ErrorsToAskAbout lets a caller test whether the question is needed.
 */
#include "dialogs/errors_exist_query_form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/app/guarded_connect.h"
#include "shell/shell_utils.h"

namespace blankor::dialogs {

using namespace Qt::StringLiterals;
using docview::TPelvor_ErrorRange;

TErrorsExistsQueryForm::TErrorsExistsQueryForm(QWidget* owner) : QDialog(owner) {
  setObjectName(u"ErrorsExistsQueryForm"_s);
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  resize(576, 232);
  auto* layout = new QVBoxLayout(this);
  TopLabel = new QLabel(this);
  // The text is read as markup, so a caller must escape a literal "<" or "&".
  TopLabel->setTextFormat(Qt::RichText);
  QFont bold = TopLabel->font();
  bold.setBold(true);
  bold.setPointSize(12);
  TopLabel->setFont(bold);
  layout->addWidget(TopLabel);
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ErrorBox = new docview::TFMErrorBox;
  ErrorBox->SetFontSize(12);
  ErrorBox->SetAutoHeight(true);
  ErrorBox->SetAutoWidth(true);
  ErrorBox->SetHidenVisible(false);
  // The box is created without a parent; the scroll area takes ownership of it here.
  scroll->setWidget(ErrorBox);
  layout->addWidget(scroll, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  Button1 = new QPushButton(u"OK"_s, this);
  Button2 = new QPushButton(u"Wróć"_s, this);
  for (QPushButton* button : {Button1, Button2}) {
    // The buttons take no focus, so clicking one does not move it away from the error box.
    button->setFocusPolicy(Qt::NoFocus);
    buttons->addWidget(button);
  }
  Button1->setDefault(true);
  layout->addLayout(buttons);
  core::GuardedConnect(Button1, &QPushButton::clicked, this, &QDialog::accept);
  core::GuardedConnect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  // The window closes first; the caller's box follows the link afterwards.
  ErrorBox->OnGotoLink = [this](QObject*, const QString& link) {
    FFollowedLink = link;
    reject();
  };
  ErrorBox->setFocus();
}

// Appends to what the form already holds, so call it once per form. Arrange runs after the last
// error is added.
void TErrorsExistsQueryForm::CopyErrors(const docview::TFMErrorBox& Source) {
  for (int i = 0; i < Source.Count(); ++i)
    if (const docview::TErrRec rec = Source.GetErrRec(i); !rec.Hide)
      ErrorBox->AddError(rec.ID, rec.Text, rec.ErrRange, rec.TextExt, rec.Link, 0);
  ErrorBox->Arrange();
}

bool AskErrorsExist(const QString& Caption, const QString& TopText,
                    docview::TFMErrorBox* ErrorBox) {
  // With no error box there is nothing to ask, and the caller may go on.
  if (!ErrorBox)
    return true;
  TErrorsExistsQueryForm question;
  shell::CenterOverActiveForm(&question);
  question.setWindowTitle(Caption);
  question.TopLabel->setText(TopText);
  // Kept on the form, not on its box, whose own handler only records the link and closes the
  // window.
  question.OnGotoLink = ErrorBox->OnGotoLink;
  question.CopyErrors(*ErrorBox);
  const bool goOn = question.exec() == QDialog::Accepted;
  // The link is empty when a button closed the window. Following a link still returns false, so
  // the caller's operation stops while the user goes to the error.
  if (!question.FollowedLink().isEmpty() && question.OnGotoLink)
    question.OnGotoLink(ErrorBox, question.FollowedLink());
  return goOn;
}

bool ErrorsToAskAbout(const docview::TFMErrorBox& ErrorBox) {
  // One error in the low, middle or high range is enough; other ranges do not raise the question.
  return ErrorBox.ErrorCount(true, {TPelvor_ErrorRange::er_Low, TPelvor_ErrorRange::er_Mid,
                                    TPelvor_ErrorRange::er_High}) > 0;
}

}  // namespace blankor::dialogs
