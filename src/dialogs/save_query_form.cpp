/*
 * Asks the user which documents to save or rename, under what names and in which contexts. The
 * window is shared between callers; the mode is set first, because SetMojeDokumentyDoZapisu ticks
 * the items by it, then the documents and the contexts. Edits in the list pass through
 * ItemChanged, which keeps names to one line, lets ItemRenamed judge them and refreshes the save
 * button; FFilling silences it while the code itself changes items. Once the window is accepted,
 * MojeDokumentyDoZapisu gives the chosen documents with their new names written in, and DataArea
 * the contexts as one comma text.
 */
#include "dialogs/save_query_form.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app/guarded_connect.h"
#include "core/app/message_boxes.h"
#include "core/app/window_routines.h"
#include "core/text/text_utils.h"
#include "dialogs/dialog_services.h"
#include "dialogs/wybor_kontekstu_form.h"
#include "platform/message_box.h"
#include "platform/wide_text.h"
#include "shell/login_manager.h"

namespace blankor::dialogs {

using namespace Qt::StringLiterals;
using shell::TSaveQueryFormMode;

namespace {

constexpr int kDocumentRole = Qt::UserRole;
// The text the item had before the last edit, to tell a rename from a tick.
constexpr int kLastTextRole = Qt::UserRole + 1;

// QPointer turns null by itself when the window is destroyed, for example along with its owner, so
// the next request makes a new one.
QPointer<TSaveQueryForm>& Instance() {
  static QPointer<TSaveQueryForm> instance;
  return instance;
}

bool IsPartOfSet(shell::IMojDokument& document) {
  const IntfPtr<docview::IGorv5DaneDokumentu> data = document.GetDaneDokumentu();
  const IntfPtr<calc::IPelvor_Doc> doc = data ? data->GetPelvor_Doc() : nullptr;
  return doc && (doc->ChildDocCount() > 0 || doc->ParentDocCount() > 0);
}

QString QuotedLogin() {
  const QString login = GetManagerLogowania().Login();
  return login.isEmpty() ? QString() : u'"' + login + u'"';
}

void NoPermissionBox(const QString& what, int32_t flags) {
  core::MessageBoxByIcon(u"Użytkownik "_s + QuotedLogin() + what + u'"', flags);
}

}  // namespace

TSaveQueryTexts SaveQueryTexts(TSaveQueryFormMode mode, int32_t count, int32_t setCount) {
  // n1 follows "w" and n2 follows words such as "nazwy", so each wording is kept in two Polish
  // cases. Three documents with setCount 0 name forms alone, with 3 sets alone, and with 1 both.
  QString n1;
  QString n2;
  if (count == 1) {
    n1 = setCount > 0 ? u"zestawie formularzy"_s : u"formularzu"_s;
    n2 = setCount > 0 ? u"zestawu formularzy"_s : u"formularza"_s;
  } else if (setCount == 0) {
    n1 = u"formularzach"_s;
    n2 = u"formularzy"_s;
  } else if (setCount == count) {
    n1 = u"zestawach formularzy"_s;
    n2 = u"zestawów formularzy"_s;
  } else {
    n1 = u"zestawach i formularzach"_s;
    n2 = u"zestawów i formularzy"_s;
  }
  const bool one = count == 1;
  TSaveQueryTexts texts{{}, {}, u"Zapisz"_s, u"Nie zapisuj"_s, false, u"Anuluj"_s, true};
  switch (mode) {
    case TSaveQueryFormMode::sqfm_saveModified:
      texts.Caption = u"Czy zapisać?"_s;
      texts.Title = one ? u"Dane w "_s + n1 + u" uległy modyfikacji."_s
                        : u"W następujących "_s + n1 +
                              u" dane uległy modyfikacji - zaznaczone zostaną zapisane."_s;
      texts.NoSaveVisible = true;
      break;
    case TSaveQueryFormMode::sqfm_save:
      texts.Caption = u"Czy zapisać?"_s;
      texts.Title = one ? u"Zweryfikuj nazwę zapisywanego "_s + n2 + u'.'
                        : u"Zweryfikuj nazwy zapisywanych "_s + n2 + u'.';
      break;
    case TSaveQueryFormMode::sqfm_saveAs:
      texts.Caption = u"Czy zapisać jako?"_s;
      texts.Title = one ? u"Nadaj nową nazwę dla kopii "_s + n2 + u'.'
                        : u"Nadaj nowe nazwy dla kopiowanych "_s + n2 + u'.';
      break;
    case TSaveQueryFormMode::sqfm_rename:
      texts.Caption = u"Czy zmienić nazwy?"_s;
      texts.Title = (one ? u"Zmień nazwę "_s : u"Zmień nazwy "_s) + n2 + u'.';
      texts.SaveButton = u"Zmień"_s;
      texts.NoSaveButton = u"Nie zmieniaj"_s;
      break;
    // Caption and Title stay empty here, which makes UpdateTexts keep what the window already
    // shows.
    case TSaveQueryFormMode::sqfm_SaveToFile:
      break;
    case TSaveQueryFormMode::sqfm_saveBeforeSend:
      texts.Caption = u"Zapisywanie danych"_s;
      texts.Title = u"Zapisz dane przed wysłaniem."_s;
      texts.CancelButton = u"Przerwij"_s;
      texts.CheckBoxes = false;
      break;
  }
  return texts;
}

QString ContextButtonText(int32_t index, int32_t lineCount, const QString& name) {
  // The first line is numbered only when there are more: one line reads "w kontekście: X", two
  // read "w kontekście 1: X" and "w kontekście 2: Y".
  if (index == 0)
    return u"w kontekście"_s + (lineCount > 1 ? u" 1"_s : QString()) + u": "_s + name;
  return u"w kontekście "_s + QString::number(index + 1) + u": "_s + name;
}

TSaveQueryForm::TSaveQueryForm(QWidget* owner) : QDialog(owner), ChooseContextProc(&ChooseContext) {
  setObjectName(u"SaveQueryForm"_s);
  setWindowTitle(u"Czy zapisać?"_s);
  BuildControls();
  // The timeout comes only once the event loop runs, which gives the caller time to set the mode
  // and the documents that Timer1Timer looks at.
  Timer1.setSingleShot(true);
  Timer1.setInterval(10);
  core::GuardedConnect(&Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
  Timer1.start();
}

TSaveQueryForm::~TSaveQueryForm() {
  // The QPointer still holds the window during this destructor; clearing it keeps a half-destroyed
  // window from being handed out.
  if (Instance() == this)
    Instance() = nullptr;
}

TSaveQueryForm* TSaveQueryForm::GetSaveQueryForm(QWidget* ParentForm) {
  // Only the call that makes the window sets its owner; later ones change FParent alone. Mode,
  // documents and contexts of the last use remain, so each caller sets them again.
  if (!Instance())
    Instance() = new TSaveQueryForm(ParentForm);
  Instance()->FParent = ParentForm;
  return Instance();
}

TSaveQueryForm* TSaveQueryForm::GetSaveQueryFormForWindow(uintptr_t ParentWindowHandle) {
  if (!Instance()) {
    Instance() = new TSaveQueryForm;
    core::OwnByApplication(Instance());
  }
  Instance()->FParentWindowHandle = ParentWindowHandle;
  return Instance();
}

void TSaveQueryForm::BuildControls() {
  auto* column = new QVBoxLayout(this);
  TitleLabel = new QLabel(u"-"_s, this);
  TitleLabel->setObjectName(u"TitleLabel"_s);
  TitleLabel->setWordWrap(true);
  column->addWidget(TitleLabel);

  ListBox = new QListWidget(this);
  ListBox->setObjectName(u"ListBox"_s);
  ListBox->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  ListBox->setContextMenuPolicy(Qt::CustomContextMenu);
  column->addWidget(ListBox, 1);
  PopupMenu1 = new QMenu(this);
  core::GuardedConnect(PopupMenu1->addAction(u"Zmień nazwę"_s), &QAction::triggered, this,
                       [this] { EditCurrentItem(); });
  PopupMenu1->addAction(u"Nie rób nic"_s);
  // The list reports the position in its viewport's coordinates, so the viewport does the mapping.
  core::GuardedConnect(
      ListBox, &QWidget::customContextMenuRequested, this,
      [this](const QPoint& at) { PopupMenu1->popup(ListBox->viewport()->mapToGlobal(at)); });
  core::GuardedConnect(ListBox, &QListWidget::itemChanged, this,
                       [this](QListWidgetItem* item) { ItemChanged(item); });

  auto* contextsRow = new QHBoxLayout;
  l_konteksty = new QWidget(this);
  l_konteksty->setObjectName(u"l_konteksty"_s);
  FContextsLayout = new QVBoxLayout(l_konteksty);
  FContextsLayout->setContentsMargins(0, 0, 0, 0);
  FContextsLayout->setSpacing(1);
  b_kontekst = new QPushButton(u"w kontekście:"_s, l_konteksty);
  b_kontekst->setObjectName(u"b_kontekst"_s);
  FContextsLayout->addWidget(b_kontekst);
  core::GuardedConnect(b_kontekst, &QPushButton::clicked, this, [this] { ContextButtonClick(0); });
  contextsRow->addWidget(l_konteksty, 1);
  // Its parent is the window and not l_konteksty, because ContextButtons takes each push button
  // directly under l_konteksty for a context line.
  b_AddKontekst = new QPushButton(u"+"_s, this);
  b_AddKontekst->setObjectName(u"b_AddKontekst"_s);
  core::GuardedConnect(b_AddKontekst, &QPushButton::clicked, this, [this] { AddContextClick(); });
  contextsRow->addWidget(b_AddKontekst, 0, Qt::AlignTop);
  column->addLayout(contextsRow);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  bSave = new QPushButton(u"Zapisz zaznaczone"_s, this);
  bSave->setObjectName(u"bSave"_s);
  bSave->setDefault(true);
  core::GuardedConnect(bSave, &QPushButton::clicked, this, [this] { bSaveClick(); });
  bNoSave = new QPushButton(u"Nie zapisuj"_s, this);
  bNoSave->setObjectName(u"bNoSave"_s);
  core::GuardedConnect(bNoSave, &QPushButton::clicked, this, [this] { bNoSaveClick(); });
  Button2 = new QPushButton(u"Anuluj"_s, this);
  Button2->setObjectName(u"Button2"_s);
  core::GuardedConnect(Button2, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addWidget(bSave);
  buttons->addWidget(bNoSave);
  buttons->addWidget(Button2);
  column->addLayout(buttons);

  const bool cardFile = GetKartManager() != nullptr;
  b_kontekst->setEnabled(cardFile);
  b_AddKontekst->setEnabled(cardFile);
  resize(480, 320);
}

shell::IMojDokument* TSaveQueryForm::DocumentOf(const QListWidgetItem& item) const {
  // The pointer returned is borrowed from FMojeDokumentyDoZapisu, so it must not be kept past the
  // next change of that list.
  const int index = item.data(kDocumentRole).toInt();
  return index >= 0 && index < static_cast<int>(FMojeDokumentyDoZapisu.size())
             ? FMojeDokumentyDoZapisu[index].get()
             : nullptr;
}

void TSaveQueryForm::SetMojeDokumentyDoZapisu(const shell::TMojeDokumenty& value) {
  FMojeDokumentyDoZapisu = value;
  // An item joins the list as it is made, so the settings below raise itemChanged; without
  // FFilling, ItemChanged would take the fresh text for a rename, as kLastTextRole is still empty.
  FFilling = true;
  ListBox->clear();
  for (size_t i = 0; i < value.size(); ++i) {
    auto* item = new QListWidgetItem(value[i]->GetUserCaption(), ListBox);
    item->setFlags(item->flags() | Qt::ItemIsEditable | Qt::ItemIsUserCheckable);
    item->setData(kDocumentRole, static_cast<int>(i));
    item->setData(kLastTextRole, item->text());
    // In rename mode an item gets its tick from ItemRenamed, once its name differs from the
    // document's.
    item->setCheckState(FMode == TSaveQueryFormMode::sqfm_rename ? Qt::Unchecked : Qt::Checked);
  }
  FFilling = false;
  UpdateSaveButton();
  UpdateTexts();
}

// Reading the result also writes the edited names into the documents, so it belongs after the
// window is accepted. Without check boxes the ticks are ignored and the whole list is returned.
shell::TMojeDokumenty TSaveQueryForm::MojeDokumentyDoZapisu() const {
  shell::TMojeDokumenty checked;
  for (int i = 0; i < ListBox->count(); ++i) {
    const QListWidgetItem& item = *ListBox->item(i);
    shell::IMojDokument* document = DocumentOf(item);
    if (document == nullptr || (FCheckBoxes && item.checkState() != Qt::Checked))
      continue;
    document->SetUserCaption(item.text());
    checked.push_back(IntfPtr<shell::IMojDokument>(document));
  }
  return checked;
}

void TSaveQueryForm::SetMode(TSaveQueryFormMode value) {
  FMode = value;
  UpdateTexts();
}

void TSaveQueryForm::UpdateTexts() {
  int32_t sets = 0;
  for (const IntfPtr<shell::IMojDokument>& document : FMojeDokumentyDoZapisu)
    sets += IsPartOfSet(*document) ? 1 : 0;
  const TSaveQueryTexts texts =
      SaveQueryTexts(FMode, static_cast<int32_t>(FMojeDokumentyDoZapisu.size()), sets);
  if (!texts.Caption.isEmpty())
    setWindowTitle(texts.Caption);
  if (!texts.Title.isEmpty())
    TitleLabel->setText(texts.Title);
  bSave->setText(texts.SaveButton);
  bNoSave->setText(texts.NoSaveButton);
  bNoSave->setVisible(texts.NoSaveVisible);
  Button2->setText(texts.CancelButton);
  FCheckBoxes = texts.CheckBoxes;
  FFilling = true;
  for (int i = 0; i < ListBox->count(); ++i) {
    QListWidgetItem& item = *ListBox->item(i);
    // The flag governs whether the user can tick, while an empty check state removes the box
    // itself. An empty state reads as Unchecked, so items that went through a mode without boxes
    // come back unticked when boxes return.
    if (texts.CheckBoxes)
      item.setFlags(item.flags() | Qt::ItemIsUserCheckable);
    else
      item.setFlags(item.flags() & ~Qt::ItemIsUserCheckable);
    // Without check boxes every document is saved.
    item.setData(Qt::CheckStateRole, texts.CheckBoxes ? QVariant(item.checkState()) : QVariant());
  }
  FFilling = false;
  UpdateSaveButton();
}

void TSaveQueryForm::UpdateSaveButton() {
  bool any = false;
  for (int i = 0; i < ListBox->count() && !any; ++i)
    any = ListBox->item(i)->checkState() == Qt::Checked;
  // With boxes at least one tick is needed, so a rename window starts with the button off. Without
  // boxes it is on whatever the list holds.
  bSave->setEnabled(any || !FCheckBoxes);
}

void TSaveQueryForm::EditCurrentItem() {
  if (QListWidgetItem* item = ListBox->currentItem())
    ListBox->editItem(item);
}

void TSaveQueryForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space && ListBox->hasFocus() && ListBox->currentItem()) {
    QListWidgetItem* item = ListBox->currentItem();
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    return;
  }
  QDialog::keyPressEvent(event);
}

void TSaveQueryForm::ItemChanged(QListWidgetItem* item) {
  if (FFilling || item == nullptr)
    return;
  // A name is one line, typed or pasted.
  if (const QString oneLine = core::OnOneLine(item->text()); oneLine != item->text()) {
    // setText raises ItemChanged again and that inner call handles the rename, so this one ends.
    // OnOneLine must leave its own result unchanged, or the calls would never stop.
    item->setText(oneLine);
    return;
  }
  // kLastTextRole is updated after ItemRenamed, which needs the old text to undo a refused rename.
  // Storing it raises itemChanged once more, but by then the texts are equal.
  if (item->text() != item->data(kLastTextRole).toString()) {
    if (shell::IMojDokument* document = DocumentOf(*item))
      ItemRenamed(*item, *document);
    item->setData(kLastTextRole, item->text());
  }
  UpdateSaveButton();
}

void TSaveQueryForm::ItemRenamed(QListWidgetItem& item, shell::IMojDokument& document) {
  if (FMode != TSaveQueryFormMode::sqfm_rename)
    return;
  const IntfPtr<docview::IGorv5DaneDokumentu> data = document.GetDaneDokumentu();
  const QString context = data ? data->GetDataArea() : QString();
  FFilling = true;
  // The levels are compared by their order, and the right is asked for the document's own context,
  // not for those chosen in the window. A refusal puts the old name back and leaves the tick
  // alone.
  if (GetUserPermission(context) < TKartotekaUserPermission::kup_Create) {
    NoPermissionBox(u" nie ma uprawnień do zmiany nazwy danych w kontekstach."_s,
                    platform::MB_ICONINFORMATION);
    item.setText(item.data(kLastTextRole).toString());
    FFilling = false;
    return;
  }
  if (item.text().isEmpty()) {
    const IntfPtr<calc::IPelvor_Doc> doc = data ? data->GetPelvor_Doc() : nullptr;
    QString caption = doc ? doc->DefaultCaption(false) : QString();
    if (caption.isEmpty() && document.GetDefFormul())
      caption = document.GetDefFormul()->GetShortCaption();
    item.setText(caption);
  }
  // "Plan" changed to "Plan 2" gets a tick and, typed back to "Plan", loses it. A name left empty
  // has by now been replaced by the default caption or, failing that, the form's short one.
  item.setCheckState(item.text() != document.GetUserCaption() ? Qt::Checked : Qt::Unchecked);
  FFilling = false;
}

QString TSaveQueryForm::DataArea() const {
  // ArrangeContextButtons puts in one empty line when there is no context, so a lone empty line
  // goes out as an empty text.
  if (FDataArea.isEmpty() || (FDataArea.size() == 1 && FDataArea.front().isEmpty()))
    return {};
  platform::TStringList lines;
  lines.SetStrictDelimiter(true);
  for (const QString& line : FDataArea)
    lines.Add(line);
  return lines.CommaText();
}

void TSaveQueryForm::SetDataArea(const QString& value) {
  platform::TStringList lines;
  lines.SetStrictDelimiter(true);
  lines.SetCommaText(value);
  FDataArea.clear();
  for (qsizetype i = 0; i < lines.Count(); ++i)
    FDataArea << lines.Strings(i);
  // Buttons are matched to the lines before they get their texts, as UpdateContextButtons pairs
  // them by index and passes over a line without a button. An empty value ends as one empty line
  // with one button.
  ArrangeContextButtons();
  UpdateContextsList(false);
  UpdateContextButtons();
}

QList<QPushButton*> TSaveQueryForm::ContextButtons() const {
  // Children come in the order they were added, so a button's place here is its line number.
  return l_konteksty->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly);
}

void TSaveQueryForm::ArrangeContextButtons() {
  // With at least one line present, the removal loop below never reaches b_kontekst, so that
  // member stays valid.
  if (FDataArea.isEmpty())
    FDataArea << QString();
  QList<QPushButton*> buttons = ContextButtons();
  const int heightBefore = l_konteksty->sizeHint().height();
  // Buttons come and go only at the end, so the line number each handler captured stays right.
  // When B is removed from A, B, C, the third button goes and the second later takes the text of
  // C.
  for (qsizetype line = buttons.size(); line < FDataArea.size(); ++line) {
    auto* button = new QPushButton(l_konteksty);
    button->setObjectName(u"b_kontekst"_s + QString::number(line));
    button->setEnabled(b_kontekst->isEnabled());
    FContextsLayout->addWidget(button);
    core::GuardedConnect(button, &QPushButton::clicked, this,
                         [this, line] { ContextButtonClick(line); });
    buttons << button;
  }
  while (buttons.size() > FDataArea.size())
    delete buttons.takeLast();
  // Growing by the height of the new buttons keeps the document list from shrinking; when buttons
  // go, the window keeps its size.
  const int grown = l_konteksty->sizeHint().height() - heightBefore;
  if (grown > 0 && isVisible())
    resize(width(), height() + grown);
}

QString TSaveQueryForm::ContextName(const QString& line) const {
  if (line == u"*"_s)
    return u"różne konteksty"_s;
  // Names are tried in turn: the quick access caption with its tabs made spaces, then
  // ContextCaption, and at last the raw line, so a filled line never gives an empty name.
  if (!line.isEmpty())
    if (const IntfPtr<IKarotekaPodmiotowQuickAccess_IntfV02> access = GetQuickAccessV02()) {
      BSTR caption = nullptr;
      access->GetCaption(reinterpret_cast<const char16_t*>(line.utf16()), &caption);
      const QString name = platform::TakeBSTR(caption).replace(u'\t', u"  "_s);
      if (!name.isEmpty())
        return name;
    }
  const QString name = ContextCaption(line);
  return name.isEmpty() ? line : name;
}

void TSaveQueryForm::UpdateContextButtons() {
  const QList<QPushButton*> buttons = ContextButtons();
  for (qsizetype line = 0; line < FDataArea.size() && line < buttons.size(); ++line) {
    QPushButton& button = *buttons[line];
    button.setText(ContextButtonText(static_cast<int32_t>(line),
                                     static_cast<int32_t>(FDataArea.size()),
                                     ContextName(FDataArea[line])));
    QFont bold = button.font();
    bold.setBold(true);
    button.setFont(bold);
  }
}

void TSaveQueryForm::ContextButtonClick(int32_t line) {
  if (UpdateContextsList(false) == nullptr || !ChooseContextProc)
    return;
  QString chosen = FDataArea.value(line);
  if (!ChooseContextProc(this, chosen, DataArea() == u"*"_s))
    return;
  // An empty choice removes the line if others remain, while a lone line is kept and becomes
  // empty. From A and B, clearing A leaves B on the first button.
  if (FDataArea.size() > 1 && chosen.isEmpty()) {
    FDataArea.removeAt(line);
    ArrangeContextButtons();
  } else if (line < FDataArea.size()) {
    FDataArea[line] = chosen;
  }
  UpdateContextButtons();
}

void TSaveQueryForm::AddContextClick() {
  if (!ChooseContextProc)
    return;
  QString chosen;
  if (!ChooseContextProc(this, chosen, false) || chosen.isEmpty())
    return;
  // An empty line is filled before a new one is made: from one empty line, adding A reuses its
  // button, and adding B then makes a second.
  if (const qsizetype empty = FDataArea.indexOf(QString()); empty >= 0)
    FDataArea[empty] = chosen;
  else
    FDataArea << chosen;
  ArrangeContextButtons();
  UpdateContextButtons();
}

void TSaveQueryForm::bSaveClick() {
  const QString dataArea = DataArea();
  // In rename mode a document whose own context differs from the chosen text needs kup_Create in
  // both. Documents are checked whether ticked or not, and one refusal stops the whole save.
  if (FMode == TSaveQueryFormMode::sqfm_rename)
    for (const IntfPtr<shell::IMojDokument>& document : FMojeDokumentyDoZapisu) {
      const QString own = document->GetDaneDokumentu()->GetDataArea();
      if (own == dataArea)
        continue;
      if (GetUserPermission(own) < TKartotekaUserPermission::kup_Create ||
          GetUserPermission(dataArea) < TKartotekaUserPermission::kup_Create) {
        NoPermissionBox(u" nie ma uprawnień do zmiany w kontekstach."_s,
                        platform::MB_ICONINFORMATION);
        return;
      }
    }
  if (GetUserPermission(dataArea) < TKartotekaUserPermission::kup_ReadWrite) {
    NoPermissionBox(u" nie ma uprawnień do zapisywania danych w kontekstach."_s,
                    platform::MB_ICONINFORMATION);
    return;
  }
  // An open in-place editor hands its text over first.
  if (QWidget* editor = ListBox->focusWidget(); editor && editor != ListBox)
    ListBox->setFocus();
  accept();
}

void TSaveQueryForm::bNoSaveClick() {
  // This accepts as well, with nothing ticked, so the caller can tell "Nie zapisuj" from "Anuluj",
  // which rejects. FFilling spares a run of ItemChanged for each item.
  FFilling = true;
  for (int i = 0; i < ListBox->count(); ++i)
    ListBox->item(i)->setCheckState(Qt::Unchecked);
  FFilling = false;
  accept();
}

void TSaveQueryForm::Timer1Timer() {
  // The first name becomes current, so the edit key works on it at once.
  if ((FMode == TSaveQueryFormMode::sqfm_saveAs || FMode == TSaveQueryFormMode::sqfm_rename) &&
      ListBox->count() > 0) {
    ListBox->setFocus();
    ListBox->setCurrentRow(0);
  }
}

}  // namespace blankor::dialogs
