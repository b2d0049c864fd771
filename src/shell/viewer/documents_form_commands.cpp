// The viewer window's commands of "Widok", "Pomoc" and "Plik / formularz"
// that need no other part of the window: the column layout, program and
// form help with its pop-up of forms, the forum, the licence, the login and
// clearing the shown documents.
#include <QMenu>
#include <QMenuBar>
#include <QUrl>

#include "core/app/guarded_connect.h"
#include "core/app/message_boxes.h"
#include "core/files/shell_open.h"
#include "dialogs/html_windows.h"
#include "docview/view/dokument.h"
#include "docview/view/pages_viewer.h"
#include "docview/view/view_seams.h"
#include "platform/message_box.h"
#include "shell/global_rec.h"
#include "shell/html_viewer.h"
#include "shell/maker_contacts.h"
#include "shell/params/application_params.h"
#include "shell/viewer/documents_form.h"
#include "shell/viewer/viewer_menus.h"

namespace blankor::shell {

using namespace Qt::StringLiterals;

// Carries out menu commands on the documents of the active viewer or on the program as a whole.
// Form help has the longest path: documents with help are collected by index, offered in a reused
// pop-up, and the chosen index goes back through mHelpForFormClick, which checks it again before
// opening the address. The commands that change what is shown refresh the dependent parts of the
// window afterwards.
void TDocumentsForm::mColClick(int32_t Columns) {
  SzybkoZamknijRealignToolbar = true;
  docview::TFMPagesViewer* viewer = ActivePagesViewer();
  if (viewer->PagesColumnsCount() == Columns)
    return;
  viewer->SetPagesColumnsCount(Columns);
  viewer->Realign();
  UpdateErrorsStatusPanel();
  UpdateMenu(nullptr);
}

void TDocumentsForm::mHelpAppClick() {
  docview::TFMPagesViewer& viewer = *ActivePagesViewer();
  // An open editor with help of its own answers the key itself.
  if (docview::IMainFieldEditor* editor = viewer.GetFieldEditor(); editor && editor->IsHelp())
    return;
  std::vector<int32_t> withHelp;
  for (int32_t i = 0; i < viewer.DokumentyCount(); ++i)
    if (viewer.GetDokument(i)->HelpExists())
      withHelp.push_back(i);
  // With no form help to choose from, the program help opens directly and no pop-up appears.
  if (withHelp.empty()) {
    OpenHelpForApp();
    return;
  }
  QMenu& popup = FormHelpPopup();
  const QList<QAction*> items = popup.actions();
  // Entry 0 is the fixed program help and stays; the form entries of the previous use are deleted.
  // A menu with four actions loses those at 3, 2 and 1, and deleting an action also takes it out
  // of the menu.
  for (qsizetype i = items.size() - 1; i >= 1; --i)
    delete items[i];
  for (const int32_t index : withHelp) {
    QAction* item = popup.addAction(viewer.GetDokument(index)->GetShortCaption());
    item->setData(index);
    core::GuardedConnect(item, &QAction::triggered, this,
                         [this, index] { mHelpForFormClick(index); });
  }
  const QRect place = MenuBar1->actionGeometry(mHelp->menuAction());
  popup.popup(MenuBar1->mapToGlobal(place.bottomLeft()));
}

// The menu is made on first use, owned by the window and then kept. Its first action must remain
// the program help, because mHelpAppClick clears everything after it.
QMenu& TDocumentsForm::FormHelpPopup() {
  TViewerMenus& m = *FMenus;
  if (!m.PopupMenuFormHelp) {
    m.PopupMenuFormHelp = new QMenu(this);
    m.PopupMenuFormHelp->setObjectName(u"PopupMenuFormHelp"_s);
    QAction* forApp = m.PopupMenuFormHelp->addAction(u"Instrukcja obsługi programu"_s);
    forApp->setObjectName(u"pmHelpForApp"_s);
    core::GuardedConnect(forApp, &QAction::triggered, this, [this] { OpenHelpForApp(); });
  }
  return *m.PopupMenuFormHelp;
}

void TDocumentsForm::mHelpForFormClick(int32_t Index) {
  UpdateErrorsStatusPanel();
  docview::TFMPagesViewer& viewer = *ActivePagesViewer();
  // This value asks for the help of the sole document, so it does nothing when the viewer shows
  // none or more than one.
  if (Index == kOnlyFormHelp) {
    if (viewer.DokumentyCount() != 1)
      return;
    Index = 0;
  }
  // The index was taken when the pop-up was filled and may no longer fit the documents shown now.
  if (Index < 0 || Index >= viewer.DokumentyCount())
    return;
  if (docview::TFMDokument* document = viewer.GetDokument(Index); document->HelpExists())
    OpenHelpURL(document->HelpURL());
}

QUrl ForumAddress(const QString& ApplicationSymbol) {
  // Encoded whole, so that the symbol cannot add query items.
  QUrl address(QString::fromUtf16(kForumWebAddress));
  // A symbol "A&B" gives the query "art=A%26B". Strict mode takes the text as already encoded, so
  // the percent signs are not encoded a second time.
  address.setQuery(u"art="_s + QString::fromLatin1(QUrl::toPercentEncoding(ApplicationSymbol)),
                   QUrl::StrictMode);
  return address;
}

void TDocumentsForm::mForumClick() {
  TParametryAplikacji* params = GetParametryAplikacji();
  const QString address = ForumAddress(params ? params->ApplicationSymbol() : QString()).toString();
  // Used both as the callback and for an immediate failure. It holds its own copy of the address,
  // so it can run after this method has returned.
  const auto failed = [address] {
    core::MessageBoxByIcon(
        u"Nie udało się otworzyć przeglądarki internetowej. Adres forum programu: %1"_s.arg(
            address),
        platform::MB_ICONERROR);
  };
  if (!core::ShellOpen(address, {}, failed))
    failed();
}

void TDocumentsForm::mLicClick() {
  dialogs::ShowLicenceAgreement();
}

void TDocumentsForm::mLoginClick() {
  TGlobalRec* rec = GlobalRec();
  // The contexts list is refreshed only after a login that succeeded.
  if (rec && rec->GetManagerLogowania().RunLogin(true))
    rec->UpdateContextsList(nullptr, true);
}

void TDocumentsForm::mClearDataAndParamsClick() {
  docview::TFMPagesViewer* viewer = ActivePagesViewer();
  // The shown documents are wrapped for this call alone, so the clearing reaches just the active
  // viewer and not the window's other documents.
  TMojeDokumenty shown;
  for (int32_t i = 0; i < viewer->DokumentyCount(); ++i) {
    docview::TFMDokument* document = viewer->GetDokument(i);
    shown.push_back(NewMojDokument(nullptr, document->DaneDokumentu(), document->DefFormularza()));
  }
  ClearData(shown);
  // The texts and the error list are rebuilt after the clearing, as both depend on the data just
  // changed.
  viewer->AktualizujTekstyWDokumentach();
  WypelnijOknoBledow(true);
}

}  // namespace blankor::shell
