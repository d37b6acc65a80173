// Reads a written workbook back for the tests: unzips its parts and parses
// the sheet XML, so a test checks cells, formulas, formats, panes, filters
// and names as a spreadsheet application would find them.
#pragma once

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "kernel/process.h"
#include "platform/money/decimal.h"

namespace nax::kerneltest {

// One cell with its style already looked up: readXlsx follows the cell's style index through the
// format, font, fill and border tables and copies the results here. A cell without a style index
// keeps these defaults.
struct XCell {
  std::string text;     // the value as stored: shared string, number, boolean
  std::string formula;  // without "="
  std::string numFmt;   // the format code, "" general
  bool bold = false;
  bool italic = false;
  std::string fontColor;  // "FFFFFFFF" for white
  std::string fill;       // fill colour, "" none
  std::string align;      // "left", "right", "center", ""
  std::string top, bottom;  // border styles: "thin", "medium", ""
  double size = 0;
};

// One sheet as its XML states it. Cells are keyed by their reference, and only those written in
// the file have an entry.
struct XSheet {
  std::string name;
  std::map<std::string, XCell> cells;  // "A1" -> cell
  std::string autofilter;              // "A10:C13"
  std::string paneTopLeft;             // the first cell below and right of a frozen pane
  // Kept as the attribute's text, "" when the sheet has no pane. For a frozen pane ySplit is the
  // number of rows above it: "10" goes with a first free cell in row 11.
  std::string xSplit, ySplit;
  std::vector<int> hiddenColumns;      // from 1
  std::map<int, int> outline;          // row -> level
  std::vector<int> rowBreaks;
  // The pointer leads into `cells`, so it lasts no longer than the sheet. It is null for a cell
  // the file doesn't hold, which a test must rule out before it reads through it.
  const XCell* at(const std::string& ref) const {
    auto it = cells.find(ref);
    return it == cells.end() ? nullptr : &it->second;
  }
  // An absent cell and an empty one both give ""; only at() tells them apart.
  std::string text(const std::string& ref) const {
    auto* c = at(ref);
    return c ? c->text : "";
  }
  // A number cell as the spreadsheet shows it: 15 significant digits, the
  // precision the file format's binary numbers carry.
  std::string number(const std::string& ref) const {
    // Text that is not a number, or an absent cell, gives "" instead of failing.
    auto d = nax::Decimal::parse(text(ref));
    if (!d) return "";
    std::string whole = d->abs().trunc(0).str();
    // The digits before the point use up part of the 15: 1550.35 has four, so it is rounded to 11
    // decimals and a binary tail such as 1550.3499999999999 disappears. A whole part of 0 uses up
    // none.
    int intDigits = whole == "0" ? 0 : static_cast<int>(whole.size());
    return d->round(15 - intDigits).str();
  }
};

// Each cell named in `want` holds its text (expectTexts) or shows its number
// (expectNumbers); a cell that differs is named.
using CellValues = std::vector<std::pair<std::string, std::string>>;
// EXPECT rather than ASSERT, so one wrong cell doesn't hide the others in the list.
inline void expectTexts(const XSheet& sheet, const CellValues& want) {
  for (const auto& [ref, text] : want) EXPECT_EQ(sheet.text(ref), text) << ref;
}
// Numbers are compared as text, so `want` must spell them as Decimal prints them.
inline void expectNumbers(const XSheet& sheet, const CellValues& want) {
  for (const auto& [ref, number] : want) EXPECT_EQ(sheet.number(ref), number) << ref;
}

// The sheets own their cells. A test that keeps references or pointers to a sheet must keep the
// book itself in a variable.
struct XBook {
  std::vector<XSheet> sheets;
  std::map<std::string, std::string> names;  // defined names
  const XSheet* sheet(const std::string& name) const {
    for (const auto& s : sheets)
      if (s.name == name) return &s;
    return nullptr;
  }
};

namespace xlsxdetail {

// unzip -p writes the one named part to its output. Its exit state is not looked at here; a part
// that could not be read shows up when parse gets no valid XML.
inline std::string part(const std::string& path, const std::string& name) {
  return nax::runProgram({"unzip", "-p", path, name}, true, "", true).output;
}

// Null when the text is not well-formed XML. Otherwise the caller owns the document and must free
// it with xmlFreeDoc.
inline xmlDocPtr parse(const std::string& xml) {
  return xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "part.xml", nullptr, XML_PARSE_NONET | XML_PARSE_NOBLANKS);
}

// libxml hands out a copy that must be freed, hence the move into a string first. A missing
// attribute and an empty one both give "".
inline std::string attr(xmlNodePtr n, const char* name) {
  xmlChar* v = xmlGetProp(n, reinterpret_cast<const xmlChar*>(name));
  std::string s = v ? reinterpret_cast<const char*>(v) : "";
  xmlFree(v);
  return s;
}

// Compares the local name, so a namespace prefix makes no difference.
inline bool is(xmlNodePtr n, const char* name) {
  return n->type == XML_ELEMENT_NODE && xmlStrcmp(n->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

// Joins the text of all nodes below `n`, so a string split into several formatted runs comes back
// whole.
inline std::string content(xmlNodePtr n) {
  xmlChar* v = xmlNodeGetContent(n);
  std::string s = v ? reinterpret_cast<const char*>(v) : "";
  xmlFree(v);
  return s;
}

// Visits `n`, its following siblings and everything below them in document order, a parent before
// its children.
template <class F>
void walk(xmlNodePtr n, F&& f) {
  for (xmlNodePtr c = n; c; c = c->next) {
    f(c);
    walk(c->children, f);
  }
}

// Base 26 with A as 1: "AB" gives 1 * 26 + 2 = 28. Other characters are skipped, so "C10" gives 3.
inline int columnNumber(const std::string& letters) {
  int n = 0;
  for (char c : letters)
    if (c >= 'A' && c <= 'Z') n = n * 26 + (c - 'A' + 1);
  return n;
}

}  // namespace xlsxdetail

// Strings and styles are read before the sheets, because cells refer to both by position. Each
// table must therefore get one entry per element, even an empty one, or later indexes would point
// to the wrong entry.
inline XBook readXlsx(const std::string& path) {
  using namespace xlsxdetail;
  XBook book;
  // Shared strings.
  std::vector<std::string> strings;
  if (auto doc = parse(part(path, "xl/sharedStrings.xml"))) {
    walk(xmlDocGetRootElement(doc), [&](xmlNodePtr n) {
      if (is(n, "si")) strings.push_back(content(n));
    });
    xmlFreeDoc(doc);
  }
  // Styles: number formats, fonts, fills, borders, cell formats.
  std::map<std::string, std::string> numFmts = {{"0", ""}, {"1", "0"}, {"2", "0.00"}, {"3", "#,##0"}, {"4", "#,##0.00"}, {"14", "m/d/yy"}};
  struct Font { bool bold = false, italic = false; std::string color; double size = 0; };
  std::vector<Font> fonts;
  std::vector<std::string> fills;
  std::vector<std::pair<std::string, std::string>> borders;
  // numFmt is an id to look up in numFmts; font, fill and border are positions in the vectors
  // above.
  struct Xf { std::string numFmt; int font = 0, fill = 0, border = 0; std::string align; };
  std::vector<Xf> xfs;
  if (auto doc = parse(part(path, "xl/styles.xml"))) {
    for (xmlNodePtr sec = xmlDocGetRootElement(doc)->children; sec; sec = sec->next) {
      // Adds the workbook's own codes to the built-in ids listed above, which a file may use
      // without defining them.
      if (is(sec, "numFmts"))
        for (xmlNodePtr f = sec->children; f; f = f->next)
          if (is(f, "numFmt")) numFmts[attr(f, "numFmtId")] = attr(f, "formatCode");
      if (is(sec, "fonts"))
        for (xmlNodePtr f = sec->children; f; f = f->next) {
          if (!is(f, "font")) continue;
          Font font;
          for (xmlNodePtr p = f->children; p; p = p->next) {
            if (is(p, "b")) font.bold = true;
            if (is(p, "i")) font.italic = true;
            // Only a direct rgb value is taken; a colour given by theme or index reads as "".
            if (is(p, "color")) font.color = attr(p, "rgb");
            if (is(p, "sz")) font.size = std::atof(attr(p, "val").c_str());
          }
          fonts.push_back(font);
        }
      if (is(sec, "fills"))
        for (xmlNodePtr f = sec->children; f; f = f->next) {
          if (!is(f, "fill")) continue;
          std::string color;
          // The colour sits a level deeper, inside the pattern element, so the children are
          // walked.
          walk(f->children, [&](xmlNodePtr p) {
            if (is(p, "fgColor")) color = attr(p, "rgb");
          });
          fills.push_back(color);
        }
      if (is(sec, "borders"))
        for (xmlNodePtr b = sec->children; b; b = b->next) {
          if (!is(b, "border")) continue;
          std::string top, bottom;
          for (xmlNodePtr p = b->children; p; p = p->next) {
            if (is(p, "top")) top = attr(p, "style");
            if (is(p, "bottom")) bottom = attr(p, "style");
          }
          borders.emplace_back(top, bottom);
        }
      // Only cellXfs counts: cellStyleXfs also holds xf elements, but a cell's style index doesn't
      // refer to those.
      if (is(sec, "cellXfs"))
        for (xmlNodePtr x = sec->children; x; x = x->next) {
          if (!is(x, "xf")) continue;
          Xf xf;
          xf.numFmt = attr(x, "numFmtId");
          xf.font = std::atoi(attr(x, "fontId").c_str());
          xf.fill = std::atoi(attr(x, "fillId").c_str());
          xf.border = std::atoi(attr(x, "borderId").c_str());
          for (xmlNodePtr p = x->children; p; p = p->next)
            if (is(p, "alignment")) xf.align = attr(p, "horizontal");
          xfs.push_back(xf);
        }
    }
    xmlFreeDoc(doc);
  }
  // Sheet names in order, and defined names.
  std::vector<std::string> sheetNames;
  if (auto doc = parse(part(path, "xl/workbook.xml"))) {
    walk(xmlDocGetRootElement(doc), [&](xmlNodePtr n) {
      if (is(n, "sheet")) sheetNames.push_back(attr(n, "name"));
      if (is(n, "definedName")) book.names[attr(n, "name")] = content(n);
    });
    xmlFreeDoc(doc);
  }
  // Takes the n-th sheet of the workbook to be stored as sheetN.xml; the relationship ids are not
  // followed.
  for (size_t i = 0; i < sheetNames.size(); ++i) {
    XSheet s;
    s.name = sheetNames[i];
    auto doc = parse(part(path, "xl/worksheets/sheet" + std::to_string(i + 1) + ".xml"));
    if (!doc) continue;
    walk(xmlDocGetRootElement(doc), [&](xmlNodePtr n) {
      if (is(n, "c")) {
        XCell c;
        std::string t = attr(n, "t");
        for (xmlNodePtr p = n->children; p; p = p->next) {
          if (is(p, "v")) c.text = content(p);
          if (is(p, "f")) c.formula = content(p);
          if (is(p, "is")) c.text = content(p);
        }
        // For a shared string the value is a position in the table: 4 stands for strings[4]. at()
        // throws on a position outside it, so a broken file can't pass with a wrong text.
        if (t == "s" && !c.text.empty()) c.text = strings.at(static_cast<size_t>(std::atoi(c.text.c_str())));
        std::string sIdx = attr(n, "s");
        if (!sIdx.empty()) {
          const Xf& xf = xfs.at(static_cast<size_t>(std::atoi(sIdx.c_str())));
          // Tests count() first, since [] alone would add an entry for an unknown id.
          c.numFmt = numFmts.count(xf.numFmt) ? numFmts[xf.numFmt] : "";
          if (static_cast<size_t>(xf.font) < fonts.size()) {
            c.bold = fonts[static_cast<size_t>(xf.font)].bold;
            c.italic = fonts[static_cast<size_t>(xf.font)].italic;
            c.fontColor = fonts[static_cast<size_t>(xf.font)].color;
            c.size = fonts[static_cast<size_t>(xf.font)].size;
          }
          if (static_cast<size_t>(xf.fill) < fills.size()) c.fill = fills[static_cast<size_t>(xf.fill)];
          if (static_cast<size_t>(xf.border) < borders.size()) {
            c.top = borders[static_cast<size_t>(xf.border)].first;
            c.bottom = borders[static_cast<size_t>(xf.border)].second;
          }
          c.align = xf.align;
        }
        // Stored even when it has a style but no value, so at() finds the black, empty cells of a
        // totals row.
        s.cells[attr(n, "r")] = c;
      }
      if (is(n, "autoFilter")) s.autofilter = attr(n, "ref");
      if (is(n, "pane")) {
        s.paneTopLeft = attr(n, "topLeftCell");
        s.xSplit = attr(n, "xSplit");
        s.ySplit = attr(n, "ySplit");
      }
      // One col element covers a range of columns: min 3 and max 5 add 3, 4 and 5.
      if (is(n, "col") && attr(n, "hidden") == "1")
        for (int c = std::atoi(attr(n, "min").c_str()); c <= std::atoi(attr(n, "max").c_str()); ++c) s.hiddenColumns.push_back(c);
      if (is(n, "row") && !attr(n, "outlineLevel").empty())
        s.outline[std::atoi(attr(n, "r").c_str())] = std::atoi(attr(n, "outlineLevel").c_str());
      // Column breaks use brk elements too, so the parent decides.
      if (is(n, "brk") && n->parent && is(n->parent, "rowBreaks")) s.rowBreaks.push_back(std::atoi(attr(n, "id").c_str()));
    });
    xmlFreeDoc(doc);
    book.sheets.push_back(std::move(s));
  }
  return book;
}

}  // namespace nax::kerneltest
