// The print-state object lent to a form module while it draws.
#include "modules/print_state.h"

#include <algorithm>

#include "platform/codepage.h"

namespace blankor::modules {

namespace {

// 50 bytes make room for 25 UTF-16 units, the terminating zero included.
constexpr std::size_t kWideFontChars = tRObject_implement::kFontBufferBytes / sizeof(char16_t);

template <class Char>
std::unique_ptr<Char[]>& MadeOnFirstRead(std::unique_ptr<Char[]>& buffer, std::size_t size) {
  // Later reads get the same buffer, so a name written through an earlier pointer is kept.
  if (!buffer)
    buffer = std::make_unique<Char[]>(size);  // zero-filled
  return buffer;
}

// The module writes the name itself and may leave no terminating zero.
template <class Char>
std::size_t BoundedLength(const Char* buffer, std::size_t size) {
  return static_cast<std::size_t>(std::find(buffer, buffer + size, Char{}) - buffer);
}

}  // namespace

// An object enters this list in its constructor and leaves it in its destructor, so a search finds
// only objects that still exist.
std::vector<tRObject_implement*>& tRObject_implement::Living() {
  static std::vector<tRObject_implement*> living;
  return living;
}

tRObject_implement::tRObject_implement() {
  Living().push_back(this);
}

tRObject_implement::~tRObject_implement() {
  std::erase(Living(), this);
  if (FListaSw != nullptr)
    FListaSw->_Release();
}

tRObject_implement* tRObject_implement::OwnObject(const IInterface* intf) {
  const auto& living = Living();
  const auto found = std::find_if(living.begin(), living.end(), [intf](tRObject_implement* own) {
    // Compares addresses and never follows `intf`. Both casts are needed because the two interface
    // parts of one object lie at different addresses. Null matches neither.
    return static_cast<IRObject*>(own) == intf || static_cast<IRObjectA*>(own) == intf;
  });
  return found != living.end() ? *found : nullptr;
}

IStringListForModules* tRObject_implement::Get_listaSw() noexcept {
  if (FListaSw != nullptr)
    FListaSw->_AddRef();
  return FListaSw;
}

void tRObject_implement::Set_listaSw(IStringListForModules* Value) noexcept {
  // The new list is referenced before the old one is released; the other way round, setting the
  // list already held could destroy it in between.
  if (Value != nullptr)
    Value->_AddRef();
  if (FListaSw != nullptr)
    FListaSw->_Release();
  FListaSw = Value;
}

const char16_t* tRObject_implement::WideText(RObjectText property) noexcept {
  return reinterpret_cast<const char16_t*>(FTexts[Index(property)].utf16());
}

const char* tRObject_implement::AnsiText(RObjectText property) noexcept {
  return FAnsiTexts[Index(property)].constData();
}

char tRObject_implement::AnsiChar(RObjectChar property) noexcept {
  const QByteArray ansi = platform::ToAnsi(QStringView(&FChars[Index(property)], 1));
  // A character that converts to nothing is read as zero; of a longer conversion only the first
  // byte is handed out.
  return ansi.isEmpty() ? '\0' : ansi.front();
}

char16_t* tRObject_implement::WideFontBuffer() noexcept {
  return MadeOnFirstRead(FWideFont, kWideFontChars).get();
}

char* tRObject_implement::AnsiFontBuffer() noexcept {
  return MadeOnFirstRead(FAnsiFont, kFontBufferBytes).get();
}

QString tRObject_implement::WideFontName() const {
  if (!FWideFont)
    return {};
  // With all 25 units written and no zero among them, the name is exactly those 25 units, and
  // nothing behind the buffer is read.
  return QString::fromUtf16(FWideFont.get(), BoundedLength(FWideFont.get(), kWideFontChars));
}

QString tRObject_implement::AnsiFontName() const {
  if (!FAnsiFont)
    return {};
  return platform::FromAnsi(
      QByteArrayView(FAnsiFont.get(), BoundedLength(FAnsiFont.get(), kFontBufferBytes)));
}

void tRObject_implement::SetWide(RObjectText property, const char16_t* value) {
  Hold(property, value == nullptr ? QString() : QString::fromUtf16(value));
}

void tRObject_implement::SetFromAnsi(RObjectText property, const char* value) {
  Hold(property, value == nullptr ? QString() : platform::FromAnsi(value));
}

// The single-byte copy is made here, so that an address a read handed out
// stays valid until the next write.
void tRObject_implement::Hold(RObjectText property, const QString& value) {
  FTexts[Index(property)] = value;
  // A wide write of dlaSekcji or trescStopki leaves their single-byte value alone, since that one
  // is set only by SetAnsiOnly.
  if (!HasOwnAnsiValue(property))
    FAnsiTexts[Index(property)] = platform::ToAnsi(value);
}

void tRObject_implement::SetAnsiOnly(RObjectText property, const char* value) {
  // The bytes are kept unconverted and FTexts is not touched, so a wide read does not see this
  // value.
  FAnsiTexts[Index(property)] = value == nullptr ? QByteArray() : QByteArray(value);
}

// The code is taken as it stands, without the code page.
void tRObject_implement::SetCharCode(RObjectChar property, char value) {
  // Without the step through unsigned char, a signed char 0xAC would widen to 0xFFAC instead of
  // 0x00AC.
  FChars[Index(property)] = static_cast<char16_t>(static_cast<unsigned char>(value));
}

}  // namespace blankor::modules
