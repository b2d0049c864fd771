// A library that carries resources the way a form module does.
#include <iterator>

#include <blankor/resources.h>

namespace {

const char kPlain[] = "\xEF\xBB\xBFZwykły z biblioteki\r\nŻółw\r\n";
// "ziP", 1 and the zlib stream of the UTF-8 text "Pakowany z biblioteki\r\nŻółw\r\n".
const unsigned char kPacked[] = {
    0x7a, 0x69, 0x50, 0x01, 0x78, 0xda, 0x7b, 0xbf, 0x7b, 0x7f, 0x40, 0x62, 0x76, 0x7e, 0x79, 0x62,
    0x5e, 0xa5, 0x42, 0x95, 0x42, 0x52, 0x66, 0x52, 0x4e, 0x66, 0x7e, 0x49, 0x6a, 0x76, 0x26, 0x2f,
    0xd7, 0xd1, 0xdd, 0x87, 0x37, 0x1f, 0x6d, 0x2a, 0xe7, 0xe5, 0x02, 0x00, 0x22, 0x7d, 0x0f, 0x6e};

const blankor::TModuleResource kResources[] = {
    {u"Zwykly_DigX", kPlain, sizeof kPlain - 1},
    {u"Spakowany_DigX", kPacked, sizeof kPacked},
    {u"Pusty", kPlain, 0},
    {u"Nigdzie", nullptr, 10},
};

const blankor::TModuleResourceTable kTable = {std::size(kResources), kResources};

}  // namespace

extern "C" const blankor::TModuleResourceTable* BlankorGetResources() {
  return &kTable;
}
