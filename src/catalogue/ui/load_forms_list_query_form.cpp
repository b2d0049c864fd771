/*
 * Asks which data to fetch in a modal dialog built on the stack for one question. AskLoadFormsList
 * loads the caller's flags into the check boxes, runs the dialog and writes the boxes back to the
 * same flags. Meanwhile every toggle of the three data boxes goes through c_Change, which keeps
 * the accept button's text in step with the choice.
 */
#include "catalogue/ui/load_forms_list_query_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app/guarded_connect.h"

using namespace Qt::StringLiterals;

namespace blankor::modules {

TLoadFormsListQueryForm::TLoadFormsListQueryForm(QWidget* owner)
    : QDialog(owner),
      c_FormsList(new QCheckBox(u"aktualną listę dostępnych formularzy?"_s, this)),
      c_AppNews(new QCheckBox(u"Informacje o najnowszej wersji programu"_s, this)),
      c_ServiceNews(new QCheckBox(u"Najnowsze wiadomości serwisowe"_s, this)),
      cSaveResult(new QCheckBox(u"Zapamiętaj wybór i nie pytaj więcej."_s, this)),
      bOK(new QPushButton(u"Pobierz"_s, this)) {
  setWindowTitle(u"Pobieranie danych z internetu"_s);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(364, 170);
  auto* question = new QLabel(u"Czy pobrać?"_s, this);
  QFont font = question->font();
  font.setPointSize(13);
  question->setFont(font);
  question->setAlignment(Qt::AlignCenter);
  // The user cannot change this box, so ServiceNews comes back with the value the caller gave.
  c_ServiceNews->setEnabled(false);
  auto* cancel = new QPushButton(u"Anuluj"_s, this);
  bOK->setDefault(true);
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(2);
  layout->addWidget(question);
  for (QCheckBox* box : {c_FormsList, c_AppNews, c_ServiceNews}) {
    layout->addWidget(box);
    core::GuardedConnect(box, &QCheckBox::toggled, this, [this] { c_Change(); });
  }
  layout->addStretch();
  layout->addWidget(cSaveResult);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(bOK);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  core::GuardedConnect(bOK, &QPushButton::clicked, this, &QDialog::accept);
  core::GuardedConnect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TLoadFormsListQueryForm::c_Change() {
  // A ticked but disabled service box does not count: with it alone ticked, the button reads "Nie
  // pobieraj".
  const bool fetch = c_FormsList->isChecked() || c_AppNews->isChecked() ||
                     (c_ServiceNews->isChecked() && c_ServiceNews->isEnabled());
  bOK->setText(fetch ? u"Pobierz"_s : u"Nie pobieraj"_s);
}

bool TLoadFormsListQueryForm::AskLoadFormsList(bool& SaveResult, bool& FormsList, bool& AppNews,
                                               bool& ServiceNews) {
  TLoadFormsListQueryForm form(QApplication::activeWindow());
  form.c_FormsList->setChecked(FormsList);
  form.c_AppNews->setChecked(AppNews);
  form.c_ServiceNews->setChecked(ServiceNews);
  // Needed because setChecked emits toggled only on a change: with all flags false no signal
  // comes, and the button would keep the "Pobierz" it was built with.
  form.c_Change();
  const bool ok = form.exec() == QDialog::Accepted;
  // The flags are overwritten after a cancel as well, so the caller must look at the result before
  // using them.
  FormsList = form.c_FormsList->isChecked();
  AppNews = form.c_AppNews->isChecked();
  ServiceNews = form.c_ServiceNews->isChecked();
  SaveResult = form.cSaveResult->isChecked();
  return ok;
}

}  // namespace blankor::modules
