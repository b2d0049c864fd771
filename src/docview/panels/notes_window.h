// The notes window: read and edit the notes of a document and its fields,
// one expanding note per entry, searched by a phrase.
#pragma once

#include <optional>
#include <vector>

#include <QDialog>
#include <QStringList>
#include <QTimer>

#include <blankor/intf_ptr.h>

#include "core/ui/html_memo.h"
#include "docview/data/notes.h"

class QGraphicsItem;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace blankor::docview {

// An expander: its header shows the note's caption, its memo the text.
class TNoteControl : public QWidget {
 public:
  TNoteControl(QWidget* parent, IGorv5Note* note);

  IGorv5Note* RNote() const { return FNote.get(); }
  bool Expanded() const;
  void SetExpanded(bool value);
  // The height less the header.
  int ClientHeight() const;
  void SetClientHeight(int value);
  bool EditingReadOnly() const { return Memo->isReadOnly(); }
  void SetEditingReadOnly(bool value) { Memo->setReadOnly(value); }
  // The memo's text laid out at its width.
  int TextHeight() const;

  QToolButton* Header = nullptr;
  core::THTMLMemo* Memo = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  IntfPtr<IGorv5Note> FNote;
  int FClientHeight = 80;
};

class TFMNotesForm : public QDialog {
 public:
  explicit TFMNotesForm(QWidget* parent = nullptr);

  void SetControl(std::optional<QRect> control);
  IGorv5NotesList* NotesList() const { return FNotesList.get(); }
  void SetNotesList(IGorv5NotesList* value) { FNotesList = value; }
  bool EditingReadOnly() const { return FEditingReadOnly; }
  void SetEditingReadOnly(bool value);
  IntfPtr<IGorv5Note> GetNote(const QString& AID) const;
  void ReArrange(const QStringList& AExpandIDs, bool ANoResize = false);
  void Search();
  void Save();
  const std::vector<TNoteControl*>& NoteControls() const { return FNoteControlList; }
  bool SearchBarVisible() const;
  // The height the notes take in the window.
  int NotesHeight() const;

  QWidget* TopBar = nullptr;
  QLineEdit* FindEdit = nullptr;
  QPushButton* bAccept = nullptr;
  QPushButton* bCancel = nullptr;
  QScrollArea* ScrollBox = nullptr;
  QTimer FindTimer;

 protected:
  void reject() override;

 private:
  QWidget* FNotesHost = nullptr;
  QVBoxLayout* FNotesLayout = nullptr;
  QWidget* FBottomBar = nullptr;
  std::vector<TNoteControl*> FNoteControlList;
  IntfPtr<IGorv5NotesList> FNotesList;
  bool FEditingReadOnly = false;
};

// True when accepted; the list then holds the edited texts.
bool ShowNotesWindow(const QString& ACaption, QGraphicsItem* AControl, IGorv5NotesList* ANotesList,
                     const QStringList& AExpandIDs, bool AReadOnly);

}  // namespace blankor::docview
