/*
 * Parses XML through libxml2 and validates it against schemas. Documents go through
 * XmlDocument::read, which puts refuseDtd in the parser's DTD slot and learns from a Reading on
 * its own stack what was met. SchemaSet::validate parses its text by the same path, gathers the
 * validator's errors with their nodes and then drops those the digits allowance covers.
 * initOnceXml has to run before documents or schemas are parsed, as it installs the process-wide
 * loader that decides which outside files may be opened.
 */
#include "platform/pki/xml.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <cstring>
#include <mutex>

namespace nax::pki {
namespace {

constexpr int kSafeOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

std::once_flag initOnce;
xmlExternalEntityLoader defaultLoader = nullptr;

// Only local files are loaded: a schema's imports from its own folder. No
// network and no DTD from anywhere.
xmlParserInputPtr localOnly(const char* url, const char* id, xmlParserCtxtPtr ctxt) {
  if (url == nullptr || std::strstr(url, "://") != nullptr) return nullptr;
  std::string u(url);
  if (u.size() > 4 && u.compare(u.size() - 4, 4, ".dtd") == 0) return nullptr;
  return defaultLoader ? defaultLoader(url, id, ctxt) : nullptr;
}

void initOnceXml() {
  std::call_once(initOnce, [] {
    xmlInitParser();
    // Read before localOnly is installed: taken afterwards, it would be localOnly itself, which
    // would then call itself without end.
    defaultLoader = xmlGetExternalEntityLoader();
    xmlSetExternalEntityLoader(localOnly);
  });
}

void quiet(void*, const char*, ...) {}

struct Collect {
  std::vector<SchemaError>* errors;
};

void collect(void* data, xmlError* e) {
  auto* c = static_cast<Collect*>(data);
  SchemaError err;
  err.line = e->line;
  if (e->node != nullptr) {
    auto* n = static_cast<xmlNodePtr>(e->node);
    if (n->name) err.element = reinterpret_cast<const char*>(n->name);
  }
  // libxml2 ends its messages with a line break; the loop below cuts it off, as describe() adds
  // its own.
  err.message = e->message ? e->message : "";
  while (!err.message.empty() && (err.message.back() == '\n' || err.message.back() == ' ')) err.message.pop_back();
  c->errors->push_back(std::move(err));
}

// Empty content does not count as digits, and neither does a blank among them: "0042" passes, "12
// 3" stops at the blank.
bool onlyDigits(xmlNodePtr n) {
  xmlChar* t = xmlNodeGetContent(n);
  bool ok = t != nullptr && *t != 0;
  for (const xmlChar* p = t; ok && *p; ++p) ok = *p >= '0' && *p <= '9';
  xmlFree(t);
  return ok;
}

}  // namespace

// Prefix "ds" and name "Signature" give "ds:Signature"; an element in a default namespace has no
// prefix and gives the bare name.
std::string XmlNode::name() const {
  if (!n_ || !n_->name) return {};
  std::string local = reinterpret_cast<const char*>(n_->name);
  if (n_->ns && n_->ns->prefix) return std::string(reinterpret_cast<const char*>(n_->ns->prefix)) + ":" + local;
  return local;
}

std::string XmlNode::localName() const { return n_ && n_->name ? reinterpret_cast<const char*>(n_->name) : ""; }

std::string XmlNode::namespaceUri() const {
  return n_ && n_->ns && n_->ns->href ? reinterpret_cast<const char*>(n_->ns->href) : "";
}

std::vector<XmlNode> XmlNode::children() const {
  std::vector<XmlNode> out;
  for (xmlNodePtr c = n_ ? n_->children : nullptr; c; c = c->next)
    if (c->type == XML_ELEMENT_NODE) out.emplace_back(c);
  return out;
}

std::string XmlNode::attribute(const std::string& name, bool* present) const {
  if (present) *present = false;
  if (!n_) return {};
  // xmlGetProp matches the name whatever the attribute's namespace, and its result is a copy to be
  // freed here. `present` tells an attribute written as "" from a missing one, since both return
  // an empty text.
  xmlChar* v = xmlGetProp(n_, reinterpret_cast<const xmlChar*>(name.c_str()));
  if (!v) return {};
  if (present) *present = true;
  std::string out = reinterpret_cast<const char*>(v);
  xmlFree(v);
  return out;
}

// Joins the text of all descendants: <a>x<b>y</b></a> gives "xy".
std::string XmlNode::text() const {
  if (!n_) return {};
  xmlChar* v = xmlNodeGetContent(n_);
  std::string out = v ? reinterpret_cast<const char*>(v) : "";
  xmlFree(v);
  return out;
}

std::string XmlNode::namespaceOfPrefix(const std::string& prefix) const {
  if (!n_) return {};
  // A null prefix asks libxml2 for the default namespace; the search climbs from this element
  // through its ancestors.
  xmlNsPtr ns = xmlSearchNs(n_->doc, n_, prefix.empty() ? nullptr : reinterpret_cast<const xmlChar*>(prefix.c_str()));
  return ns && ns->href ? reinterpret_cast<const char*>(ns->href) : "";
}

int XmlNode::line() const { return n_ ? static_cast<int>(xmlGetLineNo(n_)) : 0; }

// The node only borrows from the tree, so it must not outlive the last XmlDocument copy that
// shares doc_.
XmlNode XmlDocument::root() const { return XmlNode(doc_ ? xmlDocGetRootElement(doc_.get()) : nullptr); }

namespace {

// A DTD is refused unless the document is one of the program's own schema
// files. Entities are never expanded into the tree, but a text read through
// one (XmlNode::text) would be: a few declarations and references make
// gigabytes of a small answer. A refused DTD stops the parser at the
// "<!DOCTYPE", before any declaration is read.
struct Reading {
  bool dtdAllowed = false;
  bool dtdMet = false;
};

void refuseDtd(void* data, const xmlChar* name, const xmlChar* externalId, const xmlChar* systemId) {
  auto* ctxt = static_cast<xmlParserCtxtPtr>(data);
  auto* r = static_cast<Reading*>(ctxt->_private);
  r->dtdMet = true;
  if (!r->dtdAllowed) {
    xmlStopParser(ctxt);
    return;
  }
  // An allowed DTD goes on to libxml2's own handler, which creates the internal subset that the
  // entity declarations are then stored in.
  xmlSAX2InternalSubset(data, name, externalId, systemId);
}

}  // namespace

XmlDocument XmlDocument::read(std::string_view text, const std::string* path, bool dtd) {
  initOnceXml();
  XmlDocument d;
  xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
  if (!ctxt) return d;
  Reading r{dtd, false};
  // The handler gets nothing but the context, so the Reading travels in _private; it has to live
  // until the parse is over.
  ctxt->_private = &r;
  ctxt->sax->internalSubset = refuseDtd;
  xmlDocPtr doc = path ? xmlCtxtReadFile(ctxt, path->c_str(), nullptr, kSafeOptions)
                       : xmlCtxtReadMemory(ctxt, text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                                           kSafeOptions);
  xmlFreeParserCtxt(ctxt);
  // A tree handed back in spite of the stop is dropped here, so a document cannot be both valid
  // and marked as refused.
  if (doc && r.dtdMet && !dtd) {
    xmlFreeDoc(doc);
    doc = nullptr;
  }
  d.refusedDtd_ = r.dtdMet && !dtd;
  if (doc) d.doc_.reset(doc, xmlFreeDoc);
  return d;
}

XmlDocument XmlDocument::parse(std::string_view text) { return read(text, nullptr, false); }

XmlDocument XmlDocument::parseFile(const std::string& path) { return read({}, &path, false); }

XmlDocument XmlDocument::parseSchemaFile(const std::string& path) { return read({}, &path, true); }

SchemaSet::SchemaSet(const std::string& mainFile) {
  initOnceXml();
  xmlSchemaParserCtxtPtr pc = xmlSchemaNewParserCtxt(mainFile.c_str());
  if (!pc) return;
  xmlSchemaSetParserErrors(pc, quiet, quiet, nullptr);
  xmlSchemaPtr s = xmlSchemaParse(pc);
  xmlSchemaFreeParserCtxt(pc);
  // When the schema fails to parse, schema_ stays null and validate() answers with an error
  // instead of passing the document.
  if (s) schema_.reset(s, xmlSchemaFree);
}

std::vector<SchemaError> SchemaSet::validate(std::string_view text, const std::set<std::string>& digitsAllowed) const {
  std::vector<SchemaError> errors;
  if (!schema_) {
    errors.push_back({0, "", "the schema set did not load"});
    return errors;
  }
  XmlDocument doc = XmlDocument::parse(text);
  if (!doc.valid()) {
    errors.push_back({0, "", "not well-formed XML"});
    return errors;
  }
  // raw and nodes grow in step, one entry each per reported error, so the same index finds an
  // error and its node. The nodes point into doc, which therefore has to stay alive until the loop
  // below is done.
  std::vector<SchemaError> raw;
  std::vector<xmlNodePtr> nodes;
  Collect c{&raw};
  xmlSchemaValidCtxtPtr vc = xmlSchemaNewValidCtxt(schema_.get());
  if (!vc) {
    errors.push_back({0, "", "no validation context"});
    return errors;
  }
  // The node of each error is kept to judge the allowance below.
  struct Both {
    Collect c;
    std::vector<xmlNodePtr>* nodes;
  } both{c, &nodes};
  xmlSchemaSetValidStructuredErrors(
      vc,
      [](void* data, xmlError* e) {
        auto* b = static_cast<Both*>(data);
        collect(&b->c, e);
        b->nodes->push_back(static_cast<xmlNodePtr>(e->node));
      },
      &both);
  int rc = xmlSchemaValidateDoc(vc, doc.raw());
  xmlSchemaFreeValidCtxt(vc);
  for (size_t i = 0; i < raw.size(); ++i) {
    xmlNodePtr n = nodes[i];
    // A 39-digit X509SerialNumber that the validator's integer type rejects is let through, while
    // "12a" in the same element stays an error. The element is matched by local name, whatever its
    // namespace.
    bool allowed = n != nullptr && n->type == XML_ELEMENT_NODE && digitsAllowed.count(raw[i].element) > 0 &&
                   onlyDigits(n);
    if (!allowed) errors.push_back(raw[i]);
  }
  // Tests raw and not errors: a document whose errors were all allowed also has rc != 0 and must
  // still come out valid.
  if (rc != 0 && raw.empty()) errors.push_back({0, "", "the document is not valid"});
  return errors;
}

std::string describe(const std::vector<SchemaError>& errors) {
  std::string out;
  for (const auto& e : errors)
    out += "line " + std::to_string(e.line) + ": <" + e.element + ">: " + e.message + "\n";
  return out;
}

}  // namespace nax::pki
