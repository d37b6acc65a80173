/*
 * Finds the candidate with the fewest single-character edits from the typed word and words the
 * refusal around it.
 */
#include "platform/core/nearest_word.h"

#include <algorithm>

namespace nax {
namespace {

// Edit distance in one row: row[j] is the cost of turning the part of `a` read so far into the
// first j characters of `b`.
size_t distance(const std::string& a, const std::string& b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      // Saved before it is overwritten, being the next column's diagonal.
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

std::string nearestWord(const std::string& typed, const std::vector<std::string>& candidates) {
  std::string nearest;
  // Starting at 3 lets through distances 0 to 2; on a tie the earlier candidate stays.
  size_t best = 3;
  for (const std::string& c : candidates)
    if (const size_t d = distance(typed, c); d < best) best = d, nearest = c;
  return nearest;
}

std::string noSuchWord(const std::string& lead, const std::string& typed, const std::vector<std::string>& candidates) {
  const std::string near = nearestWord(typed, candidates);
  return lead + ": " + (typed.empty() ? std::string("\"\"") : typed) + (near.empty() ? "" : " (¿" + near + "?)");
}

}  // namespace nax
