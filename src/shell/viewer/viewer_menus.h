// The menu items, pop-up menus and tool buttons of a viewer window whose
// states follow the documents, the editor, the undo list and the card file.
#pragma once

#include <QPointer>

#include <blankor/intf_ptr.h>

#include "calc/doc/pelvor_interfaces.h"

class QAction;
class QMenu;
class QTimer;

namespace blankor::docview {
class TFMRysownik;
}

namespace blankor::shell {

struct TViewerMenus {
  // "Plik / formularz".
  QAction* mLogin = nullptr;
  QAction* mPrint = nullptr;
  QAction* mPDF = nullptr;
  QAction* mPDFVIAreEmail = nullptr;
  QMenu* m_SendToEdek = nullptr;
  QAction* mSendEDekalracje_Send = nullptr;
  QAction* mAddToQueue = nullptr;
  QAction* mSendEDeklaracje_SendWithWizard = nullptr;
  QAction* mSendEDeklaracje_OnlySign = nullptr;
  QAction* mSendEDeklaracje_WizardAllOpen = nullptr;
  QAction* mSendQueue = nullptr;
  QAction* mSendEDeklaracje_OpenOstrevo = nullptr;
  // A command of its own with one document, a list of them with more.
  QAction* mNoteForForm = nullptr;
  QMenu* mNoteForFormList = nullptr;
  QMenu* mClearForm = nullptr;
  QAction* mAppPArams = nullptr;
  QAction* mCloseForm = nullptr;
  // "Edycja".
  QAction* mUndo = nullptr;
  QAction* mRedo = nullptr;
  QAction* mClipBrdSection = nullptr;
  QAction* mClipBrdCopy = nullptr;
  QAction* mClipBrdPaste = nullptr;
  QAction* mGoto2 = nullptr;
  QMenu* mEditField = nullptr;
  // "Widok".
  QAction* mScale = nullptr;
  QAction* mCol[7] = {};
  QAction* mPropPages = nullptr;
  QAction* mFiToHeight = nullptr;
  QMenu* mTabsList = nullptr;
  QMenu* mPagesList = nullptr;
  // "Pomoc".
  QAction* mHelpApp = nullptr;
  QMenu* mHelpForForm = nullptr;
  // Program help and one item per shown form with help; made on first need.
  QMenu* PopupMenuFormHelp = nullptr;
  // Document pop-up of the pages viewers.
  QMenu* pmDokument = nullptr;
  QAction* pmPrint = nullptr;
  QAction* pmToPDF = nullptr;
  QAction* pmPDFViaMail = nullptr;
  QAction* pmGoto = nullptr;
  QAction* pmNote = nullptr;
  QAction* pmLoadDaneStale = nullptr;
  QAction* pmAppendForm = nullptr;
  QMenu* pmClearForm = nullptr;
  QAction* pmCloseForm = nullptr;
  QAction* pmCloseAll0 = nullptr;
  QAction* pmCloseForms = nullptr;
  // Tab pop-up.
  QMenu* TabcontrolPopupMenu = nullptr;
  QAction* pmRename = nullptr;
  QAction* TabControlPopupMenuRemove = nullptr;
  QAction* pmCloseAll = nullptr;
  QAction* pmCloseAll2 = nullptr;
  QAction* pmLoadDaneStale2 = nullptr;
  QAction* pmAppendForm2 = nullptr;
  // Send pop-up of bSend.
  QMenu* pmSendEDeklaracje = nullptr;
  QAction* pmSendEDekalracje_Send = nullptr;
  QAction* pmAddToQueue = nullptr;
  QAction* pmSendQueue = nullptr;
  QAction* pmOpenOstrevo = nullptr;
  QAction* pmSendEDeklaracje_SendWithWizard = nullptr;
  QAction* pmSendEDeklaracje_OnlySign = nullptr;
  QAction* pmSendEDeklaracje_WizardAllOpen = nullptr;

  // The document and its page under the document pop-up when it opened.
  IntfPtr<calc::IPelvor_Doc> PopupDocument;
  QPointer<docview::TFMRysownik> PopupPage;
  // Made by the first UpdateMenu.
  QPointer<QTimer> FTimerMenu;
};

}  // namespace blankor::shell
