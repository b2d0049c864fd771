// The services' system operations for a module: text files in data
// streams, the data streams themselves, shared objects, private fonts,
// procedures of outside libraries and the hooks of the showing window.
#include <cstring>

#include "calc/doc/formul3_fields.h"
#include "calc/doc/pola_formul_implement.h"
#include "calc/doc/services_support.h"
#include "calc/links/outside_procedures.h"

namespace blankor::calc {

// ---- Text files ----

void TPolaFormul_implement::AssignFile(int32_t* pl, const char16_t* FileName) noexcept {
  ForModule([&] {
    // This number identifies the file in all the later calls. With a null pl the file is still
    // assigned, but the caller does not learn its number.
    const int32_t number = FFiles.AssignFile(platform::FromWide(FileName));
    if (pl != nullptr)
      *pl = number;
  });
}

void TPolaFormul_implement::Reset(int32_t pl) noexcept {
  ForModule([&] { FFiles.Reset(pl, FFormul3Fields); });
}

void TPolaFormul_implement::Rewrite(int32_t pl) noexcept {
  ForModule([&] { FFiles.Rewrite(pl); });
}

void TPolaFormul_implement::ReadLn(int32_t pl, BSTR* tx) noexcept {
  ForModule([&] {
    // The line is read before tx is tested, so a null tx still uses up one line.
    const QString line = FFiles.ReadLn(pl);
    if (tx != nullptr) {
      // The caller's old string is freed before it is replaced. On entry *tx must therefore be
      // null or a valid BSTR; an uninitialised pointer would be freed as if it were one.
      SysFreeString(*tx);
      *tx = platform::ToBSTR(line);
    }
  });
}

void TPolaFormul_implement::Writeln(int32_t pl, const char16_t* tx) noexcept {
  ForModule([&] { FFiles.Writeln(pl, platform::FromWide(tx)); });
}

bool TPolaFormul_implement::Eof(int32_t pl) noexcept {
  return ForModule(true, [&] { return FFiles.Eof(pl); });
}

void TPolaFormul_implement::CloseFile(int32_t pl) noexcept {
  ForModule([&] { FFiles.CloseFile(pl, FFormul3Fields, FModuleDestroyed); });
}

// ---- Data streams ----

int32_t TPolaFormul_implement::GetDataStream(const TShortString& symbol, char* buf,
                                             int32_t maxLen) noexcept {
  return ForModule(0, [&] {
    // A maxLen of 0 is allowed and writes just the terminator.
    if (buf == nullptr || maxLen < 0)
      return 0;
    const QByteArray text = platform::ToAnsi(DataStreamText(FromShort(symbol)));
    // maxLen counts bytes without the terminator, so the buffer needs maxLen + 1 bytes. With
    // maxLen 10 and a text of 25 bytes, 10 are copied, buf[10] becomes 0 and 10 is returned. A
    // caller cannot tell a cut text from one that fits exactly.
    const auto copied = static_cast<int32_t>(std::min<qsizetype>(text.size(), maxLen));
    std::memcpy(buf, text.constData(), static_cast<size_t>(copied));
    buf[copied] = 0;
    return copied;
  });
}

int32_t TPolaFormul_implement::SetDataStream(const TShortString& symbol, const char* buf) noexcept {
  return ForModule(0, [&] {
    if (FFormul3Fields == nullptr || buf == nullptr)
      return 0;
    FFormul3Fields->AddDataStream(FromShort(symbol), FromAnsiText(buf));
    // The result is the byte length of the text passed in, up to its terminating zero, which buf
    // must have.
    return static_cast<int32_t>(std::strlen(buf));
  });
}

// ---- Shared objects ----
// The list goes first when the services are destroyed; a module's late
// request then finds none.

void TPolaFormul_implement::AddObject(const char16_t* id, IInterface* obj) noexcept {
  ForModule([&] {
    if (FObjects)
      FObjects->AddObject(platform::FromWide(id), obj);
  });
}

void TPolaFormul_implement::AddObjectEx(const char16_t* alias, const char16_t* id,
                                        IInterface* obj) noexcept {
  ForModule([&] {
    // The call goes through the other services' own AddObject, so its check for a missing object
    // list applies there. An unknown alias is ignored.
    if (TPolaFormul_implement* other = ByAlias(platform::FromWide(alias)))
      other->AddObject(id, obj);
  });
}

IInterface* TPolaFormul_implement::GetObject(const char16_t* id) noexcept {
  return ForModule<IInterface*>(nullptr, [&] {
    IInterface* obj = FObjects ? FObjects->GetObject(platform::FromWide(id)) : nullptr;
    // The caller gets its own reference and must release it; the list's hold on the object is
    // unaffected.
    if (obj != nullptr)
      obj->_AddRef();
    return obj;
  });
}

IInterface* TPolaFormul_implement::GetObjectEx(const char16_t* alias, const char16_t* id) noexcept {
  return ForModule<IInterface*>(nullptr, [&]() -> IInterface* {
    TPolaFormul_implement* other = ByAlias(platform::FromWide(alias));
    // GetObject has already added the caller's reference, so a second _AddRef here would leak the
    // object.
    return other == nullptr ? nullptr : other->GetObject(id);
  });
}

void TPolaFormul_implement::RemoveObject(const char16_t* id) noexcept {
  ForModule([&] {
    if (FObjects)
      FObjects->RemoveObject(platform::FromWide(id));
  });
}

void TPolaFormul_implement::RemoveObjectEx(const char16_t* alias, const char16_t* id) noexcept {
  ForModule([&] {
    if (TPolaFormul_implement* other = ByAlias(platform::FromWide(alias)))
      other->RemoveObject(id);
  });
}

void TPolaFormul_implement::ClearObjects() noexcept {
  ForModule([&] {
    if (FObjects)
      FObjects->ClearObjects();
  });
}

// ---- Fonts and outside procedures ----

void TPolaFormul_implement::DodajCzcionke(const char16_t* nPl) noexcept {
  ForModule([&] {
    const IntfPtr<IRDodanaCzcionka> font = TRDodanaCzcionka::ForFile(platform::FromWide(nPl));
    // A null font is skipped, and one already in the list is not added twice. The list holds a
    // counted pointer, so the font object lives at least as long as its entry.
    if (font &&
        std::find(FDodaneCzcionki.begin(), FDodaneCzcionki.end(), font) == FDodaneCzcionki.end())
      FDodaneCzcionki.push_back(font);
  });
}

void* TPolaFormul_implement::GetProc(const char16_t* ModuleName,
                                     const char16_t* ProcName) noexcept {
  return ForModule<void*>(nullptr, [&]() -> void* {
    const QString library = platform::FromWide(ModuleName);
    // The module's own file name goes along with the request; it is empty when no module library
    // is attached.
    const QString moduleFile = Formul3DLL() == nullptr ? QString() : Formul3DLL()->GetLibFileName();
    void* proc = nullptr;
    // A failed lookup returns before the library is recorded, so the lists below name only
    // libraries that have yielded a procedure.
    if (!TGlobalRec::Instance().GetOutsideProc(library, platform::FromWide(ProcName), moduleFile,
                                               proc))
      return nullptr;
    // Case is ignored, so "Abc.dll" and "abc.dll" count as one library. The global list is told
    // only when the name is new to this object, however many procedures are taken from it.
    if (!FLoadedModules.contains(library, Qt::CaseInsensitive)) {
      FLoadedModules.append(library);
      TGlobalLoadedModules::Instance().Add(library);
    }
    return proc;
  });
}

// ---- Hooks of the showing window ----

namespace {

IntfPtr<IAppEvents> AppEventsOf(TFormul3Fields* doc) {
  // A missing document gives an empty pointer, so the hooks below have one test to make for both a
  // missing document and missing events.
  return doc == nullptr ? IntfPtr<IAppEvents>() : doc->GetAppEvents();
}

}  // namespace

void TPolaFormul_implement::RefreshUserinterface() noexcept {
  ForModule([&] {
    if (const IntfPtr<IAppEvents> events = AppEventsOf(FFormul3Fields))
      events->OnRefreshUserinterface();
  });
}

void TPolaFormul_implement::CloseUserinterface() noexcept {
  ForModule([&] {
    // FFormul3Fields needs no test of its own, because events can be non-null only if the document
    // exists.
    if (const IntfPtr<IAppEvents> events = AppEventsOf(FFormul3Fields))
      events->OnCloseUserinterface(FFormul3Fields->GetID());
  });
}

uintptr_t TPolaFormul_implement::WindowHandleUserInterface() noexcept {
  return ForModule<uintptr_t>(0, [&]() -> uintptr_t {
    const IntfPtr<IAppEvents> events = AppEventsOf(FFormul3Fields);
    // Without a showing window's events the handle is 0, which callers must be ready for.
    return events ? events->OnGetWindowHandle() : 0;
  });
}

uintptr_t TPolaFormul_implement::AppHandle() noexcept {
  return ForModule<uintptr_t>(0, [&]() -> uintptr_t {
    const IntfPtr<IAppEvents> events = AppEventsOf(FFormul3Fields);
    return events ? events->OnGetAppHandle() : 0;
  });
}

TSaveFormulsResult TPolaFormul_implement::SaveFormuls(bool SaveAs,
                                                      uintptr_t ParentWindowHandle) noexcept {
  return ForModule(TSaveFormulsResult::sfr_NoSave, [&] {
    const IntfPtr<IAppEvents> events = AppEventsOf(FFormul3Fields);
    // Only 1 and 2 have a meaning of their own. Missing events count as 0 and, like any other
    // answer, become sfr_NoSave.
    switch (events ? events->OnSaveFormuls(SaveAs, ParentWindowHandle) : 0) {
      case 1:
        return TSaveFormulsResult::sfr_Saved;
      case 2:
        return TSaveFormulsResult::sfr_Cancel;
      default:
        return TSaveFormulsResult::sfr_NoSave;
    }
  });
}

int32_t TPolaFormul_implement::MessageBox(const char16_t* Text, const char16_t* Caption,
                                          uint32_t uType) noexcept {
  return ForModule(0, [&] {
    const IntfPtr<IAppEvents> events = AppEventsOf(FFormul3Fields);
    // Without events no box is shown and the result is 0, which is not the identifier of any
    // button in the Windows MessageBox convention.
    return events
               ? events->OnMessageBox(platform::FromWide(Text), platform::FromWide(Caption), uType)
               : 0;
  });
}

void TPolaFormul_implement::OpenWWW(const char16_t* url) noexcept {
  ForModule([&] {
    if (const IntfPtr<IAppEvents> events = AppEventsOf(FFormul3Fields))
      events->OnOpenWWW(platform::FromWide(url), 0);
  });
}

}  // namespace blankor::calc
