// Reading XML safely and judging it against schemas, over libxml2. Texts are
// parsed without network, without DTD loading and without entity expansion;
// what comes from outside never reaches a file or a host through the parser,
// and a document that carries a DTD at all is refused (its entities would
// expand when its text is read). Every document is read here.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

typedef struct _xmlDoc xmlDoc;
typedef struct _xmlSchema xmlSchema;
typedef struct _xmlNode xmlNode;

namespace nax::pki {

// One element of a parsed document; a null node answers empty values.
class XmlNode {
 public:
  XmlNode() = default;
  explicit XmlNode(xmlNode* n) : n_(n) {}
  bool valid() const { return n_ != nullptr; }
  std::string name() const;       // as written, with any prefix
  std::string localName() const;  // without the prefix
  std::string namespaceUri() const;
  // The element children in document order (text, comments and the like
  // passed over).
  std::vector<XmlNode> children() const;
  // An attribute's value; `present` says whether it was there.
  std::string attribute(const std::string& name, bool* present = nullptr) const;
  std::string text() const;  // the whole text content
  // The namespace a prefix ("" for the default) names where this element stands.
  std::string namespaceOfPrefix(const std::string& prefix) const;
  int line() const;
  xmlNode* raw() const { return n_; }

 private:
  xmlNode* n_ = nullptr;
};

// A parsed document; empty when the text is not well-formed XML or carries
// a DTD ("<!DOCTYPE"), which an answer, a document received or a file read
// never needs.
class XmlDocument {
 public:
  static XmlDocument parse(std::string_view text);
  static XmlDocument parseFile(const std::string& path);
  // One of the schema files the program ships (the signature's schemas
  // declare a DTD of their own): its DTD is read, still never loaded from
  // elsewhere and its entities never expanded into the tree.
  static XmlDocument parseSchemaFile(const std::string& path);
  bool valid() const { return doc_ != nullptr; }
  // Whether it was refused for carrying a DTD.
  bool refusedDtd() const { return refusedDtd_; }
  xmlDoc* raw() const { return doc_.get(); }
  XmlNode root() const;

 private:
  static XmlDocument read(std::string_view text, const std::string* path, bool dtd);
  std::shared_ptr<xmlDoc> doc_;
  bool refusedDtd_ = false;
};

struct SchemaError {
  int line = 0;
  std::string element;  // the local name of the element concerned
  std::string message;
};

// A schema set, parsed once from its main file (includes and imports are
// taken from the same folder only).
class SchemaSet {
 public:
  explicit SchemaSet(const std::string& mainFile);
  bool loaded() const { return schema_ != nullptr; }
  // The errors of a document, in order; none when it is valid. Errors on an
  // element named in `digitsAllowed` whose content is nothing but digits are
  // left out: the validator's integer type stops at 64 bits, while such
  // elements carry wider numbers (certificate serial numbers).
  std::vector<SchemaError> validate(std::string_view text,
                                    const std::set<std::string>& digitsAllowed = {"X509SerialNumber"}) const;

 private:
  std::shared_ptr<xmlSchema> schema_;
};

// One line per error: "line N: <element>: message".
std::string describe(const std::vector<SchemaError>& errors);

}  // namespace nax::pki
