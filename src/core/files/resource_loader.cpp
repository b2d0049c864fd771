/*
 * Finds a named data resource, unpacks it when it is packed, and hands its text on as list lines
 * or as one string. A null module handle leads to the program's own Qt resources, any other to the
 * table that the loaded library exports. Lookup, unpacking and the check for emptiness run through
 * optionals, so a failure at any stage reaches the public functions as one "no value".
 * ResourceExists stops after the lookup, so it also answers true for an empty or damaged resource
 * that the two loaders turn down.
 */
#include "core/files/resource_loader.h"

#include <limits>
#include <optional>
#include <zlib.h>

#include <QBuffer>
#include <QDirIterator>
#include <QResource>

#include <blankor/resources.h>

#include "core/text/packed_text.h"
#include "core/text/zlib_inflate.h"
#include "platform/exceptions.h"
#include "platform/library_symbols.h"
#include "platform/text_encoding.h"

namespace blankor::core {
namespace {

using namespace Qt::StringLiterals;

// The length is given explicitly and counts the \x01 byte, so ResourceText skips exactly four
// bytes before it inflates.
constexpr QByteArrayView kPackedMark("ziP\x01", 4);

QString ResourceName(const QString& name) {
  QString resourceName = name;
  const qsizetype dot = resourceName.indexOf(u'.');
  if (dot >= 0)
    resourceName[dot] = u'_';
  return resourceName;
}

// Walks the directory and compares names itself, since Qt's resource paths are case-sensitive
// while these names are not. The bytes come back uncompressed even where the resource compiler had
// compressed them.
std::optional<QByteArray> OwnResource(const QString& name) {
  QDirIterator entries(u":/rcdata"_s, QDir::Files);
  while (entries.hasNext()) {
    const QString path = entries.next();
    if (entries.fileName().compare(name, Qt::CaseInsensitive) == 0)
      return QResource(path).uncompressedData();
  }
  return std::nullopt;
}

// A table of the library's own; whatever its function throws counts as none.
const TModuleResourceTable* ResourceTable(TModuleHandle module) {
  const auto getResources =
      reinterpret_cast<TGetModuleResources>(platform::OwnSymbol(module, kResourceTableExport));
  try {
    return getResources != nullptr ? getResources() : nullptr;
  } catch (...) {
    return nullptr;
  }
}

std::optional<QByteArray> LibraryResource(const QString& name, TModuleHandle module) {
  const TModuleResourceTable* table = ResourceTable(module);
  if (table == nullptr || table->Resources == nullptr)
    return std::nullopt;
  for (std::size_t i = 0; i < table->Count; ++i) {
    const TModuleResource& resource = table->Resources[i];
    // compare gives 0 for equal names, so a non-zero answer means another name and the search goes
    // on.
    if (resource.Name == nullptr || QStringView(resource.Name).compare(name, Qt::CaseInsensitive))
      continue;
    // A table entry that points nowhere is no resource.
    if ((resource.Data == nullptr && resource.Size != 0) ||
        resource.Size > static_cast<std::size_t>(std::numeric_limits<qsizetype>::max()))
      return std::nullopt;
    // No copy is made: the array points into the library's memory, so it must not outlive the
    // loaded library.
    return QByteArray::fromRawData(static_cast<const char*>(resource.Data),
                                   static_cast<qsizetype>(resource.Size));
  }
  return std::nullopt;
}

std::optional<QByteArray> FindResource(const QString& name, TModuleHandle module) {
  const QString resourceName = ResourceName(name);
  return module == nullptr ? OwnResource(resourceName) : LibraryResource(resourceName, module);
}

std::optional<QByteArray> Inflate(QByteArrayView packed) {
  QByteArray text;
  // The limit bounds the unpacked size, so a small resource cannot grow without end in memory; any
  // code but Z_OK drops whatever was unpacked so far.
  if (InflateZlib(packed, text, kMaxUnpackedTextBytes) != Z_OK)
    return std::nullopt;
  return text;
}

}  // namespace

bool ResourceExists(const QString& name, TModuleHandle module) {
  return FindResource(name, module).has_value();
}

namespace {

// The resource's text bytes, unpacked; none for a missing or empty resource
// and for damaged packed data.
std::optional<QByteArray> ResourceText(const QString& name, TModuleHandle module) {
  const std::optional<QByteArray> data = FindResource(name, module);
  if (!data || data->isEmpty())
    return std::nullopt;
  // Data without the mark is taken as plain text and returned as it is.
  return data->startsWith(kPackedMark) ? Inflate(QByteArrayView(*data).sliced(kPackedMark.size()))
                                       : data;
}

}  // namespace

bool LoadResourceStrings(const QString& name, platform::TStringList& list, TModuleHandle module) {
  const std::optional<QByteArray> text = ResourceText(name, module);
  if (!text)
    return false;
  QBuffer buffer;
  buffer.setData(*text);
  buffer.open(QIODevice::ReadOnly);
  // A list that refuses the lines (a duplicate in a list that forbids them)
  // is a failed load like any other.
  try {
    list.LoadFromStream(buffer);
  } catch (const platform::Exception&) {
    return false;
  }
  return true;
}

QString LoadResourceString(int32_t number, TModuleHandle module) {
  const std::optional<QByteArray> text =
      ResourceText(QString::fromUtf16(kStringResourcePrefix) + QString::number(number), module);
  if (!text)
    return {};
  // The encoding is chosen from the text's own leading bytes, after unpacking, so packed and plain
  // resources are decoded alike.
  return platform::DecodeText(*text, platform::EncodingOfMark(*text));
}

}  // namespace blankor::core
