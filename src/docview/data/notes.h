// Editable notes of a document and of its fields, as the notes window edits
// them and the document data writes them back.
#pragma once

#include <cstdint>

#include <QList>
#include <QString>

#include <blankor/interface.h>
#include <blankor/intf_ptr.h>

#include "core/objects/interfaced_object.h"

namespace blankor::docview {

// The note of the whole document; any other ID is a field's symbol.
inline constexpr char16_t DocumentNoteID[] = u"FormData";

class IGorv5Note : public IInterface {
 public:
  static constexpr TGUID IID{};

  virtual QString GetCaption() = 0;
  virtual QString GetID() = 0;
  virtual bool GetModified() = 0;
  virtual QString GetText() = 0;
  virtual void SetCaption(const QString& Value) = 0;
  virtual void SetID(const QString& Value) = 0;
  virtual void SetModified(bool Value) = 0;
  // Clears Modified: an editor that changes the text afterwards sets it.
  virtual void SetText(const QString& Value) = 0;

 protected:
  ~IGorv5Note() = default;
};

class TGorv5Note : public core::Implements<core::TKemoLibInterfacedObject, IGorv5Note> {
 public:
  QString GetCaption() override { return FCaption; }
  QString GetID() override { return FID; }
  bool GetModified() override { return FModified; }
  QString GetText() override { return FText; }
  void SetCaption(const QString& Value) override { FCaption = Value; }
  void SetID(const QString& Value) override { FID = Value; }
  void SetModified(bool Value) override { FModified = Value; }
  void SetText(const QString& Value) override;

 private:
  QString FCaption;
  QString FID;
  bool FModified = false;
  QString FText;
};

class IGorv5NotesList : public IInterface {
 public:
  static constexpr TGUID IID{};

  virtual int32_t GetCount() = 0;
  // Null outside the list.
  virtual IntfPtr<IGorv5Note> Get(int32_t Index) = 0;
  virtual int32_t Add(IGorv5Note* Item) = 0;
  virtual void Delete(int32_t Index) = 0;
  virtual void Clear() = 0;

 protected:
  ~IGorv5NotesList() = default;
};

class TGorv5NotesList : public core::Implements<core::TKemoLibInterfacedObject, IGorv5NotesList> {
 public:
  int32_t GetCount() override { return static_cast<int32_t>(FItems.size()); }
  IntfPtr<IGorv5Note> Get(int32_t Index) override;
  int32_t Add(IGorv5Note* Item) override;
  void Delete(int32_t Index) override;
  void Clear() override { FItems.clear(); }

 private:
  QList<IntfPtr<IGorv5Note>> FItems;
};

}  // namespace blankor::docview
