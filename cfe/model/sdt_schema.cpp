/*
 * Derives the metadata rows of the data classes from a folder of XSD files, and saves and loads
 * them as a dBASE table. Generation first parses all files and indexes their named types, then
 * names the classes, then emits their rows, and at the end adds a few classes defined in code. For
 * each class the schema's nested groups are flattened into one member list, each member's type is
 * resolved to another class, a number or a text, and anonymous types become classes of their own.
 * The order of the rows is the order in which elements are later written, so it has to follow the
 * schema.
 */
#include "cfe/model/sdt_schema.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "kernel/dbf.h"
#include "kernel/text.h"
#include "platform/pki/pki.h"
#include "platform/pki/xml.h"

namespace nax::cfe::model {
namespace {

using pki::XmlDocument;
using pki::XmlNode;

// The schema files, in the order their classes are made (the signature
// types before the encryption types, so that the second ReferenceType is
// the one numbered).
const char* const kFiles[] = {"DGITypes.xsd",      "CFEType.xsd",     "CFEDGI.xsd",
                              "EnvioCFE.xsd",      "ReporteDiarioCFE.xsd", "ACKSobre.xsd",
                              "ACKCFE_DGI.xsd",    "CFE_Empresas_Type.xsd", "EnvioCFE_entreEmpresas.xsd",
                              "xmldsig-core-schema.xsd", "xenc-schema.xsd"};

std::string lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A name with its namespace, ordered so that it can be a map key. Equal local names from two
// schemas stay separate types.
struct QName {
  std::string ns, local;
  bool operator<(const QName& o) const { return ns != o.ns ? ns < o.ns : local < o.local; }
};

// A type identifier in GUID form, stable for a class name.
std::string sdtIdFor(const std::string& className) {
  // SHA-1 gives 40 hex digits, of which the first 32 are used in groups of 8, 4, 4, 4 and 12.
  // Generating the table again gives a class the same identifier as long as its name stays the
  // same.
  std::string h = pki::hex(pki::sha1("nax-sdt:" + className));
  return h.substr(0, 8) + "-" + h.substr(8, 4) + "-" + h.substr(12, 4) + "-" + h.substr(16, 4) + "-" + h.substr(20, 12);
}

struct SimpleInfo {
  bool number = false;
  int totalDigits = 0;
  // -1 means that the schema sets no limit, which differs from 0, no decimals at all: the writer
  // rounds only for values from 0 up.
  int fractionDigits = -1;
  std::string base;
};

// Types outside this set, such as boolean, date or double, are kept as texts.
bool numericBuiltin(const std::string& local) {
  static const std::set<std::string> n{"integer", "decimal", "int", "long", "short", "byte", "nonNegativeInteger",
                                       "positiveInteger", "nonPositiveInteger", "negativeInteger", "unsignedLong",
                                       "unsignedInt", "unsignedShort", "unsignedByte"};
  return n.count(local) > 0;
}

// Needs load to succeed before run, and run to be called once, since the names it takes stay
// taken. The nodes kept in the maps come from the documents in docs_, which stay alive as long as
// the generator.
class Generator {
 public:
  explicit Generator(std::string dir) : dir_(std::move(dir)) {}

  // Stops at the first file that cannot be parsed, so a missing schema means no rows at all. The
  // error pointer may be null.
  bool load(std::string* error) {
    for (const char* f : kFiles) {
      auto doc = XmlDocument::parseSchemaFile(dir_ + "/" + f);
      if (!doc.valid()) {
        if (error) *error = std::string("cannot read ") + f;
        return false;
      }
      docs_.push_back({f, doc});
    }
    // Named types of every file first, so that references resolve in any order.
    for (auto& d : docs_) {
      XmlNode root = d.doc.root();
      std::string tns = root.attribute("targetNamespace");
      for (auto& c : root.children()) {
        std::string ln = c.localName(), name = c.attribute("name");
        if (name.empty()) continue;
        QName q{tns, name};
        // The first definition of a name in a namespace wins, here and in the two lines below.
        if (ln == "complexType" && !complex_.count(q)) complex_[q] = c;
        if (ln == "simpleType" && !simple_.count(q)) simple_[q] = c;
        if (ln == "element" && !elements_.count(q)) elements_[q] = c;
      }
    }
    return true;
  }

  // Works in two passes over the files. All named types must have their class name before any rows
  // are made, because a member may refer to a type from a later file.
  std::vector<SdtRow> run() {
    // Names of the named classes: "dgi_" and the type's name; a name taken
    // twice gets a number.
    for (auto& d : docs_) {
      XmlNode root = d.doc.root();
      std::string tns = root.attribute("targetNamespace");
      for (auto& c : root.children()) {
        if (c.localName() != "complexType" || c.attribute("name").empty()) continue;
        QName q{tns, c.attribute("name")};
        if (named_.count(q)) continue;
        named_[q] = unique("dgi_" + q.local);
        xmlOf_[q] = q.local;
      }
      // A top-level element of a named type gives that class its element name.
      for (auto& c : root.children())
        if (c.localName() == "element" && !c.attribute("type").empty()) {
          // The type must already have its class name, so it has to come from this file or an
          // earlier one. If several elements share a type, the last one gives the name.
          QName t = resolve(c, c.attribute("type"));
          if (named_.count(t) && t.ns == kCfeNs) xmlOf_[t] = c.attribute("name");
        }
    }
    for (auto& d : docs_) {
      if (done_.count(d.file)) continue;
      done_.insert(d.file);
      XmlNode root = d.doc.root();
      std::string tns = root.attribute("targetNamespace");
      for (auto& c : root.children()) {
        if (c.localName() == "complexType" && !c.attribute("name").empty()) {
          QName q{tns, c.attribute("name")};
          // Guards against emitting a class's rows twice, which would double its properties when
          // the index is built.
          if (emitted_.count(named_[q])) continue;
          emitClass(named_[q], xmlOf_[q], nsOf(tns), c, true);
        } else if (c.localName() == "element" && c.attribute("type").empty()) {
          XmlNode ct = firstChild(c, "complexType");
          // A top-level element with neither a type nor an inline complexType gets no class;
          // references to it are handled as texts.
          if (!ct.valid()) continue;
          std::string name = c.attribute("name");
          // This one element keeps its name as the class name, without the "dgi_" prefix, and is
          // written as EnvioCFE.
          std::string cls = name == "EnvioCFE_entreEmpresas" ? unique("EnvioCFE_entreEmpresas") : unique("dgi_" + name);
          std::string xml = name == "EnvioCFE_entreEmpresas" ? "EnvioCFE" : name;
          emitClass(cls, xml, nsOf(tns), ct, true);
        }
      }
    }
    return rows_;
  }

 private:
  struct Doc {
    std::string file;
    XmlDocument doc;
  };

  struct Member {
    XmlNode node;  // element, attribute, any or element ref
    // Set for everything below a choice, however deeply nested. Such a member counts as optional
    // whatever its own minOccurs says.
    bool inChoice = false;
  };

  std::string nsOf(const std::string& tns) const { return tns; }

  // Reserves the name it returns. The first taker gets the plain name, the next ones get 1, 2 and
  // so on appended, so the order of the calls decides who is numbered.
  std::string unique(const std::string& base) {
    std::string n = base;
    for (int i = 1; taken_.count(n); ++i) n = base + std::to_string(i);
    taken_.insert(n);
    return n;
  }

  static XmlNode firstChild(const XmlNode& n, const std::string& local) {
    for (auto& c : n.children())
      if (c.localName() == local) return c;
    return {};
  }

  // The namespace of a prefixed name, from the declarations in scope.
  QName resolve(const XmlNode& at, const std::string& qname) const {
    // A name without a prefix is looked up under the empty prefix, the default namespace. The node
    // passed in must be the one that holds the name, since prefixes are declared per element.
    auto colon = qname.find(':');
    std::string prefix = colon == std::string::npos ? "" : qname.substr(0, colon);
    std::string local = colon == std::string::npos ? qname : qname.substr(colon + 1);
    std::string uri = namespaceOfPrefix(at, prefix);
    return {uri, local};
  }

  static std::string namespaceOfPrefix(const XmlNode& at, const std::string& prefix) {
    return at.namespaceOfPrefix(prefix);
  }

  // Follows a type name down to a built-in type, which decides between number and text. An unknown
  // type gives a text without limits, and the depth limit of 20 ends a chain of types that refer
  // to each other.
  SimpleInfo simpleInfo(const XmlNode& context, const std::string& typeName, int depth = 0) {
    SimpleInfo s;
    QName q = resolve(context, typeName);
    if (q.ns == "http://www.w3.org/2001/XMLSchema") {
      s.number = numericBuiltin(q.local);
      s.base = "xs:" + q.local;
      return s;
    }
    auto it = simple_.find(q);
    if (it == simple_.end() || depth > 20) return s;
    return simpleOf(it->second, depth + 1, q.local);
  }

  SimpleInfo simpleOf(const XmlNode& st, int depth, const std::string& name = "") {
    SimpleInfo s;
    XmlNode r = firstChild(st, "restriction");
    if (!r.valid()) {
      s.base = name;
      return s;  // lists and unions are texts
    }
    std::string base = r.attribute("base");
    if (!base.empty()) {
      // The base's result comes first, so that the facets read below override it and missing ones
      // are inherited. A type restricting a decimal of 17 digits and 2 decimals without facets of
      // its own keeps 17 and 2.
      s = simpleInfo(r, base, depth);
    } else if (XmlNode inner = firstChild(r, "simpleType"); inner.valid()) {
      s = simpleOf(inner, depth + 1);
    }
    for (auto& f : r.children()) {
      if (f.localName() == "totalDigits") s.totalDigits = std::stoi(f.attribute("value"));
      if (f.localName() == "fractionDigits") s.fractionDigits = std::stoi(f.attribute("value"));
    }
    if (!name.empty()) s.base = name;
    return s;
  }

  // Flattens nested groups into one list in document order, which becomes the element order of the
  // class. Attributes join the same list.
  void collect(const XmlNode& group, bool inChoice, std::vector<Member>& out) {
    for (auto& c : group.children()) {
      std::string ln = c.localName();
      if (ln == "element" || ln == "any" || ln == "attribute") {
        out.push_back({c, inChoice});
      } else if (ln == "sequence" || ln == "all") {
        collect(c, inChoice, out);
      } else if (ln == "choice") {
        // Only one branch of a choice appears in a document, so its members cannot be required,
        // including those inside a sequence within the choice.
        collect(c, true, out);
      } else if (ln == "complexContent" || ln == "simpleContent") {
        for (auto& e : c.children()) {
          if (e.localName() != "extension" && e.localName() != "restriction") continue;
          QName base = resolve(e, e.attribute("base"));
          // An extension adds to its base, so the base's members are collected first, as they come
          // first in the document. A restriction repeats the content it keeps, and taking the base
          // too would double it.
          if (e.localName() == "extension" && complex_.count(base)) collect(complex_[base], inChoice, out);
          collect(e, inChoice, out);
        }
      }
    }
  }

  // Unbounded becomes 0, so any maximum other than 1 marks a list: both "unbounded" and "200" do.
  // A missing attribute takes the given default.
  static int occurs(const std::string& v, int dflt) {
    if (v.empty()) return dflt;
    if (v == "unbounded") return 0;
    return std::stoi(v);
  }

  // Emits the rows of one class as a block and then, recursively, the anonymous classes found in
  // it. namedLevel is true for named types and top-level elements and false for the anonymous
  // types below them.
  void emitClass(const std::string& cls, const std::string& xml, const std::string& ns, const XmlNode& ct,
                 bool namedLevel) {
    emitted_.insert(cls);
    std::string id = sdtIdFor(cls);
    std::vector<Member> members;
    collect(ct, false, members);
    // A class of one list only names the list after itself.
    int lists = 0, others = 0;
    for (auto& m : members) {
      if (m.node.localName() != "element") continue;
      int mx = occurs(m.node.attribute("maxOccurs"), 1);
      (mx != 1 ? lists : others)++;
    }
    // With one repeated element and no other element, a class called dgi_X names its list property
    // dgi_x. In all other cases a repeated element Item gives the property items. Attributes do
    // not count here.
    bool soleList = namedLevel && lists == 1 && others == 0;
    std::vector<SdtRow> own;
    std::set<std::string> seen;
    std::vector<std::pair<std::string, XmlNode>> anonymous;  // (class, complexType) made after this class
    std::vector<std::pair<std::string, std::string>> anonXml;
    for (auto& m : members) {
      SdtRow r;
      r.className = cls;
      r.classXml = xml;
      r.classNs = ns;
      r.padre = id;
      std::string ln = m.node.localName();
      if (ln == "any") {
        r.property = "anytype";
        r.xsdType = "xs:any";
      } else if (ln == "attribute") {
        std::string name = m.node.attribute("name");
        if (name.empty()) continue;
        r.property = lower(name);
        // Only the version attribute gets an element name, and the reader and writer skip rows
        // without one. Other attributes can be held as properties but do not take part in the XML.
        if (r.property == "version") r.element = "version";
        r.xsdType = m.node.attribute("type");
        r.minOccurs = m.node.attribute("use") == "required" ? 1 : 0;
      } else {
        std::string ref = m.node.attribute("ref");
        std::string name = ref.empty() ? m.node.attribute("name") : resolve(m.node, ref).local;
        r.element = name;
        r.minOccurs = m.inChoice ? 0 : occurs(m.node.attribute("minOccurs"), 1);
        r.maxOccurs = occurs(m.node.attribute("maxOccurs"), 1);
        std::string type = m.node.attribute("type");
        std::string memberClass, kindOfValue = "C";
        SimpleInfo si;
        if (!ref.empty()) {
          // The signature stays a text: the signing step adds it to the
          // written text. Other references take the referenced element's type.
          r.xsdType = ref;
          QName q = resolve(m.node, ref);
          if (q.local != "Signature" && elements_.count(q)) {
            XmlNode el = elements_[q];
            QName t = resolve(el, el.attribute("type"));
            // If the referenced element has no named complex type, the class stays empty and the
            // member becomes a text.
            if (named_.count(t)) memberClass = named_[t];
          }
        } else if (!type.empty()) {
          QName t = resolve(m.node, type);
          r.xsdType = type;
          if (named_.count(t)) {
            memberClass = named_[t];
          } else {
            si = simpleInfo(m.node, type);
          }
        } else if (XmlNode act = firstChild(m.node, "complexType"); act.valid()) {
          // The name is built from the owner and the element. Class dgi_A with an anonymous child
          // B gives dgi_AB, but a child C inside that gives BC, because deeper levels start from
          // the element name and not from the whole class name.
          memberClass = unique((namedLevel ? cls : xml) + name);
          anonymous.push_back({memberClass, act});
          anonXml.push_back({memberClass, name});
          r.xsdType = "(anonymous)";
        } else if (XmlNode ast = firstChild(m.node, "simpleType"); ast.valid()) {
          si = simpleOf(ast, 1);
          r.xsdType = si.base;
        } else {
          r.xsdType = "xs:string";
        }
        bool list = r.maxOccurs != 1;
        if (list) {
          r.kind = 'L';
          r.isList = 1;
          // The same name as the row's element, which tells the writer to put the items straight
          // into the owner without an enclosing element.
          r.itemXml = name;
          // "txt" marks simple values. The "sdt." prefix is what sdtCollection::newItem looks for
          // and cuts off before it makes an item.
          r.itemClass = memberClass.empty() ? "txt" : "sdt." + memberClass;
          r.property = soleList ? lower(cls) : lower(name) + "s";
        } else if (!memberClass.empty()) {
          r.kind = 'O';
          r.memberClass = memberClass;
          r.property = lower(name);
        } else {
          r.kind = si.number ? 'N' : 'C';
          r.totalDigits = si.totalDigits;
          r.fractionDigits = si.fractionDigits;
          r.property = lower(name);
          // Only a required number outside a choice is written when it is zero. Inside a choice
          // minOccurs was set to 0 above, so the numbers of the branch not used do not appear as
          // zeros.
          r.writeZero = (si.number && r.minOccurs > 0) ? 1 : 0;
        }
        (void)kindOfValue;
      }
      // The same element may stand in two branches of a choice; the first one found defines the
      // property, since names must be unique within a class.
      if (!seen.insert(lower(r.property)).second) continue;
      own.push_back(r);
    }
    // A class without properties still needs one row, or the index would not know it. The empty
    // property name marks that row, and the index leaves it out of the class's rows.
    if (own.empty()) {
      SdtRow r;
      r.className = cls;
      r.classXml = xml;
      r.classNs = ns;
      r.padre = id;
      own.push_back(r);
    }
    // The owner's rows go in before its anonymous classes are made, so the rows of a class stay
    // together. The anonymous classes get an empty namespace, as they are written inside an owner.
    rows_.insert(rows_.end(), own.begin(), own.end());
    for (size_t i = 0; i < anonymous.size(); ++i)
      emitClass(anonymous[i].first, anonXml[i].second, "", anonymous[i].second, false);
  }

  std::string dir_;
  std::vector<Doc> docs_;
  std::map<QName, XmlNode> complex_, simple_, elements_;
  std::map<QName, std::string> named_, xmlOf_;
  std::set<std::string> taken_, emitted_, done_;
  std::vector<SdtRow> rows_;
};


// The classes no schema of the folder describes: the payload of the web
// services (the element xmlData of their requests and replies, as their
// descriptions give it) and the general message types, which stand under
// the element their owner gives them.
class PlainClasses {
 public:
  explicit PlainClasses(std::vector<SdtRow>& rows) : rows_(rows) {}

  // The order matters: every property belongs to the class opened last before it. The item classes
  // named in the lists must match the names opened here.
  void run() {
    open("WS_eFacturaData", "Data", kDgiNs);
    text("xmldata", "xmlData");
    // This namespace is a default; the index may replace it with the installation's setting when
    // it loads the table.
    open("Messages", "", kMessagesNs);
    list("messages", "Message", "MessagesMessage");
    open("MessagesMessage", "", "");
    text("id", "Id");
    text("description", "Description");
    open("LinkList", "", "");
    list("linklist", "LinkItem", "LinkListLinkItem");
    open("LinkListLinkItem", "", "");
    text("caption", "Caption");
    text("url", "Url");
    open("LoginExternalAdditionalParameters", "", "");
    list("properties", "Property", "LoginExternalAdditionalParametersProperty");
    open("LoginExternalAdditionalParametersProperty", "", "");
    text("id", "Id");
    text("value", "Value");
    open("SDT1", "", "");
    number("att1", "Att1");
    text("att2", "Att2");
  }

 private:
  // Fills a header that row copies into each property. Starting from a fresh SdtRow keeps values
  // of the previous class out.
  void open(const std::string& cls, const std::string& xml, const std::string& ns) {
    head_ = SdtRow{};
    head_.className = cls;
    head_.classXml = xml;
    head_.classNs = ns;
    head_.padre = sdtIdFor(cls);
  }
  // The reference points into the vector and holds only until the next row is added, so callers
  // finish their changes at once.
  SdtRow& row(const std::string& property, const std::string& element) {
    SdtRow r = head_;
    r.property = property;
    r.element = element;
    r.minOccurs = 0;
    r.xsdType = "xs:string";
    rows_.push_back(r);
    return rows_.back();
  }
  void text(const std::string& property, const std::string& element) { row(property, element); }
  void number(const std::string& property, const std::string& element) {
    SdtRow& r = row(property, element);
    r.kind = 'N';
    r.xsdType = "xs:decimal";
  }
  // A sole list: its items stand straight in the owner.
  void list(const std::string& property, const std::string& item, const std::string& itemClass) {
    SdtRow& r = row(property, item);
    r.kind = 'L';
    r.isList = 1;
    r.itemXml = item;
    r.itemClass = "sdt." + itemClass;
    r.maxOccurs = 0;
    r.xsdType = "(anonymous)";
  }

  std::vector<SdtRow>& rows_;
  SdtRow head_;
};

}  // namespace

// An empty result means that a schema could not be read: on success the classes defined in code
// are always among the rows.
std::vector<SdtRow> generateSdtRows(const std::string& xsdDir, std::string* error) {
  Generator g(xsdDir);
  if (!g.load(error)) return {};
  std::vector<SdtRow> rows = g.run();
  PlainClasses(rows).run();
  return rows;
}

namespace {
// The order of these 17 columns is a contract: writeSdtData fills them and readSdtData reads them
// by position, not by name. A new column has to go into all three places, and the minimum column
// count has to follow. The width of 3 for DECIMALES leaves room for the -1 that means no limit.
const std::vector<CursorField>& dbfFields() {
  static const std::vector<CursorField> f{
      {"CLASE", 'C', 64, 0},  {"CLASEXML", 'C', 40, 0}, {"PROPIEDAD", 'C', 40, 0}, {"ESPACIO", 'C', 60, 0},
      {"MIEMBRO", 'C', 64, 0}, {"PADRE", 'C', 36, 0},    {"ITEM", 'C', 70, 0},      {"TIPO", 'C', 1, 0},
      {"DIGITOS", 'N', 3, 0},  {"DECIMALES", 'N', 3, 0}, {"LISTA", 'N', 1, 0},      {"ITEMXML", 'C', 40, 0},
      {"ELEMENTO", 'C', 40, 0}, {"MINOCC", 'N', 4, 0},   {"MAXOCC", 'N', 4, 0},     {"TIPOXSD", 'C', 60, 0},
      {"CEROS", 'N', 1, 0}};
  return f;
}
}  // namespace

bool writeSdtData(const std::string& path, const std::vector<SdtRow>& rows) {
  std::vector<std::vector<Value>> values;
  values.reserve(rows.size());
  for (const auto& r : rows)
    values.push_back({Value(r.className), Value(r.classXml), Value(r.property), Value(r.classNs),
                      Value(r.memberClass), Value(r.padre), Value(r.itemClass), Value(std::string(1, r.kind)),
                      Value(r.totalDigits), Value(r.fractionDigits), Value(r.isList), Value(r.itemXml),
                      Value(r.element), Value(r.minOccurs), Value(r.maxOccurs), Value(r.xsdType), Value(r.writeZero)});
  // The pointers are taken after all rows are in place, because a growing vector would move them.
  std::vector<const std::vector<Value>*> ptrs;
  for (const auto& v : values) ptrs.push_back(&v);
  return writeDbf(path, dbfFields(), ptrs);
}

// A failed read or a table with fewer than 17 columns gives false and leaves the caller's rows
// untouched. Further columns are ignored.
bool readSdtData(const std::string& path, std::vector<SdtRow>& rows) {
  std::vector<CursorField> fields;
  std::vector<std::vector<Value>> values;
  if (!readDbf(path, fields, values) || fields.size() < 17) return false;
  // Character columns are padded with blanks to their width; untrimmed, class and element names
  // would not match in later lookups.
  auto text = [](const Value& v) { return v.isText() ? std::string(rtrimBlanks(v.text())) : std::string(); };
  auto num = [](const Value& v) { return v.isNumber() ? static_cast<int>(v.number().toInteger()) : 0; };
  rows.clear();
  rows.reserve(values.size());
  for (const auto& v : values) {
    SdtRow r;
    r.className = text(v[0]);
    r.classXml = text(v[1]);
    r.property = text(v[2]);
    r.classNs = text(v[3]);
    r.memberClass = text(v[4]);
    r.padre = text(v[5]);
    r.itemClass = text(v[6]);
    std::string k = text(v[7]);
    // A row without a type letter is read as a text.
    r.kind = k.empty() ? 'C' : k[0];
    r.totalDigits = num(v[8]);
    r.fractionDigits = num(v[9]);
    r.isList = num(v[10]);
    r.itemXml = text(v[11]);
    r.element = text(v[12]);
    r.minOccurs = num(v[13]);
    r.maxOccurs = num(v[14]);
    r.xsdType = text(v[15]);
    r.writeZero = num(v[16]);
    rows.push_back(std::move(r));
  }
  return true;
}

}  // namespace nax::cfe::model
