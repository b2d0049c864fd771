// A drop-down of remembered words under any edit control that offers
// IFMXEditControl, completing the word being typed inline.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QFont>
#include <QListWidget>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include "core/ui/dictionary_words.h"
#include "core/ui/fmx_edit_control.h"

namespace blankor::core {

class TKemoLibDictionaryBox;

// The drop-down itself: it never takes the focus. It is shown at the zoom of
// the edit it hangs under: its font and item heights grow with the edit's
// vertical scale and its width with the horizontal one.
class TListDictBox : public QListWidget {
 public:
  explicit TListDictBox(TKemoLibDictionaryBox* box);

  // The list's own font at zoom 1, made on first use; while it exists the
  // items are 1.2 times its size high.
  QFont Font();
  void SetFont(const QFont& font);
  void SetScale(double sx, double sy);
  double ScaleX() const { return FScaleX; }
  double ScaleY() const { return FScaleY; }

  TKemoLibDictionaryBox* dictBox;

 protected:
  void rowsInserted(const QModelIndex& parent, int start, int end) override;

 private:
  void ApplyZoom();
  void SizeItems(int start, int end);

  std::optional<QFont> FFont;
  QFont FOrgFont;
  double FScaleX = 1;
  double FScaleY = 1;
};

class TKemoLibDictionaryBox : public QObject {
 public:
  using TKemoLibDictionaryBoxSaveEvent =
      std::function<void(TKemoLibDictionaryBox* sender, const QString& text)>;

  explicit TKemoLibDictionaryBox(QObject* owner = nullptr);
  ~TKemoLibDictionaryBox() override;

  QObject* EditControl() const { return FEditControl; }
  // A control without IFMXEditControl is not attached.
  void SetEditControl(QObject* control);
  bool Enable() const { return FEnable; }
  void SetEnable(bool enable);
  bool WordsSeparate() const { return FContext.wordsSeparate; }
  void SetWordsSeparate(bool separate) { FContext.wordsSeparate = separate; }
  const platform::CharSet& WordsDelims() const { return FContext.delims; }
  void SetWordsDelims(const platform::CharSet& delims) { FContext.delims = delims; }
  virtual const QStringList& Strings() const { return FStrings; }
  // Null clears the words.
  void SetStrings(const QStringList* words);
  bool Visible() const;
  TListDictBox* ListBox() const { return FListBox; }
  // The edit's first word is still to be recorded, or a change to be looked at.
  bool TickPending() const { return TimerFirstWord.isActive() || TimerChange.isActive(); }

  void UpdatePosition();
  void DeleteItem(int index);
  bool Focused() const;
  void Save();

  TKemoLibDictionaryBoxSaveEvent OnSave;
  TKemoLibDictionaryBoxSaveEvent OnDelete;

 protected:
  virtual void UpdateList(const QString& word);

 private:
  QString CurrentWord() const;
  void Detach();
  void Refresh();
  void ChangeTick();
  void Completion(bool accept);
  void KeyDown(int& key, QChar& keyChar);
  void PassKeyToEdit(int key, Qt::KeyboardModifiers shift);
  void HideList();
  void ShowDeleteMenu(const QPoint& at);
  bool WordIsSelectedItem() const;
  void CreateList();

  int FChangeLock = 0;
  QPointer<QObject> FEditControl;
  IFMXEditControl* FEditControlIntf = nullptr;
  QMetaObject::Connection FEditGone;
  QString FOrgText;
  QStringList FStrings;
  TWordContext FContext{false, platform::CharSet(u" ")};
  // Owned while it has no parent; a parent that goes takes it along.
  QPointer<TListDictBox> FListBox;
  QTimer TimerChange;
  QTimer TimerFirstWord;
  bool FEnable = false;
  bool IsOpen = false;
};

}  // namespace blankor::core
