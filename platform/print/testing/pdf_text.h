// A printed PDF read back as text for tests: `pdftotext -layout`, split
// into pages of non-blank lines, and the helpers that find a line in them.
#pragma once

#include <QProcess>
#include <QString>
#include <sstream>
#include <string>
#include <vector>

namespace nax::print::testing {

inline std::string pdfText(const std::string& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QString::fromStdString(pdf), QStringLiteral("-")});
  p.waitForFinished(30000);
  return p.readAllStandardOutput().toStdString();
}

// The non-blank lines of a PDF's text, page by page (from 1).
inline std::vector<std::vector<std::string>> pages(const std::string& text) {
  std::vector<std::vector<std::string>> out(1);
  std::istringstream in(text);
  std::string l;
  while (std::getline(in, l)) {
    size_t ff;
    while ((ff = l.find('\f')) != std::string::npos) {
      out.emplace_back();
      l.erase(ff, 1);
    }
    if (l.find_first_not_of(' ') != std::string::npos) out.back().push_back(l);
  }
  while (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

// A line with its runs of blanks made single.
inline std::string squeezed(const std::string& line) {
  std::istringstream in(line);
  std::string out, w;
  while (in >> w) out += (out.empty() ? "" : " ") + w;
  return out;
}

// The first line holding `what`, "" when none.
inline std::string lineWith(const std::vector<std::string>& lines, const std::string& what) {
  for (const auto& l : lines)
    if (l.find(what) != std::string::npos) return l;
  return "";
}

}  // namespace nax::print::testing
