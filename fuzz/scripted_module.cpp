// A form module whose answers come from the fuzz input: the program that
// loads it hands the script over through FuzzModuleScript. The script is a
// flag byte (1: wide texts) and records of a query code, a form byte and its
// payload: with form 0 a number (four bytes, little-endian), otherwise a text
// running to a NUL byte or the end, in wide modules as UTF-16LE pairs of
// bytes. Every answer keeps the form the protocol gives its query, as a real
// module's would: a text address, a global block (form 3: without its
// terminating zero) or a number; a query without a record answers 0.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <dlfcn.h>
#include <iterator>
#include <map>
#include <string>

#include <blankor/form_module.h>
#include <blankor/global_block.h>

using blankor::IInterface;

namespace {

struct TAnswer {
  uint8_t form = 0;
  intptr_t number = 0;
  std::string text;  // bytes of the module's text kind, without the zero
};

bool wide = false;
std::map<uint8_t, TAnswer> answers;
std::string kept;  // the text behind the last text address

void ReadScript() {
  using TScript = const uint8_t* (*)(size_t*);
  const auto script = reinterpret_cast<TScript>(dlsym(RTLD_DEFAULT, "FuzzModuleScript"));
  size_t size = 0;
  const uint8_t* data = script != nullptr ? script(&size) : nullptr;
  const uint8_t* const end = data + size;
  answers.clear();
  wide = size > 0 && (*data++ & 1) != 0;
  const size_t unit = wide ? 2 : 1;
  while (end - data >= 2) {
    TAnswer answer;
    const uint8_t code = *data++;
    answer.form = *data++ % 4;
    if (answer.form == 0) {
      uint32_t value = 0;
      for (int i = 0; i < 4 && data < end; ++i)
        value |= uint32_t{*data++} << (8 * i);
      answer.number = static_cast<int32_t>(value);
    } else {
      while (static_cast<size_t>(end - data) >= unit &&
             (data[0] != 0 || (unit == 2 && data[1] != 0))) {
        answer.text.append(reinterpret_cast<const char*>(data), unit);
        data += unit;
      }
      data += std::min(static_cast<size_t>(end - data), unit);
    }
    answers[code] = answer;
  }
}

// Queries answered with the address of a text and with a global block.
constexpr uint8_t kTextQueries[] = {11, 47, 51, 52, 53, 54, 86, 87, 90, 97, 220};
constexpr uint8_t kBlockQueries[] = {41, 57, 65,  67,  75,  76,  81, 83,
                                     84, 92, 104, 214, 215, 216, 218};
// Code addresses of procedures: this module has none.
constexpr uint8_t kProcedureQueries[] = {211, 212, 213};

bool Among(const uint8_t* codes, size_t count, uint8_t code) {
  return std::find(codes, codes + count, code) != codes + count;
}

intptr_t Block(const TAnswer& answer, size_t zero) {
  const size_t size = answer.text.size() + (answer.form == 3 ? 0 : zero);
  const blankor::HGLOBAL block = blankor::GlobalAlloc(size);
  std::memcpy(blankor::GlobalLock(block), answer.text.data(), answer.text.size());
  return reinterpret_cast<intptr_t>(block);
}

intptr_t Answer(uint8_t code) {
  const auto found = answers.find(code);
  if (found == answers.end() || Among(kProcedureQueries, std::size(kProcedureQueries), code))
    return 0;
  const TAnswer& answer = found->second;
  const size_t zero = wide ? 2 : 1;
  if (Among(kTextQueries, std::size(kTextQueries), code)) {
    if (answer.form == 0)
      return 0;
    kept = answer.text + std::string(zero, '\0');
    return reinterpret_cast<intptr_t>(kept.data());
  }
  if (Among(kBlockQueries, std::size(kBlockQueries), code))
    return answer.form == 0 ? 0 : Block(answer, zero);
  return answer.form == 0 ? answer.number : 0;
}

void DrawNothing(blankor::IDruk_Formularz*, int32_t) {}
void DrawNothingA(blankor::IDruk_FormularzA*, int32_t) {}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) intptr_t DajParamF(IInterface*, uint8_t nrParam, intptr_t) {
  // Query 4 comes first after every load: the script is read afresh.
  if (nrParam == 4) {
    ReadScript();
    return wide ? 1 : 0;
  }
  return Answer(nrParam);
}

__attribute__((visibility("default"))) blankor::TCodePointer GetPageProc(uint16_t) {
  return wide ? reinterpret_cast<blankor::TCodePointer>(&DrawNothing)
              : reinterpret_cast<blankor::TCodePointer>(&DrawNothingA);
}

__attribute__((visibility("default"))) void ZerujDruk(IInterface**) {}

__attribute__((visibility("default"))) void SetPolaFormul(IInterface*, bool) {}

}  // extern "C"
