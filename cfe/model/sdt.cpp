/*
 * Turns the metadata table into objects that hold values and convert to and from XML. The index
 * groups the table's rows by class, and each object keeps a pointer to its class and a vector of
 * values parallel to the class's rows, so row i describes value i in every method. Writing runs
 * from toXml or toString through write and writeProperty, which recurse into lists and nested
 * objects; reading runs through FromNode, which matches child elements to rows. The table path has
 * to be set before the first object is made, and no object may be used after the index is
 * released.
 */
#include "cfe/model/sdt.h"

#include <cctype>
#include <cstdio>
#include <mutex>
#include <stdexcept>

#include "cfe/model/program_values.h"
#include "cfe/model/sdt_schema.h"
#include "kernel/text.h"
#include "platform/core/session.h"
#include "platform/pki/xml.h"

namespace nax::cfe::model {
namespace {

std::string lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::unique_ptr<xObjIndex>& indexSlot() {
  static std::unique_ptr<xObjIndex> idx;
  return idx;
}

std::string& tablePathSlot() {
  static std::string p = "_sdtdata.dbf";
  return p;
}

// Only spaces and the empty text count as blank; a tab or a line break is content.
bool blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

// Rows the writers and readers take part in: those with an element name.
bool xmlRow(const SdtRow& r) { return !r.element.empty(); }
// The version goes out as an attribute of the start tag in write, and the signature is never part
// of the written text.
bool passedOverWriting(const SdtRow& r) {
  std::string e = lower(r.element);
  return e == "version" || e == "signature";
}

// Rounds only when the number has more decimals than the row allows; a negative fractionDigits
// means no limit. With a limit of 2, 1.239 is rounded to two decimals while 1.5 is taken as it is.
std::string numberText(const Decimal& d, const SdtRow& row) {
  Decimal v = (row.fractionDigits >= 0 && d.scale() > row.fractionDigits) ? d.round(row.fractionDigits) : d;
  return v.str();
}

// The leading number of a text: "12.5abc" reads 12.5, "abc" 0.
Decimal leadingNumber(const std::string& t) {
  size_t i = 0;
  while (i < t.size() && (t[i] == ' ' || t[i] == '\n' || t[i] == '\t' || t[i] == '\r')) ++i;
  size_t start = i;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
  size_t digits = i;
  while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i;
  }
  // No digit and no point was found after the sign, so there is no number. A lone "." passes this
  // test and is left to the parser, with 0 standing in if it is refused.
  if (i == digits) return Decimal(0);
  auto d = Decimal::parse(t.substr(start, i - start));
  return d ? *d : Decimal(0);
}

// Writes the time with two digits per part and no zone offset: 7:08:09 becomes T07:08:09 after the
// date.
std::string isoDateTime(const DateTime& dt) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%sT%02d:%02d:%02d", dt.date.iso().c_str(), dt.hour, dt.minute, dt.second);
  return buf;
}

}  // namespace

// Works character by character, so the ampersand of an inserted reference is never escaped a
// second time. Tabs and line breaks in attributes become references because an XML parser would
// otherwise turn them into spaces; a carriage return becomes one everywhere because a parser would
// read it as a line feed.
std::string xmlEscape(const std::string& text, bool attribute) {
  if (text.find_first_of(attribute ? "&<\"\r\t\n" : "&<>\r") == std::string::npos) return text;
  std::string out;
  out.reserve(text.size() + 8);
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += attribute ? ">" : "&gt;"; break;
      case '"': out += attribute ? "&quot;" : "\""; break;
      case '\r': out += "&#xD;"; break;
      case '\t': out += attribute ? "&#x9;" : "\t"; break;
      case '\n': out += attribute ? "&#xA;" : "\n"; break;
      default: out += c;
    }
  }
  return out;
}

// ---- the index ----

xObjIndex& xObjIndex::get() {
  auto& slot = indexSlot();
  if (slot) return *slot;
  // The slot is filled only once the new index is complete, so a failed read leaves it empty and
  // the next call tries again.
  std::vector<SdtRow> rows;
  if (!readSdtData(tablePathSlot(), rows))
    throw std::runtime_error("No pudo leerse la tabla de metadatos '" + tablePathSlot() + "'");
  auto idx = std::make_unique<xObjIndex>();
  idx->_tope = static_cast<int>(rows.size());
  for (auto& r : rows) {
    SdtClass& c = idx->classes_[r.className];
    // An empty name shows that the entry was just made by the lookup above: the first row of a
    // class supplies its header data.
    if (c.name.empty()) {
      c.name = r.className;
      c.sdtid = r.padre;
      c.xmlname = r.classXml;
      c.xmlnspace = r.classNs;
    }
    if (r.property.empty()) continue;  // the marker of a class without properties
    // The position is taken before the row is appended, so it is the index that row is about to
    // get. If a property name repeats, emplace keeps the first row for lookups.
    c.byName.emplace(lower(r.property), static_cast<int>(c.rows.size()));
    c.rows.push_back(std::move(r));
  }
  // Pointers into the map stay valid because map nodes do not move and the index itself is handed
  // over by pointer below.
  for (auto& [name, c] : idx->classes_) idx->byId_[c.sdtid] = &c;
  // The general messages declare the namespace word the installation names
  // (a tool that runs without a session has no settings).
  if (auto m = idx->classes_.find("Messages"); m != idx->classes_.end()) {
    const std::string word = hasSession() ? trimBlanks(settings().get(kMessagesNsSetting)) : std::string();
    m->second.xmlnspace = word.empty() ? std::string(kMessagesNs) : word;
  }
  slot = std::move(idx);
  // The leading underscore makes xBye release the index. xBye also drops the entry from its table,
  // so every load has to register it again.
  registerProgramValue("_objidx", [] { xObjIndex::release(); });
  return *slot;
}

// Has no effect on an index already loaded; the new path counts from the first load after a
// release.
void xObjIndex::setTablePath(const std::string& path) { tablePathSlot() = path; }
std::string xObjIndex::tablePath() { return tablePathSlot(); }
// Frees the class descriptions that every xsdt points to through cls_, so objects must be gone or
// no longer used by then.
void xObjIndex::release() { indexSlot().reset(); }

const SdtClass* xObjIndex::find(const std::string& className) const {
  auto it = classes_.find(className);
  return it == classes_.end() ? nullptr : &it->second;
}

const SdtClass* xObjIndex::findById(const std::string& sdtid) const {
  auto it = byId_.find(sdtid);
  return it == byId_.end() ? nullptr : it->second;
}

std::vector<std::string> xObjIndex::classNames() const {
  std::vector<std::string> out;
  for (auto& [n, c] : classes_) out.push_back(n);
  return out;
}

// ---- the list ----

void sdtCollection::add(const Value& item) {
  ++count;
  while (count > _tope) _tope += 1000;
  if (static_cast<int>(_arr.size()) < count) _arr.resize(static_cast<size_t>(count));
  // The list writes each object under the object's own name. Without this line an item would go
  // out under its class's XML name instead of the list's item element.
  if (auto o = item.objectAs<xsdt>()) o->_xmlname = _xmlname;
  _arr[static_cast<size_t>(count - 1)] = item;
}

void sdtCollection::clear() {
  _arr.clear();
  count = 0;
}

// On an empty list the default index becomes 0 and the range check ends the call. Only the last
// slot shortens the list, and by one: with three items, remove(2) and then remove(3) leave a count
// of 2 whose second slot is empty.
void sdtCollection::remove(int index) {
  if (index == 0) index = count;
  if (index < 1 || index > count) return;
  _arr[static_cast<size_t>(index - 1)] = Value();
  if (index == count) {
    --count;
    _arr.resize(static_cast<size_t>(count));
  }
}

Value sdtCollection::Item(int index) const {
  if (index < 1 || index > count) return Value();
  return _arr[static_cast<size_t>(index - 1)];
}

std::string sdtCollection::toString() const {
  std::string out;
  for (const auto& v : _arr)
    if (auto o = v.objectAs<xsdt>()) out += o->toString();
  return out;
}

// Item classes are stored as "sdt." and the class name, so the first four characters are cut off.
// Lists of simple values carry "txt" and give nullptr here.
std::shared_ptr<xsdt> sdtCollection::newItem() const {
  if (itemClass_.rfind("sdt", 0) != 0 || itemClass_.size() < 5) return nullptr;
  return xsdt::create(itemClass_.substr(4));
}

// ---- the object ----

std::shared_ptr<xsdt> xsdt::create(const std::string& className) {
  const SdtClass* c = xObjIndex::get().find(className);
  if (!c) return nullptr;
  return std::shared_ptr<xsdt>(new xsdt(c));
}

// Every row gets a value, even one without an element name, because the other methods use one
// index for both rows and values. The default's kind also decides later how FromNode reads an
// element: as text or as a number.
xsdt::xsdt(const SdtClass* cls) : _xmlname(cls->xmlname), _xmlnspace(cls->xmlnspace), cls_(cls) {
  values_.reserve(cls->rows.size());
  for (const auto& r : cls->rows) {
    switch (r.kind) {
      case 'N': values_.emplace_back(Decimal(0)); break;
      case 'O':
        // A nested member is made when it is first reached: an untouched
        // member reads as empty, so the object behaves as complete while a
        // CFE root does not build seven document kinds it leaves out.
        values_.emplace_back();
        break;
      case 'L': values_.emplace_back(std::make_shared<sdtCollection>(r.itemXml, r.itemClass)); break;
      default: values_.emplace_back(std::string());
    }
  }
}

// The keys of byName are lower-case, so a name without capitals is looked up directly and only
// others pay for a lowered copy. Gives -1 for an unknown name.
int xsdt::index(const std::string& name) const {
  bool isLower = true;
  for (char c : name)
    if (c >= 'A' && c <= 'Z') isLower = false;
  auto it = isLower ? cls_->byName.find(name) : cls_->byName.find(lower(name));
  return it == cls_->byName.end() ? -1 : it->second;
}

bool xsdt::has(const std::string& name) const { return index(name) >= 0; }

// An unknown name gives a shared empty value instead of an error. A nested member not reached yet
// also reads as empty here and is not created.
const Value& xsdt::get(const std::string& name) const {
  static const Value none;
  int i = index(name);
  return i < 0 ? none : values_[static_cast<size_t>(i)];
}

std::string xsdt::text(const std::string& name) const {
  const Value& v = get(name);
  return v.isText() ? v.text() : std::string();
}

// The value is stored with the kind it comes in, without conversion to the row's kind. A date set
// on a text row therefore stays a date, and writeProperty formats it as one.
bool xsdt::set(const std::string& name, const Value& v) {
  int i = index(name);
  if (i < 0) return false;
  char k = cls_->rows[static_cast<size_t>(i)].kind;
  if (k == 'O' || k == 'L') return false;
  values_[static_cast<size_t>(i)] = v;
  return true;
}

xsdt* xsdt::member(size_t i) {
  const SdtRow& r = cls_->rows[i];
  if (r.kind != 'O') return nullptr;
  Value& v = values_[i];
  if (!v.isObject()) {
    auto m = create(r.memberClass);
    if (!m) return nullptr;
    // One class can stand under several elements, so the nested object takes the element name of
    // this row instead of its class's XML name.
    m->_xmlname = r.element;
    v = Value(m);
  }
  return v.objectAs<xsdt>().get();
}

xsdt& xsdt::obj(const std::string& name) {
  int i = index(name);
  xsdt* o = i < 0 ? nullptr : member(static_cast<size_t>(i));
  if (!o) throw std::out_of_range(cls_->name + " has no member " + name);
  return *o;
}

// Reaching a member may create it even through a const object. A new member is empty by esNulo and
// is left out of the written XML, so the output does not change.
const xsdt& xsdt::obj(const std::string& name) const { return const_cast<xsdt*>(this)->obj(name); }

sdtCollection& xsdt::list(const std::string& name) {
  int i = index(name);
  auto l = i < 0 ? nullptr : values_[static_cast<size_t>(i)].objectAs<sdtCollection>();
  if (!l) throw std::out_of_range(cls_->name + " has no list " + name);
  return *l;
}

void xsdt::writeProperty(std::string& out, const SdtRow& row, const Value& v, bool root) const {
  const std::string& e = row.element;
  if (auto l = v.objectAs<sdtCollection>()) {
    if (l->count == 0) return;
    // Items stand directly in the owner when the row's element is also the item's element;
    // otherwise the row's element encloses them.
    bool wrap = e != row.itemXml;
    if (wrap) out += "<" + e + ">";
    out += l->toString();
    if (wrap) out += "</" + e + ">\n";
    return;
  }
  if (auto o = v.objectAs<xsdt>()) {
    if (!o->esNulo()) out += o->toString();
    return;
  }
  auto element = [&](const std::string& content) {
    out += '<';
    out += e;
    out += '>';
    out += content;
    out += "</";
    out += e;
    out += ">\n";
  };
  switch (v.kind()) {
    case Value::Kind::Text:
      // A blank text leaves no element, except on the root object for a row marked writeZero.
      if (!blank(v.text()) || (root && row.writeZero)) element(xmlEscape(v.text()));
      return;
    case Value::Kind::Number:
      // Zero is the default of a number nobody set, so it is written only where writeZero is on. A
      // required amount of 0 appears as 0, while an optional one disappears.
      if (!v.number().isZero() || row.writeZero) element(numberText(v.number(), row));
      return;
    case Value::Kind::Date:
      // The schema's xs:date.
      if (!v.date().empty()) element(v.date().iso());
      return;
    case Value::Kind::DateTime:
      element(isoDateTime(v.dateTime()));
      return;
    default:
      return;
  }
}

void xsdt::write(std::string& out, bool root) const {
  out += "<" + _xmlname;
  int vi = index("version");
  if (vi >= 0 && values_[static_cast<size_t>(vi)].isText())
    out += " version=\"" + xmlEscape(values_[static_cast<size_t>(vi)].text(), true) + "\"";
  // Only the root declares the namespace; nested elements are written without a prefix and inherit
  // it.
  if (root) out += " xmlns=\"" + xmlEscape(_xmlnspace, true) + "\"";
  out += ">";
  bool anyElement = false;
  for (size_t i = 0; i < cls_->rows.size(); ++i) {
    const SdtRow& r = cls_->rows[i];
    if (!xmlRow(r) || passedOverWriting(r)) continue;
    // The break after the start tag depends on the class having a row to write, even if that row
    // then gives no output. A class without such rows gets its two tags side by side.
    if (!anyElement) {
      out += "\n";
      anyElement = true;
    }
    writeProperty(out, r, values_[i], root);
  }
  out += "</" + _xmlname + ">\n";
}

std::string xsdt::toString() const {
  std::string out;
  out.reserve(256);
  write(out, false);
  return out;
}

std::string xsdt::toXml() const {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
  out.reserve(4096);
  write(out, true);
  // write ends each closing tag with a line feed; it is removed so that the document ends at the
  // root's closing tag.
  if (!out.empty() && out.back() == '\n') out.pop_back();
  if (!out.empty() && out.back() == '\r') out.pop_back();
  return out;
}

// Matches by local name and exact letter case, ignores the namespace and passes over unknown
// elements. Nothing is cleared first: reading into a used object appends to its lists and keeps
// the scalars that the XML does not mention.
void xsdt::FromNode(const pki::XmlNode& node) {
  for (const auto& child : node.children()) {
    std::string local = child.localName();
    for (size_t i = 0; i < cls_->rows.size(); ++i) {
      const SdtRow& r = cls_->rows[i];
      if (!xmlRow(r) || r.element != local) continue;
      if (r.kind == 'O') {
        if (xsdt* o = member(i)) o->FromNode(child);
        continue;
      }
      Value& v = values_[i];
      if (auto l = v.objectAs<sdtCollection>()) {
        if (auto item = l->newItem()) {
          item->FromNode(child);
          l->add(item);
        }
      } else if (auto o = v.objectAs<xsdt>()) {
        o->FromNode(child);
      } else if (v.isText()) {
        std::string t = child.text();
        // An empty or blank element keeps the value the property already had.
        if (!blank(t)) v = t;
      } else if (v.isNumber()) {
        std::string t = child.text();
        if (!blank(t)) v = leadingNumber(t);
      } else if (v.isDate()) {
        // The constructor makes no dates, so this branch is reached only for a property that was
        // set to one before. A text that is no ISO date empties it.
        auto d = Date::fromIso(child.text());
        v = d ? *d : Date();
      }
    }
  }
  if (has("version") && !cls_->rows[static_cast<size_t>(index("version"))].element.empty()) {
    bool present = false;
    std::string ver = node.attribute("version", &present);
    if (present) values_[static_cast<size_t>(index("version"))] = ver;
  }
}

bool xsdt::FromXml(const std::string& file) {
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return false;
  std::fclose(f);
  auto doc = pki::XmlDocument::parseFile(file);
  if (doc.valid()) FromNode(doc.root());
  return true;
}

bool xsdt::FromText(const std::string& xml) {
  auto doc = pki::XmlDocument::parse(xml);
  if (!doc.valid()) return false;
  FromNode(doc.root());
  return true;
}

// Pairs properties by name, so the two classes may differ; what the target lacks is skipped.
// Nested members are merged into the target's own, and list objects are cloned, so the two sides
// share none of them.
void xsdt::CopyTo(xsdt& target) const {
  for (size_t i = 0; i < cls_->rows.size(); ++i) {
    const SdtRow& r = cls_->rows[i];
    int ti = target.index(r.property);
    if (ti < 0) continue;
    Value& tv = target.values_[static_cast<size_t>(ti)];
    const Value& v = values_[i];
    if (cls_->rows[i].kind == 'O') {
      auto o = v.objectAs<xsdt>();
      if (!o) continue;  // never reached: nothing to copy
      if (xsdt* t = target.member(static_cast<size_t>(ti))) o->CopyTo(*t);
    } else if (auto l = v.objectAs<sdtCollection>()) {
      auto tl = tv.objectAs<sdtCollection>();
      if (!tl) continue;
      for (int s = 1; s <= l->count; ++s) {
        Value item = l->Item(s);
        if (auto io = item.objectAs<xsdt>()) {
          tl->add(io->clone());
        } else if (!item.isFalse()) {
          if (static_cast<int>(tl->_arr.size()) < s) tl->_arr.resize(static_cast<size_t>(s));
          tl->_arr[static_cast<size_t>(s - 1)] = item;
        }
      }
      // Simple values were stored straight into the slots without raising the count. Copying three
      // texts into an empty list leaves the count at 0 until this step makes it 3.
      if (tl->count < l->count) {
        tl->count = l->count;
        tl->_arr.resize(static_cast<size_t>(l->count));
      }
    } else {
      tv = v;
    }
  }
}

std::shared_ptr<xsdt> xsdt::clone() const {
  auto c = New();
  CopyTo(*c);
  // New gives the class's XML name, while the source may carry the one its list or owner gave it.
  c->_xmlname = _xmlname;
  return c;
}

std::shared_ptr<xsdt> xsdt::New() const { return std::shared_ptr<xsdt>(new xsdt(cls_)); }

// Judges by rows with an element name, so a filled version alone makes an object non-empty. Zero
// counts as empty even where writeZero is on: a nested member holding only required zeros is left
// out altogether.
bool xsdt::esNulo() const {
  for (size_t i = 0; i < cls_->rows.size(); ++i) {
    if (!xmlRow(cls_->rows[i])) continue;
    const Value& v = values_[i];
    if (auto l = v.objectAs<sdtCollection>()) {
      if (l->count > 0) return false;
    } else if (auto o = v.objectAs<xsdt>()) {
      if (!o->esNulo()) return false;
    } else if (v.isText()) {
      if (!blank(v.text())) return false;
    } else if (v.isNumber()) {
      if (!v.number().isZero()) return false;
    } else if (v.isDate()) {
      if (!v.date().empty()) return false;
    } else if (v.isDateTime()) {
      return false;
    }
  }
  return true;
}

void xsdt::Clear() {
  for (size_t i = 0; i < cls_->rows.size(); ++i) {
    Value& v = values_[i];
    if (auto l = v.objectAs<sdtCollection>()) {
      l->clear();
    } else if (auto o = v.objectAs<xsdt>()) {
      o->Clear();
    } else if (v.isNumber()) {
      v = Decimal(0);
    } else if (v.isDate()) {
      v = Date();
    } else if (v.isLogical()) {
      v = false;
    } else {
      // A nested member never reached becomes an empty text here, which member still takes as not
      // yet made.
      v = std::string();
    }
  }
}

}  // namespace nax::cfe::model
