/*
 * Asks which file a set of documents goes into and which of them take part. A caller hands over
 * the documents, then the file name, runs the dialog, and afterwards reads back the ticked
 * documents and the name. The list rows point at the documents held in FMojeDokumentyDoZapisu, and
 * the row ticks are the sole record of the choice. The order matters because the context check box
 * is worked out when the name is set, not when the documents are.
 */
#include "dialogs/save_query_to_file_form.h"

#include <algorithm>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app/guarded_connect.h"
#include "core/ui/kemo_lib_list_box.h"

namespace blankor::dialogs {

using namespace Qt::StringLiterals;

namespace {

// The row holds a bare pointer without a reference of its own; FMojeDokumentyDoZapisu keeps the
// document alive, so the rows and that list must be replaced together.
shell::IMojDokument* DocumentOf(const QListWidgetItem* item) {
  return static_cast<shell::IMojDokument*>(item->data(Qt::UserRole).value<void*>());
}

}  // namespace

TSaveQueryToFileForm::TSaveQueryToFileForm(QWidget* owner) : QDialog(owner) {
  setObjectName(u"SaveQueryToFileForm"_s);
  setWindowTitle(u"Czy zapisać do pliku?"_s);
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  resize(469, 210);
  auto* layout = new QVBoxLayout(this);
  auto* fileRow = new QHBoxLayout;
  Label1 = new QLabel(u"Do pliku:"_s, this);
  Edit1 = new QLineEdit(this);
  // Read-only and outside the focus chain, so the name changes through SetFileName and not by
  // typing.
  Edit1->setReadOnly(true);
  Edit1->setFocusPolicy(Qt::NoFocus);
  Button4 = new QPushButton(u"..."_s, this);
  // Without autoDefault, Enter does not press this button even when it has the focus; Button1
  // stays the default.
  Button4->setAutoDefault(false);
  fileRow->addWidget(Label1);
  fileRow->addWidget(Edit1, 1);
  fileRow->addWidget(Button4);
  layout->addLayout(fileRow);
  ListBox = new core::TKemoLibFMXListBox(this);
  QFont font = ListBox->font();
  font.setPointSize(12);
  ListBox->SetFont(font);
  layout->addWidget(ListBox, 1);
  auto* buttons = new QHBoxLayout;
  c_SaveDateArea = new QCheckBox(u"Zapisz z kontekstem"_s, this);
  Button1 = new QPushButton(u"Zapisz zaznaczone"_s, this);
  Button1->setDefault(true);
  Button2 = new QPushButton(u"Anuluj"_s, this);
  Button2->setAutoDefault(false);
  buttons->addWidget(c_SaveDateArea);
  buttons->addStretch(1);
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  layout->addLayout(buttons);

  SaveDialog1.Title = u"Wpisz nazwę pliku"_s;
  SaveDialog1.DefaultExt = u"BLANKOR"_s;
  SaveDialog1.Filter = u"Plik danych programu BLANKOR (*.BLANKOR)"_s;

  core::GuardedConnect(ListBox, &QListWidget::itemChanged, this, [this] { UpdateButtons(); });
  core::GuardedConnect(Button1, &QPushButton::clicked, this, [this] { SaveClick(); });
  core::GuardedConnect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  core::GuardedConnect(Button4, &QPushButton::clicked, this, [this] { ChooseFileClick(); });
  SetFileName(QString());
  ListBox->setFocus();
}

void TSaveQueryToFileForm::SetMojeDokumentyDoZapisu(const shell::TMojeDokumenty& Value) {
  FMojeDokumentyDoZapisu = Value;
  // Filling the rows would emit itemChanged again and again; the signals are held back and
  // UpdateButtons runs once at the end.
  const QSignalBlocker quiet(ListBox);
  ListBox->clear();
  for (const IntfPtr<shell::IMojDokument>& document : FMojeDokumentyDoZapisu) {
    auto* item = new QListWidgetItem(document->GetDefFormul()->GetShortCaption(), ListBox);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
    item->setData(Qt::UserRole, QVariant::fromValue<void*>(document.get()));
  }
  UpdateButtons();
}

shell::TMojeDokumenty TSaveQueryToFileForm::MojeDokumentyDoZapisu() const {
  shell::TMojeDokumenty ticked;
  for (int i = 0; i < ListBox->count(); ++i)
    if (ListBox->item(i)->checkState() == Qt::Checked)
      ticked.push_back(IntfPtr<shell::IMojDokument>(DocumentOf(ListBox->item(i))));
  return ticked;
}

QString TSaveQueryToFileForm::FileName() const {
  return Edit1->text();
}

void TSaveQueryToFileForm::SetFileName(const QString& Value) {
  Edit1->setText(Value);
  c_SaveDateArea->setChecked(false);
  c_SaveDateArea->setEnabled(
      std::any_of(FMojeDokumentyDoZapisu.begin(), FMojeDokumentyDoZapisu.end(),
                  [](const IntfPtr<shell::IMojDokument>& document) {
                    return !document->GetDaneDokumentu()->GetDataArea().isEmpty();
                  }));
}

// The search stops at the first tick; an empty list leaves the save button disabled.
void TSaveQueryToFileForm::UpdateButtons() {
  bool anyTicked = false;
  for (int i = 0; i < ListBox->count() && !anyTicked; ++i)
    anyTicked = ListBox->item(i)->checkState() == Qt::Checked;
  Button1->setEnabled(anyTicked);
}

// Without a name the file dialog comes first; cancelling it returns before accept(), so this
// window stays open with its ticks.
void TSaveQueryToFileForm::SaveClick() {
  if (FileName().isEmpty()) {
    SaveDialog1.FileName.clear();
    if (!SaveDialog1.Execute(this))
      return;
    SetFileName(SaveDialog1.FileName);
  }
  accept();
}

void TSaveQueryToFileForm::ChooseFileClick() {
  SaveDialog1.FileName = FileName();
  if (SaveDialog1.Execute(this))
    SetFileName(SaveDialog1.FileName);
}

}  // namespace blankor::dialogs
