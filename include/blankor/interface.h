// The interface protocol shared with outside modules: GUIDs, result codes and
// the root interface whose three operations open every operation table.
//
// Conventions carried over from the 32-bit Windows original:
// - operations use the platform's default calling convention (no stdcall);
// - an interface is an abstract class without a virtual destructor, so that
//   its table holds exactly the specified operations, in order; an object is
//   freed only through its own reference count;
// - a result code is a signed 32-bit integer, 0 meaning success.
#pragma once

#include <cstdint>
#include <string_view>

namespace blankor {

using HRESULT = int32_t;

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);

struct TGUID {
  uint32_t D1 = 0;
  uint16_t D2 = 0;
  uint16_t D3 = 0;
  uint8_t D4[8] = {};

  friend constexpr bool operator==(const TGUID&, const TGUID&) = default;
};

namespace guid_detail {

constexpr uint32_t HexDigit(char c) {
  if (c >= '0' && c <= '9')
    return static_cast<uint32_t>(c - '0');
  if (c >= 'a' && c <= 'f')
    return static_cast<uint32_t>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F')
    return static_cast<uint32_t>(c - 'A' + 10);
  throw "not a hexadecimal digit";  // only ever evaluated at compile time
}

constexpr uint32_t HexField(std::string_view text, std::size_t from, std::size_t digits) {
  uint32_t value = 0;
  for (std::size_t i = 0; i < digits; ++i)
    value = value * 16 + HexDigit(text[from + i]);
  return value;
}

}  // namespace guid_detail

// Reads the registry form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
consteval TGUID MakeGUID(std::string_view text) {
  if (text.size() != 38 || text[0] != '{' || text[9] != '-' || text[14] != '-' || text[19] != '-' ||
      text[24] != '-' || text[37] != '}')
    throw "malformed GUID";
  TGUID guid;
  guid.D1 = guid_detail::HexField(text, 1, 8);
  guid.D2 = static_cast<uint16_t>(guid_detail::HexField(text, 10, 4));
  guid.D3 = static_cast<uint16_t>(guid_detail::HexField(text, 15, 4));
  guid.D4[0] = static_cast<uint8_t>(guid_detail::HexField(text, 20, 2));
  guid.D4[1] = static_cast<uint8_t>(guid_detail::HexField(text, 22, 2));
  for (std::size_t i = 0; i < 6; ++i)
    guid.D4[2 + i] = static_cast<uint8_t>(guid_detail::HexField(text, 25 + 2 * i, 2));
  return guid;
}

// Every interface names its identity as `static constexpr TGUID IID`.
class IInterface {
 public:
  static constexpr TGUID IID = MakeGUID("{00000000-0000-0000-C000-000000000046}");

  // On success *obj holds the asked interface with one reference added for
  // the caller; otherwise *obj is null and the result is E_NOINTERFACE.
  virtual HRESULT QueryInterface(const TGUID& iid, void** obj) noexcept = 0;
  virtual int32_t _AddRef() noexcept = 0;
  virtual int32_t _Release() noexcept = 0;

 protected:
  ~IInterface() = default;
};

// Automation entries that dual interfaces carry after the three above. The
// arguments are opaque here: nothing in the system calls by name.
class IDispatch : public IInterface {
 public:
  static constexpr TGUID IID = MakeGUID("{00020400-0000-0000-C000-000000000046}");

  virtual HRESULT GetTypeInfoCount(int32_t* count) noexcept = 0;
  virtual HRESULT GetTypeInfo(int32_t index, int32_t localeId, void** typeInfo) noexcept = 0;
  virtual HRESULT GetIDsOfNames(const TGUID& iid, void* names, int32_t nameCount, int32_t localeId,
                                void* dispIds) noexcept = 0;
  virtual HRESULT Invoke(int32_t dispId, const TGUID& iid, int32_t localeId, uint16_t flags,
                         void* params, void* varResult, void* excepInfo, void* argErr) noexcept = 0;

 protected:
  ~IDispatch() = default;
};

}  // namespace blankor
