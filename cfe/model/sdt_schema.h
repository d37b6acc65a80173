// The metadata of the CFE data classes, made from the tax authority's
// schemas (and the W3C signature and encryption schemas they import): one
// row per property of each class, in the schema's element order, with the
// schema's letter case, list flags, item classes and the write-zero flag of
// required numbers. The rows are kept as the dBase table `_sdtdata` that the
// data classes load at their first creation.
#pragma once

#include <string>
#include <vector>

namespace nax::cfe::model {

// One row of `_sdtdata`, 17 fields. The data classes read the property
// (3), the owner's type identifier `padre` (6), the item class (7), the list
// flag (11), the item element (12), the element name (13) and the
// write-zero flag (17); the other fields serve the tooling and the checks
// that walk each class against the schema.
struct SdtRow {
  std::string className;    // 1: the class the row belongs to
  std::string classXml;     // 2: the class's own element name
  std::string property;     // 3: lower-case property name ("" marks a class without properties)
  std::string classNs;      // 4: the namespace the class declares ("" for unnamed levels)
  std::string memberClass;  // 5: the class of a nested member
  std::string padre;        // 6: the class's type identifier
  std::string itemClass;    // 7: "sdt." + item class of a list of objects; "txt" for simple values
  char kind = 'C';          // 8: C text, N number, O nested object, L list
  int totalDigits = 0;      // 9
  int fractionDigits = -1;  // 10: -1 when the schema sets none
  int isList = 0;           // 11
  std::string itemXml;      // 12: element name of one list item
  std::string element;      // 13: element name; "" for attributes and open content
  int minOccurs = 1;        // 14
  int maxOccurs = 1;        // 15: 0 for unbounded
  std::string xsdType;      // 16: the schema type the row came from
  int writeZero = 0;        // 17
};

// The rows from the schema folder (the pinned copy), then those of the web
// services' payload and the general message types; empty with `error` set
// when a schema file is missing or does not parse.
std::vector<SdtRow> generateSdtRows(const std::string& xsdDir, std::string* error = nullptr);
bool writeSdtData(const std::string& path, const std::vector<SdtRow>& rows);
bool readSdtData(const std::string& path, std::vector<SdtRow>& rows);

// The namespaces the classes declare.
inline constexpr const char* kCfeNs = "http://cfe.dgi.gub.uy";
inline constexpr const char* kDsigNs = "http://www.w3.org/2000/09/xmldsig#";
inline constexpr const char* kXencNs = "http://www.w3.org/2001/04/xmlenc#";
// The web services' own namespace, and the one the general message types declare.
inline constexpr const char* kDgiNs = "http://dgi.gub.uy";
// The general message types' namespace word: the setting
// `cfe.messages.namespace`, this value when it is not set.
inline constexpr const char* kMessagesNs = "Nax";
inline constexpr const char* kMessagesNsSetting = "cfe.messages.namespace";

}  // namespace nax::cfe::model
