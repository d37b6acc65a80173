// Every cut is a slice of the input: no byte inside it is changed.
#include "kernel/xml_text.h"

#include <vector>

#include "kernel/number_format.h"
#include "kernel/text.h"

namespace nax {
namespace {

constexpr size_t npos = std::string_view::npos;

// Position (from 0) of the n-th occurrence of pat, or npos.
size_t nth(std::string_view text, std::string_view pat, int n, size_t from = 0) {
  if (n < 1 || pat.empty()) return npos;
  size_t p = from;
  for (int k = 1;; ++k) {
    p = text.find(pat, p);
    if (p == npos || k == n) return p;
    // Moving on by one character lets overlapping matches count, as countOf and all do too.
    ++p;
  }
}

int countOf(std::string_view text, std::string_view pat) {
  if (pat.empty()) return 0;
  int n = 0;
  for (size_t p = text.find(pat); p != npos; p = text.find(pat, p + 1)) ++n;
  return n;
}

// The text up to and including position p (from 0): where a tag counts as
// lying "wholly before" the searched text.
std::string_view upTo(std::string_view text, size_t p) { return text.substr(0, std::min(text.size(), p + 1)); }

// Every occurrence of pat inside `text`, ascending.
std::vector<size_t> all(std::string_view text, std::string_view pat, size_t base = 0) {
  std::vector<size_t> out;
  for (size_t p = text.find(pat); p != npos; p = text.find(pat, p + 1)) out.push_back(base + p);
  return out;
}

void replaceAll(std::string& s, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  // The search resumes after the inserted text, so a replacement that contains the searched text
  // cannot loop forever.
  for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size())) s.replace(p, from.size(), to);
}

}  // namespace

std::string gettoken(std::string_view texto, std::string_view clave, int ocurrencia) {
  if (texto.empty() || clave.empty()) return "";
  const std::string withAttrs = "<" + std::string(clave) + " ";
  const std::string plain = "<" + std::string(clave) + ">";
  const std::string close = "</" + std::string(clave) + ">";
  size_t start = nth(texto, withAttrs, ocurrencia);
  // The plain form is tried only when the form with attributes has no occurrence of that number;
  // the two counts are never added together.
  if (start == npos) start = nth(texto, plain, ocurrencia);
  if (start == npos) return "";
  size_t end = texto.find(close, start);
  if (end == npos) return "";
  size_t cutEnd = end + close.size();
  // A nested element of the same name moves the end to the next end tag.
  for (int d = 2;; ++d) {
    std::string_view cut = texto.substr(start, cutEnd - start);
    // A d-th start tag inside the cut means one more end tag is needed. In "<a><a>in</a></a>" the
    // first cut holds two start tags, so the end moves to the second "</a>"; there is no third,
    // and the cut is returned.
    if (nth(cut, withAttrs, d) == npos && nth(cut, plain, d) == npos) return std::string(cut);
    size_t next = texto.find(close, cutEnd);
    if (next == npos) return "";  // the nesting never closes: no element
    cutEnd = next + close.size();
  }
}

// The last end tag gives the element's name, and the value runs from the first start tag of that
// name to that end tag.
std::string getValue(std::string_view texto) {
  size_t lastEnd = texto.rfind("</");
  if (lastEnd == npos) return "";
  size_t gt = texto.find('>', lastEnd);
  if (gt == npos) return "";
  std::string name(texto.substr(lastEnd + 2, gt - lastEnd - 2));
  size_t start = texto.find("<" + name);
  if (start == npos) return "";
  // Skips "<", the name and one character. That character is ">" in a plain tag; in a tag with
  // attributes it is the blank, so the attributes stay in the result: "<a x="1">t</a>" gives
  // x="1">t.
  size_t from = start + 1 + name.size() + 1;
  if (from > lastEnd) return "";
  return std::string(texto.substr(from, lastEnd - from));
}

// Two separate walks, backwards and onwards from clave, each count nivel open levels; their
// results are the two ends of one element only when the limite tags are balanced. Start tags count
// only when a blank follows the name.
std::string getEnvToken(std::string_view texto, std::string_view clave, std::string_view limite, int nivel) {
  if (clave.empty() || limite.empty() || nivel < 1) return "";
  size_t p = texto.find(clave);
  if (p == npos) return "";
  const std::string open = "<" + std::string(limite) + " ";
  const std::string close = "</" + std::string(limite) + ">";

  // Outwards from p: an end tag after a start tag closes that element
  // before p; a start tag without one is a level open around p.
  std::string_view before = upTo(texto, p);
  auto starts = all(before, open);
  auto ends = all(before, close);
  size_t openAt = npos;
  {
    int i = static_cast<int>(starts.size()) - 1, j = static_cast<int>(ends.size()) - 1, levels = 0;
    while (levels < nivel) {
      if (i < 0) return "";
      // For "<L a="1"><L a="2">x</L>KEY", the end tag lies after the second start tag, so both are
      // dropped as a closed element; the first start tag is then level 1.
      if (j >= 0 && ends[static_cast<size_t>(j)] > starts[static_cast<size_t>(i)]) {
        --i;
        --j;
      } else {
        ++levels;
        openAt = starts[static_cast<size_t>(i--)];
      }
    }
  }
  // Onwards from p: a start tag before an end tag opens and closes after p.
  std::string_view after = texto.substr(p);
  auto startsAfter = all(after, open, p);
  auto endsAfter = all(after, close, p);
  size_t closeAt = npos;
  {
    size_t i = 0, j = 0;
    int levels = 0;
    while (levels < nivel) {
      if (j >= endsAfter.size()) return "";
      // The mirror of the walk above: an element that opens after clave uses up one end tag, and
      // an end tag with no such start tag closes a level around clave.
      if (i < startsAfter.size() && startsAfter[i] < endsAfter[j]) {
        ++i;
        ++j;
      } else {
        ++levels;
        closeAt = endsAfter[j++];
      }
    }
  }
  return std::string(texto.substr(openAt, closeAt + close.size() - openAt));
}

// Nesting is not counted, unlike in getEnvToken: the cut runs from the nearest start tag before
// clave to the first end tag after it.
std::string getNextToken(std::string_view texto, std::string_view clave, int ocurrencia, std::string_view limite) {
  if (limite.empty()) return "";
  size_t p = nth(texto, clave, ocurrencia);
  if (p == npos) return "";
  size_t start = upTo(texto, p).rfind("<" + std::string(limite));
  if (start == npos) return "";
  const std::string close = "</" + std::string(limite) + ">";
  size_t end = texto.find(close, p);
  if (end == npos) return "";
  return std::string(texto.substr(start, end + close.size() - start));
}

std::string getOutToken(std::string_view texto, std::string_view clave, int dimension) {
  size_t p = texto.find(clave);
  if (clave.empty() || p == npos) return "";
  // Any end tag after clave counts, whatever its name, and the one reached names the element. In
  // "<a><b>KEY</b><c/></a>", dimension 2 reaches "</a>", since "<c/>" has no end tag.
  size_t endTag = nth(texto, "</", dimension, p);
  if (endTag == npos) return "";
  size_t gt = texto.find('>', endTag);
  if (gt == npos) return "";
  std::string name(texto.substr(endTag + 2, gt - endTag - 2));
  // The searched part ends with the first character of clave, so a start tag that begins at clave
  // itself is not found.
  size_t start = upTo(texto, p).rfind("<" + name);
  if (start == npos) return "";
  return std::string(texto.substr(start, gt + 1 - start));
}

// Takes what follows clave up to the second quote and drops the outer quotes. clave has to include
// the equals sign, which would otherwise stay in front of the value.
std::string getInToken(std::string_view texto, std::string_view clave) {
  size_t p = texto.find(clave);
  if (clave.empty() || p == npos) return "";
  std::string_view rest = texto.substr(p + clave.size());
  size_t q1 = rest.find('"');
  if (q1 == npos) return "";
  size_t q2 = rest.find('"', q1 + 1);
  if (q2 == npos) return "";
  std::string v(rest.substr(0, q2 + 1));
  v = trimBlanks(v);
  if (!v.empty() && v.front() == '"') v.erase(0, 1);
  if (!v.empty() && v.back() == '"') v.pop_back();
  return v;
}

// Counts start tags, not real nesting, so siblings raise the result too; without any it is 1.
int getDepth(std::string_view texto, std::string_view clave) {
  int a = countOf(texto, "<" + std::string(clave) + " ");
  int b = countOf(texto, "<" + std::string(clave) + ">");
  return 1 + std::max(a, b);
}

std::string xCleanNS(std::string xml, std::string_view tag) {
  // The mark ends in ">", so it matches end tags and start tags without attributes; a start tag
  // with attributes keeps its prefix.
  const std::string mark = ":" + std::string(tag) + ">";
  for (size_t q = xml.find(mark); q != std::string::npos; q = xml.find(mark)) {
    size_t lt = xml.rfind('<', q);
    if (lt == std::string::npos) break;
    bool closing = lt + 1 < xml.size() && xml[lt + 1] == '/';
    xml.replace(lt, q + 1 - lt, closing ? "</" : "<");
  }
  return xml;
}

std::string xCleanPrefixes(std::string xml) {
  const std::string decl = " xmlns:";
  for (size_t d = xml.find(decl); d != std::string::npos; d = xml.find(decl)) {
    size_t eq = xml.find('=', d + decl.size());
    if (eq == std::string::npos) break;
    std::string prefix = xml.substr(d + decl.size(), eq - d - decl.size());
    replaceAll(xml, "<" + prefix + ":", "<");
    replaceAll(xml, "</" + prefix + ":", "</");
    // The declaration is searched again because the removals above may have moved it. Taking out
    // its name is what lets the loop end; the equals sign and the address stay, so " xmlns:s="u""
    // becomes " ="u"".
    size_t first = xml.find(decl + prefix);
    if (first == std::string::npos) break;
    xml.replace(first, decl.size() + prefix.size(), " ");
  }
  return xml;
}

// Collects the text between each ">" and the next "<", with a blank after each piece; text before
// the first tag or after the last is left out.
std::string xCleanTags(std::string_view xml) {
  std::string out;
  for (size_t gt = xml.find('>'); gt != npos; gt = xml.find('>', gt + 1)) {
    size_t lt = xml.find('<', gt + 1);
    if (lt == npos) break;
    std::string_view between = xml.substr(gt + 1, lt - gt - 1);
    if (!between.empty()) {
      out += between;
      out += ' ';
    }
  }
  return out;
}

std::string xtransform(const Decimal& nro, std::string_view fmt) {
  std::string s = formatPicture(nro, fmt);
  // The bar holds the place of the thousands commas while the point becomes a comma: "1,234.50"
  // turns into "1|234.50", "1|234,50" and then "1.234,50".
  replaceAll(s, ",", "|");
  replaceAll(s, ".", ",");
  replaceAll(s, "|", ".");
  return s;
}

}  // namespace nax
