// The attachments chooser ("Wybór załączników"): one frame per parent
// document in which the user says how many new attachments of each kind
// to add, with the rules between the frames (kinds of one conditional
// group restore one another).
#pragma once

#include <vector>

#include <QDialog>
#include <QStringList>

#include "dialogs/attachments_frame.h"
#include "dialogs/attachments_list.h"

class QCheckBox;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace blankor::dialogs {

class TWyborZalacznikow_Form : public QDialog {
 public:
  explicit TWyborZalacznikow_Form(QWidget* owner = nullptr);

  // `Captions` holds one comma text per list (a caller error otherwise);
  // empty lists make no frame.
  void SetListaZalacznikow(std::vector<TListaDokumentowDoZalaczenia>& Lists, bool OneAppend,
                           const QStringList& AcceptedChildsAliases, const QStringList& Captions);
  TWybZal_LoadingDaneStale LoadingDaneStale() const;
  void SetLoadingDaneStale(TWybZal_LoadingDaneStale Value);

  const std::vector<TWyborZalacznikow_Frame*>& Frames() const { return FFrames; }
  QPushButton* BitBtn1;
  QPushButton* BitBtn2;
  QCheckBox* c_LoadDaneStale;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void OrderTabsAfterFrames();
  void FrameChanged(TMainPanel* changed);
  void RestoreSameConditional(TMainPanel* changed);
  void RestoreOverMaximum();
  void RestoreOtherFramesConditional2(TMainPanel* changed);
  std::vector<TMainPanel*> AllRows() const;
  void Accept();
  void FitToContent();

  QScrollArea* ScrollBox1;
  QWidget* FContent;
  QVBoxLayout* FFramesLayout;
  std::vector<TWyborZalacznikow_Frame*> FFrames;
};

// Shows the chooser modally, centred on `owner`; true on OK. The numbers
// to add are written into the lists' FToAppendCount fields (also on
// "Anuluj", so that the caller reads them only after true).
bool ChooseAttachments(QWidget* owner, std::vector<TListaDokumentowDoZalaczenia>& Lists,
                       bool OneAppend, const QStringList& AcceptedChildsAliases,
                       const QStringList& Captions, TWybZal_LoadingDaneStale& LoadingDaneStale);

}  // namespace blankor::dialogs
