// The CFE data classes: one base `xsdt` whose class, properties, element
// names and order come from the metadata table `_sdtdata` (loaded once per
// run into the index `_objidx`), and the list `sdtCollection`. An object
// writes itself as XML (`toXml`, `toString`) and reads itself back from a
// file or an element (`FromXml`, `FromNode`).
//
//   auto cfe = xsdt::create("dgi_CFEDefType");
//   cfe->set("version", "1.0");
//   auto& fact = cfe->obj("efact");
//   fact.obj("encabezado").obj("iddoc").set("tipocfe", 111);
//   auto line = fact.obj("detalle").list("items").newItem();   // fresh item of the list's class
//   line->set("nomitem", "Arroz");
//   fact.obj("detalle").list("items").add(line);
//
// Texts are UTF-8 throughout; numbers are exact decimals.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "cfe/model/sdt_schema.h"
#include "kernel/value.h"

namespace nax::pki {
class XmlNode;
}

namespace nax::cfe::model {

class xsdt;
class sdtCollection;

// One class as the metadata describes it.
struct SdtClass {
  std::string name, sdtid, xmlname, xmlnspace;
  std::vector<SdtRow> rows;  // the class's rows in element order (marker rows left out)
  std::unordered_map<std::string, int> byName;  // lower-case property -> row
};

// The process-wide index of the metadata, `_objidx`: the rows of
// `_sdtdata` read once, indexed by class and by type identifier once.
class xObjIndex {
 public:
  // The index, loading the table at the first call of the run (or after
  // `xBye` released it). Throws std::runtime_error when the table is
  // missing or unreadable: without it no object can be made.
  static xObjIndex& get();
  // Where the table is read from; the working folder's `_sdtdata.dbf` unless set.
  static void setTablePath(const std::string& path);
  static std::string tablePath();
  static void release();

  const SdtClass* find(const std::string& className) const;
  const SdtClass* findById(const std::string& sdtid) const;
  std::vector<std::string> classNames() const;
  int _tope = 0;  // the number of rows loaded

 private:
  std::map<std::string, SdtClass> classes_;
  std::unordered_map<std::string, const SdtClass*> byId_;
};

class sdtCollection : public Object {
 public:
  explicit sdtCollection(std::string itemXml = {}, std::string itemClass = {})
      : _xmlname(std::move(itemXml)), itemClass_(std::move(itemClass)) {}
  // Stores the very object given (shared with the caller) in the next slot
  // and gives it the list's item element name.
  void add(const Value& item);
  void clear();
  // An empty or zero index stands for the last slot. Emptying an inner slot
  // leaves a gap that `count` still counts and the writers pass over.
  void remove(int index = 0);
  Value Item(int index) const;  // the slot's content; nothing for an empty slot or beyond `count`
  std::string toString() const;
  bool esNulo() const { return count == 0; }
  // A fresh empty object of the list's item class (nullptr for lists of simple values).
  std::shared_ptr<xsdt> newItem() const;
  const std::string& itemClass() const { return itemClass_; }

  int count = 0;
  int _tope = 1000;  // capacity, in steps of 1000; slots are taken as they are used
  std::string _xmlname;

 private:
  friend class xsdt;
  std::vector<Value> _arr;
  std::string itemClass_;
};

class xsdt : public Object {
 public:
  // A complete object of the class: nested members and lists made, scalars
  // at their defaults. nullptr for a class the metadata does not know.
  static std::shared_ptr<xsdt> create(const std::string& className);

  const std::string& className() const { return cls_->name; }
  const std::string& _sdtid() const { return cls_->sdtid; }
  const SdtClass& sdtClass() const { return *cls_; }
  std::string _xmlname;
  std::string _xmlnspace;
  int _lastrec() const { return static_cast<int>(cls_->rows.size()); }

  // Properties by name, any letter case. `has` says whether the class has it.
  bool has(const std::string& name) const;
  const Value& get(const std::string& name) const;
  std::string text(const std::string& name) const;  // a text property's text, "" otherwise
  // Sets a scalar property; false (nothing changed) for a name the class lacks or a nested member.
  bool set(const std::string& name, const Value& v);
  // The nested member or the list; throws std::out_of_range for another name.
  xsdt& obj(const std::string& name);
  const xsdt& obj(const std::string& name) const;
  sdtCollection& list(const std::string& name);

  std::string toXml() const;
  std::string toString() const;
  bool FromXml(const std::string& file);
  bool FromText(const std::string& xml);  // the same from a text in memory
  void FromNode(const pki::XmlNode& node);
  std::shared_ptr<xsdt> clone() const;
  void CopyTo(xsdt& target) const;
  std::shared_ptr<xsdt> New() const;
  bool esNulo() const;
  void Clear();

 private:
  explicit xsdt(const SdtClass* cls);
  void write(std::string& out, bool root) const;
  void writeProperty(std::string& out, const SdtRow& row, const Value& v, bool root) const;
  int index(const std::string& name) const;
  xsdt* member(size_t i);  // the nested member of row i, made at first reach

  const SdtClass* cls_;
  std::vector<Value> values_;
};

// XML text escaping in the canonical form: "&" first, "<", ">" and the
// carriage return in element text; the quote too in attribute values.
std::string xmlEscape(const std::string& text, bool attribute = false);

}  // namespace nax::cfe::model
