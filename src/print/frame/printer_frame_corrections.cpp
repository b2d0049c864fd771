/*
 * Lets the user pick, make, edit and delete field-position corrections for the form in view of the
 * print frame. ReferenceDocument decides which document the list and the commands stand for; a
 * choice travels from the combo box through ApplyCorrection into the frame's basic pages setup,
 * and ShowCorrections then brings the viewer and the frame up to date. New and edited sets go
 * through the host's modal editor and come back in FieldsCorrectSaved. Setups hold a set by its ID
 * text, an empty ID meaning no correction. MialBycWyborKorekty links a list choice made without a
 * form to the form menu and back.
 */
#include "print/frame/printer_frame_corrections.h"

#include <QComboBox>
#include <QDialog>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QToolButton>

#include "core/app/guarded_connect.h"
#include "core/app/message_boxes.h"
#include "formdef/engine/counted_ref.h"
#include "formdef/forms/formul_data.h"
#include "formdef/forms/formul_definition.h"
#include "formdef/painter/formul_design.h"
#include "platform/exceptions.h"
#include "platform/message_box.h"
#include "print/frame/fields_correct_frame.h"
#include "print/frame/printer_frame.h"

namespace blankor::print {

using formdef::TGorv2CustomFieldsCorrect;
using formdef::TGorv2FormulData;
using formdef::TGorv2FormulDefinition;
using formdef::TGorv2FormulDesign;
using namespace Qt::StringLiterals;

namespace {

constexpr QStringView kUnit = u"UGorv2VCLCustomPrinterFrame";
// The popup opens this far left of its button.
constexpr int kPopupShift = 100;

// Existence is asked first, so the count is never taken from a list that does not exist.
bool AnyUserSet() {
  return formdef::GlobalFieldsCorrectListExists() && formdef::GlobalFieldsCorrectList().Count() > 0;
}

platform::TStringList Lines(const QString& Text) {
  platform::TStringList lines;
  lines.SetText(Text);
  return lines;
}

}  // namespace

// Only the panel and the popup are made here; the main-menu twins stay null until AddMainMenu is
// called, which UpdateCommandStates allows for.
TPrinterFrameCorrections::TPrinterFrameCorrections(TGorv2VCLCustomPrinterFrame& Frame)
    : FFrame(Frame), FLoaded(Frame.OnDataTransfer, &Frame) {
  BuildPanel();
  BuildPopup();
}

TPrinterFrameCorrections::~TPrinterFrameCorrections() = default;

void TPrinterFrameCorrections::BuildPanel() {
  FPanel = new QWidget(&FFrame);
  auto* layout = new QGridLayout(FPanel);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* label = new QLabel(u"Korekta rozmieszczenia pól formularza:"_s, FPanel);
  cb_CorrectFieldList = new QComboBox(FPanel);
  cb_CorrectFieldList->setObjectName(u"cb_CorrectFieldList"_s);
  cb_CorrectFieldList->installEventFilter(this);
  label->setBuddy(cb_CorrectFieldList);
  // QComboBox sends activated only for a choice by the user, so the setCurrentIndex calls in this
  // class do not come back as a new choice.
  core::GuardedConnect(cb_CorrectFieldList, &QComboBox::activated, this,
                       [this](int item) { CorrectFieldListChosen(item); });
  b_CorrectFieldListMenu = new QToolButton(FPanel);
  b_CorrectFieldListMenu->setObjectName(u"b_CorrectFieldListMenu"_s);
  b_CorrectFieldListMenu->setArrowType(Qt::DownArrow);
  core::GuardedConnect(b_CorrectFieldListMenu, &QToolButton::clicked, this, [this] {
    // A menu opened by hand starts a new course: a form picked from it must reopen the menu, not
    // drop down the list for an earlier, abandoned choice.
    MialBycWyborKorekty = false;
    PopupCorrectFieldListMenu();
  });
  layout->addWidget(label, 0, 0, 1, 2);
  layout->addWidget(cb_CorrectFieldList, 1, 0);
  layout->addWidget(b_CorrectFieldListMenu, 1, 1);
  layout->setColumnStretch(0, 1);
}

void TPrinterFrameCorrections::BuildPopup() {
  CorrectFieldListMenu = new QMenu(&FFrame);
  CorrectFieldListMenu->setObjectName(u"CorrectFieldListMenu"_s);
  m_FieldCorrectSelect = CorrectFieldListMenu->addAction(u"Wybierz korektę pól formularza"_s, this,
                                                         [this] { DropDownCorrectFieldList(); });
  AddItems(*CorrectFieldListMenu, m_FieldCorrectInfo1, m_FieldCorrectNew, m_FieldCorrectDuplicate,
           m_FieldCorrectEdit, m_FieldCorrectDelete, true);
}

void TPrinterFrameCorrections::AddMainMenu(QMenu& Parent) {
  m_CorrectFields = Parent.addMenu(u"Korekta pól"_s);
  core::GuardedConnect(m_CorrectFields, &QMenu::aboutToShow, this,
                       [this] { MialBycWyborKorekty = false; });
  AddItems(*m_CorrectFields, m2_FieldCorrectInfo1, m2_FieldCorrectNew, m2_FieldCorrectDuplicate,
           m2_FieldCorrectEdit, m2_FieldCorrectDelete, false);
}

// The pointers come in by reference so that one routine fills the members of either menu. The
// lambdas copy the pointer held at that moment, so each submenu must be made before its connect.
// Both submenus are filled on aboutToShow, because tabs and user sets change while the menus live.
void TPrinterFrameCorrections::AddItems(QMenu& Menu, QMenu*& Info, QAction*& New,
                                        QAction*& Duplicate, QAction*& Edit, QMenu*& Delete,
                                        bool Popup) {
  Info = Menu.addMenu(u"Wskaż formularz dla korekty"_s);
  core::GuardedConnect(Info, &QMenu::aboutToShow, this,
                       [this, Info, Popup] { FillFormChoice(*Info, Popup); });
  Menu.addSeparator();
  New = Menu.addAction(u"Twórz nową korektę"_s, this, [this] { NewCorrection(false); });
  Duplicate = Menu.addAction(u"Twórz nową korektę na podstawie wybranej"_s, this,
                             [this] { NewCorrection(true); });
  Edit = Menu.addAction(u"Edytuj korektę"_s, this, [this] { EditCorrection(); });
  Delete = Menu.addMenu(u"Usuń korektę"_s);
  core::GuardedConnect(Delete, &QMenu::aboutToShow, this,
                       [this, Delete] { FillDeleteMenu(*Delete); });
}

void TPrinterFrameCorrections::LoadUserFieldsCorrect() {
  // Without loaded forms there is nothing to match stored sets against, so the earlier ones are
  // dropped instead of left behind.
  if (FFrame.Formuls() == nullptr) {
    ClearLoadedUserFieldsCorrect();
    return;
  }
  const QStringList problems = FLoaded.Load(*FFrame.Formuls());
  if (!problems.isEmpty())
    core::MessageBoxByIcon(problems.join(u'\n'), platform::MB_OK | platform::MB_ICONWARNING);
}

void TPrinterFrameCorrections::ClearLoadedUserFieldsCorrect() {
  FLoaded.Clear();
}

// A current document is returned even when it has no design, so callers that need one test for it
// themselves. With none current, designs are compared by pointer: three documents of designs A, A,
// A give the first, while A, A, B give null, and so does a first document without a design.
TGorv2FormulData* TPrinterFrameCorrections::ReferenceDocument() const {
  if (TGorv2FormulData* current = FFrame.FormulData())
    return current;
  const TGorv2VCLFormuls* formuls = FFrame.Formuls();
  if (formuls == nullptr || formuls->FormulDataCount() == 0)
    return nullptr;
  TGorv2FormulData* first = formuls->GetFormulData(0);
  const TGorv2FormulDesign* design = first->FormulDesign();
  if (design == nullptr)
    return nullptr;
  for (qsizetype i = 1; i < formuls->FormulDataCount(); ++i)
    if (formuls->GetFormulData(i)->FormulDesign() != design)
      return nullptr;
  return first;
}

TGorv2FormulDesign* TPrinterFrameCorrections::ReferenceDesign() const {
  const TGorv2FormulData* document = ReferenceDocument();
  return document != nullptr ? document->FormulDesign() : nullptr;
}

// The basic setup holds every sheet of the frame's setup and those not
// printed besides, so a set given there reaches the whole document.
QString TPrinterFrameCorrections::CorrectionOf(TGorv2FormulData& Document) const {
  return FFrame.BasicPagesSetup().GetFieldCorrectID(Document.DataID());
}

// Writes the ID under the data ID of each loaded document that shares this one's definition; an
// empty ID takes the correction away. The frame must have its forms loaded, since Formuls() is
// dereferenced without a test.
void TPrinterFrameCorrections::ApplyCorrection(TGorv2FormulData& Document, const QString& ID) {
  const TGorv2VCLFormuls& formuls = *FFrame.Formuls();
  for (qsizetype i = 0; i < formuls.FormulDataCount(); ++i) {
    TGorv2FormulData* other = formuls.GetFormulData(i);
    if (other->FormulDefinition() == Document.FormulDefinition())
      FFrame.BasicPagesSetup().SetFieldCorrectID(other->DataID(), ID);
  }
}

// The viewer takes up the changed IDs before the frame refreshes and the pages are repainted, so
// this must follow the change in the setup.
void TPrinterFrameCorrections::ShowCorrections() {
  FFrame.PrintDocumentViewer->UpdateFieldCorrect();
  FFrame.UpdateFrame();
  FFrame.PrintDocumentViewer->UpdateAndRepaint(true);
}

// Rebuilds the rows only; UpdateCommandStates selects the document's set afterwards. Rows for sets
// carry their ID as item data, while the notices and the "no correction" row carry none. Both
// CorrectFieldListChosen and UpdateCommandStates rely on that difference.
void TPrinterFrameCorrections::Updatecb_CorrectFieldList() {
  cb_CorrectFieldList->clear();
  const TGorv2FormulDesign* design = ReferenceDesign();
  if (design == nullptr) {
    cb_CorrectFieldList->addItem(u"Zaznaczono \"Wszystkie\" - wskaż formularz do korekty."_s);
    cb_CorrectFieldList->setToolTip(u"Wybór korekty nie jest możliwy w zakładce \"wszystkie\""_s);
    return;
  }
  for (int32_t i = 0; i < design->FieldsCorrectCount(); ++i) {
    const TGorv2CustomFieldsCorrect* set = design->GetFieldsCorrect(i);
    cb_CorrectFieldList->addItem(set->Title(), set->IDText());
  }
  if (cb_CorrectFieldList->count() == 0) {
    cb_CorrectFieldList->addItem(u"Dla wybranego formularza brak dostępnych korekt pól."_s);
    cb_CorrectFieldList->setCurrentIndex(0);
  } else {
    // Offered only when there is at least one set. Having no data, it reads back as an empty ID
    // and so clears the correction.
    cb_CorrectFieldList->addItem(u" - Bez korekty rozmieszczenia pól formularza - "_s);
  }
  cb_CorrectFieldList->setToolTip({});
}

// Works out one set of states from the reference document and gives it to both menus. It also
// moves the combo box to the document's set, so the rows must already be those of the current
// design.
void TPrinterFrameCorrections::UpdateCommandStates() {
  TGorv2FormulData* reference = ReferenceDocument();
  const bool chooseForm = FFrame.FormulData() == nullptr && reference == nullptr;
  const QString id = reference != nullptr ? CorrectionOf(*reference) : QString();
  // With sets a and b listed, a document holding b gives row 1; one holding nothing, or an ID not
  // listed, gives -1 and the box shows no row.
  const int item = id.isEmpty() ? -1 : cb_CorrectFieldList->findData(id);
  // A list of sets shows the document's own or none; a lone notice stays.
  if (item >= 0 || cb_CorrectFieldList->itemData(0).isValid())
    cb_CorrectFieldList->setCurrentIndex(item);
  const TGorv2FormulDesign* design = ReferenceDesign();
  const TGorv2CustomFieldsCorrect* set =
      item >= 0 && design != nullptr ? design->FieldsCorrectByID(id) : nullptr;
  m_FieldCorrectSelect->setEnabled(!chooseForm);
  // The form choice is shown only while no document can be settled on. Duplicating needs a listed
  // set, editing one that FLoaded holds, and deleting depends on the global list alone, whatever
  // form is in view.
  const auto apply = [&](QMenu* Info, QAction* New, QAction* Duplicate, QAction* Edit,
                         QMenu* Delete) {
    Info->menuAction()->setVisible(chooseForm);
    New->setEnabled(reference != nullptr);
    Duplicate->setEnabled(item >= 0);
    Edit->setEnabled(item >= 0 && FLoaded.IsLoaded(set));
    Delete->menuAction()->setEnabled(AnyUserSet());
  };
  apply(m_FieldCorrectInfo1, m_FieldCorrectNew, m_FieldCorrectDuplicate, m_FieldCorrectEdit,
        m_FieldCorrectDelete);
  if (m_CorrectFields != nullptr)
    apply(m2_FieldCorrectInfo1, m2_FieldCorrectNew, m2_FieldCorrectDuplicate, m2_FieldCorrectEdit,
          m2_FieldCorrectDelete);
}

// Without a reference document the chosen row is only a notice, so it is deselected and the form
// menu opens instead. The flag set here makes FormChosen return to the list once a form is picked.
void TPrinterFrameCorrections::CorrectFieldListChosen(int Item) {
  TGorv2FormulData* reference = ReferenceDocument();
  if (reference == nullptr) {
    cb_CorrectFieldList->setCurrentIndex(-1);
    MialBycWyborKorekty = true;
    PostPopupCorrectFieldListMenu();
    return;
  }
  // Rows without data turn into an empty string here, which removes the correction from the form's
  // documents.
  ApplyCorrection(*reference, cb_CorrectFieldList->itemData(Item).toString());
  ShowCorrections();
}

// Tab data holds the document pointer; a tab with a null one stands for no single document and is
// left out. The captured tab index holds because the menu is refilled each time it is about to
// show.
void TPrinterFrameCorrections::FillFormChoice(QMenu& Menu, bool Popup) {
  Menu.clear();
  const QTabBar& tabs = *FFrame.tc_Document;
  for (int tab = 0; tab < tabs.count(); ++tab) {
    if (tabs.tabData(tab).value<void*>() == nullptr)
      continue;
    QAction* item =
        Menu.addAction(tabs.tabText(tab), this, [this, tab, Popup] { FormChosen(tab, Popup); });
    item->setCheckable(true);
    item->setChecked(tab == tabs.currentIndex());
  }
}

void TPrinterFrameCorrections::FormChosen(int Tab, bool Popup) {
  // The form is switched before anything is queued, so the list or menu that opens next is for the
  // form just chosen.
  FFrame.SetFormulData(
      static_cast<TGorv2FormulData*>(FFrame.tc_Document->tabData(Tab).value<void*>()));
  if (!Popup)
    return;
  // After the menu that was chosen from has closed.
  if (std::exchange(MialBycWyborKorekty, false))
    core::GuardedInvoke(
        this, [this] { DropDownCorrectFieldList(); }, Qt::QueuedConnection);
  else
    PostPopupCorrectFieldListMenu();
}

void TPrinterFrameCorrections::PopupCorrectFieldListMenu() {
  // The point is relative to the button: with a height of 20 it is (-100, 20), level with the
  // lower edge and 100 pixels to the left.
  CorrectFieldListMenu->popup(
      b_CorrectFieldListMenu->mapToGlobal(QPoint(-kPopupShift, b_CorrectFieldListMenu->height())));
}

// Queued, so the menu opens from the event loop, after the handler that asked for it has returned.
void TPrinterFrameCorrections::PostPopupCorrectFieldListMenu() {
  core::GuardedInvoke(
      this, [this] { PopupCorrectFieldListMenu(); }, Qt::QueuedConnection);
}

void TPrinterFrameCorrections::DropDownCorrectFieldList() {
  // The box takes the focus before it turns yellow, because the colour is removed when the focus
  // is lost.
  cb_CorrectFieldList->setFocus();
  QPalette yellow = cb_CorrectFieldList->palette();
  yellow.setColor(QPalette::Base, Qt::yellow);
  yellow.setColor(QPalette::Button, Qt::yellow);
  cb_CorrectFieldList->setPalette(yellow);
  cb_CorrectFieldList->showPopup();
}

// Ends the yellow marking once the user leaves the list. Opening the drop-down also sends
// FocusOut, but with PopupFocusReason, and without that exception the colour would vanish as the
// list appears. The event is passed on in either case.
bool TPrinterFrameCorrections::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == cb_CorrectFieldList && Event->type() == QEvent::FocusOut &&
      static_cast<QFocusEvent*>(Event)->reason() != Qt::PopupFocusReason)
    cb_CorrectFieldList->setPalette(QPalette());
  return QObject::eventFilter(Watched, Event);
}

// Makes a set, empty or based on the document's chosen one, and opens it in the editor. The
// document is not given the new set here; that happens in FieldsCorrectSaved, so closing the
// editor without saving leaves its correction as it was.
void TPrinterFrameCorrections::NewCorrection(bool FromChosen) {
  TGorv2FormulData* reference = ReferenceDocument();
  TGorv2FormulDefinition* definition =
      reference != nullptr ? reference->FormulDefinition() : nullptr;
  if (definition == nullptr || definition->FormulDesign() == nullptr)
    return;
  const QString id = FromChosen ? CorrectionOf(*reference) : QString();
  const TGorv2CustomFieldsCorrect* source = nullptr;
  if (!id.isEmpty()) {
    // The user's loaded sets are searched before those of the design. An ID found in neither
    // leaves the source null, as for a plain new set.
    source = FLoaded.Loaded().FieldsCorrectByID(id);
    if (source == nullptr)
      source = definition->FormulDesign()->FieldsCorrectByID(id);
  }
  // The counted reference holds the set for as long as the modal editor is open.
  const formdef::TCountedRef<TGorv2CustomFieldsCorrect> set(FLoaded.NewSet(*definition, source));
  RunEditor(*reference, set.get());
}

void TPrinterFrameCorrections::EditCorrection() {
  TGorv2FormulData* reference = ReferenceDocument();
  TGorv2FormulDefinition* definition =
      reference != nullptr ? reference->FormulDefinition() : nullptr;
  if (definition == nullptr || definition->FormulDesign() == nullptr)
    return;
  const QString id = CorrectionOf(*reference);
  // A loaded user set is handed to the editor itself, not as a copy, so its ID stays the same.
  formdef::TCountedRef<TGorv2CustomFieldsCorrect> set(FLoaded.Loaded().FieldsCorrectByID(id));
  if (!set) {
    // The form's own sets are edited as a user's copy.
    const TGorv2CustomFieldsCorrect* own =
        definition->FormulDesign()->OwnFieldsCorrectList().FieldsCorrectByID(id);
    if (own == nullptr)
      return;
    set.Reset(FLoaded.NewSet(*definition, own));
  }
  RunEditor(*reference, set.get());
}

// Returns only after the editor window is closed, so saving calls back into this object while the
// call is still running. Document and Set must therefore stay alive throughout.
void TPrinterFrameCorrections::RunEditor(TGorv2FormulData& Document,
                                         TGorv2CustomFieldsCorrect* Set) {
  TGorv2VCLCustomFieldsCorrectFrame* editor = nullptr;
  QDialog* form = nullptr;
  if (FFrame.OnGetFieldsCorrectEditorFrame)
    FFrame.OnGetFieldsCorrectEditorFrame(&FFrame, editor, form);
  if (editor == nullptr || form == nullptr)
    return;
  TGorv2VCLFormuls& engine = *editor->Formuls();
  // Connected before the data is loaded, so that a definition asked for during the load can be
  // answered.
  engine.OnGetFormulDefinition = [this](TGorv2VCLFormuls*, const QString& Symbol,
                                        const QString& Version,
                                        TGorv2FormulDefinition*& Definition) {
    Definition = GetDefinitionForEditor(Symbol, Version);
  };
  engine.LoadFromStrings(Lines(Document.GetEmptyDataXML()));
  editor->SetFieldsCorrect(Set);
  editor->OnSaveCorrect = [this](TGorv2VCLCustomFieldsCorrectFrame* Sender) {
    FieldsCorrectSaved(Sender);
  };
  editor->Init();
  form->exec();
}

// The definition is parsed again from the loaded text, so the editor does not work on the frame's
// own object. The caller receives a newly allocated one. Having no forms loaded fails the
// assertion just as an unknown symbol or version does.
TGorv2FormulDefinition* TPrinterFrameCorrections::GetDefinitionForEditor(
    const QString& Symbol, const QString& Version) const {
  const TGorv2FormulDefinition* loaded =
      FFrame.Formuls() != nullptr ? FFrame.Formuls()->FormulDefinitionBySymbol(Symbol, Version)
                                  : nullptr;
  platform::Assert(loaded != nullptr, kUnit);
  auto* definition = new TGorv2FormulDefinition;
  definition->LoadFromStrings(Lines(loaded->LoadedXML()));
  return definition;
}

// Called from the editor, possibly while RunEditor is still executing. Nothing is saved without a
// data transfer handler, or for a set that has no design.
void TPrinterFrameCorrections::FieldsCorrectSaved(TGorv2VCLCustomFieldsCorrectFrame* Sender) {
  TGorv2CustomFieldsCorrect* set = Sender != nullptr ? Sender->FieldsCorrect() : nullptr;
  if (!FFrame.OnDataTransfer || set == nullptr || set->FormulDesign() == nullptr)
    return;
  FLoaded.Saved(set);
  if (TGorv2FormulData* reference = ReferenceDocument())
    ApplyCorrection(*reference, set->IDText());
  // The list is rebuilt before ShowCorrections, so the frame's refresh finds a row for a newly
  // saved set and can select it.
  Updatecb_CorrectFieldList();
  FFrame.PrintDocumentViewer->SetFieldCorrectID(set->IDText());
  ShowCorrections();
}

void TPrinterFrameCorrections::FillDeleteMenu(QMenu& Menu) {
  Menu.clear();
  if (!AnyUserSet()) {
    Menu.addAction(u"- Brak korekt do usunięcia -"_s);
    return;
  }
  TGorv2FormulData* reference = ReferenceDocument();
  const QString current = reference != nullptr ? CorrectionOf(*reference) : QString();
  // The menu offers the sets of the whole global list, not just those for the form in view.
  const formdef::TGorv2FieldsCorrectList& global = formdef::GlobalFieldsCorrectList();
  for (qsizetype i = 0; i < global.Count(); ++i) {
    // The action keeps the ID and not the set's pointer; DeleteCorrection looks the set up again
    // when the item is chosen.
    const QString id = global.FieldsCorrect(i)->IDText();
    QAction* item = Menu.addAction(global.FieldsCorrect(i)->Title(), this,
                                   [this, id] { DeleteCorrection(id); });
    item->setCheckable(true);
    item->setChecked(!current.isEmpty() && id == current);
  }
}

void TPrinterFrameCorrections::DeleteCorrection(const QString& ID) {
  TGorv2CustomFieldsCorrect* set = formdef::GlobalFieldsCorrectListExists()
                                       ? formdef::GlobalFieldsCorrectList().FieldsCorrectByID(ID)
                                       : nullptr;
  if (set == nullptr || FFrame.Formuls() == nullptr)
    return;
  // No document keeps the ID of a set that is gone.
  const TGorv2VCLFormuls& formuls = *FFrame.Formuls();
  // All loaded documents are checked, whatever their form, and cleared while the set still exists.
  // After the deletion the set's pointer is not used again.
  for (qsizetype i = 0; i < formuls.FormulDataCount(); ++i) {
    TGorv2FormulData* document = formuls.GetFormulData(i);
    if (CorrectionOf(*document) == ID)
      FFrame.BasicPagesSetup().SetFieldCorrectID(document->DataID(), {});
  }
  FLoaded.Delete(set);
  Updatecb_CorrectFieldList();
  ShowCorrections();
}

}  // namespace blankor::print
