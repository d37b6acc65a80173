/*
 * Writes and reads dBASE III tables: a 32-byte header, one 32-byte descriptor per field, then
 * records of fixed length with text in Latin-1. When writing, storedOf fixes the stored type and
 * width of each field and cellText renders values to match, so header and records agree. When
 * reading, the whole file is loaded, field offsets are derived from the descriptors, and each live
 * record becomes a row of Values that the condition may reject. A date with time is stored as text
 * and reads back as text.
 */
#include "kernel/dbf.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "kernel/number_format.h"
#include "kernel/text_codec.h"
#include "platform/money/date.h"

namespace nax {
namespace {

// Numbers in the format have their low byte first: 321 is stored as 65, 1. The buffer must already
// reach past the last byte written.
void put16(std::string& b, size_t at, unsigned v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& b, size_t at, unsigned long v) {
  for (int k = 0; k < 4; ++k) b[at + static_cast<size_t>(k)] = static_cast<char>((v >> (8 * k)) & 0xFF);
}
unsigned get16(const std::string& b, size_t at) {
  return static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8);
}
unsigned long get32(const std::string& b, size_t at) {
  unsigned long v = 0;
  for (int k = 3; k >= 0; --k) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<size_t>(k)]);
  return v;
}

// The form of a field on disk; width is in bytes.
struct Stored {
  char type;
  int width;
  int decimals;
};

Stored storedOf(const CursorField& f) {
  switch (f.type) {
    // A width that isn't positive becomes 10; the clamps keep the descriptor and the record length
    // on the same bounded value.
    case 'N': return {'N', std::clamp(f.width > 0 ? f.width : 10, 1, 20), std::clamp(f.decimals, 0, 15)};
    case 'D': return {'D', 8, 0};
    case 'L': return {'L', 1, 0};
    case 'T': return {'C', 19, 0};
    default: return {'C', std::clamp(f.width > 0 ? f.width : 10, 1, 254), 0};
  }
}

// Record positions are computed from the widths alone, so a cell of another length would shift
// every field after it.
std::string cellText(const Value& v, const Stored& s) {
  std::string t;
  switch (s.type) {
    case 'N': t = formatField(v.isNumber() ? v.number() : Decimal(), s.width, s.decimals); break;
    case 'D': {
      t = std::string(8, ' ');
      if (v.isDate() && !v.date().empty()) {
        char b[16];
        std::snprintf(b, sizeof b, "%04d%02d%02d", v.date().year(), v.date().month(), v.date().day());
        t = b;
      }
      break;
    }
    // Anything that isn't a logical is stored as "?", which readDbf takes as false.
    case 'L': t = v.isLogical() ? (v.logical() ? "T" : "F") : "?"; break;
    default: {
      // A false logical in a text field becomes blanks, not a word, since an absent value also
      // counts as false.
      std::string raw = v.isText() ? v.text()
                        : v.isDateTime() ? (v.dateTime().date.empty() ? "" : v.dateTime().sql())
                                         : (v.isLogical() && !v.logical() ? "" : v.display());
      // Conversion comes before the cut so the width counts Latin-1 bytes: "ñ" takes two bytes in
      // UTF-8 but one here.
      t = utf8ToLatin1(raw).substr(0, static_cast<size_t>(s.width));
      t.resize(static_cast<size_t>(s.width), ' ');
    }
  }
  return t;
}

}  // namespace

bool writeDbf(const std::string& path, const std::vector<CursorField>& fields,
              const std::vector<const std::vector<Value>*>& rows) {
  if (fields.empty()) return false;
  std::vector<Stored> st;
  for (const auto& f : fields) st.push_back(storedOf(f));
  // Starts at 1 for the deletion mark before the fields: widths 10 and 8 give records of 19 bytes.
  size_t recLen = 1;
  for (const auto& s : st) recLen += static_cast<size_t>(s.width);
  // The last byte is for the 0x0D that ends the descriptors: 9 fields give 32 + 288 + 1 = 321.
  size_t headerLen = 32 + 32 * fields.size() + 1;
  std::string h(headerLen, '\0');
  h[0] = 0x03;  // dBASE III without memo
  DateTime now = Clock::now();
  // The year is one byte counted from 1900: 2024 is stored as 124.
  h[1] = static_cast<char>(now.date.year() - 1900);
  h[2] = static_cast<char>(now.date.month());
  h[3] = static_cast<char>(now.date.day());
  put32(h, 4, rows.size());
  put16(h, 8, static_cast<unsigned>(headerLen));
  put16(h, 10, static_cast<unsigned>(recLen));
  h[29] = 0x03;  // code page: Windows ANSI
  for (size_t i = 0; i < fields.size(); ++i) {
    size_t at = 32 + 32 * i;
    // The name has 11 bytes and readDbf stops at the first zero, so 10 characters leave room for
    // one; h was filled with zeros beforehand.
    std::string name = utf8ToLatin1(fields[i].name).substr(0, 10);
    std::memcpy(&h[at], name.data(), name.size());
    h[at + 11] = st[i].type;
    h[at + 16] = static_cast<char>(st[i].width);
    h[at + 17] = static_cast<char>(st[i].decimals);
  }
  h[headerLen - 1] = 0x0D;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out << h;
  for (const auto* row : rows) {
    // The leading blank marks a live record; readDbf skips those that begin with "*".
    std::string rec = " ";
    // A row shorter than the field list is completed with default values.
    for (size_t i = 0; i < fields.size(); ++i) rec += cellText(i < row->size() ? (*row)[i] : Value(), st[i]);
    out << rec;
  }
  out << '\x1A';
  out.close();
  return static_cast<bool>(out);
}

bool readDbf(const std::string& path, std::vector<CursorField>& fields, std::vector<std::vector<Value>>& rows,
             const RowCondition& condition, bool structureOnly) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // 33 bytes are the fixed header plus the byte that ends the descriptors; the reads below rely on
  // them.
  if (b.size() < 33) return false;
  unsigned long count = get32(b, 4);
  size_t headerLen = get16(b, 8), recLen = get16(b, 10);
  // With the header inside the file, the descriptor loop can't read past the buffer; a record
  // length of 0 would keep every record at the same place.
  if (headerLen < 33 || headerLen > b.size() || recLen == 0) return false;
  std::vector<CursorField> fs;
  std::vector<size_t> offsets;
  size_t off = 1;
  for (size_t at = 32; at + 32 <= headerLen && b[at] != 0x0D; at += 32) {
    CursorField f;
    std::string raw = b.substr(at, 11);
    raw = raw.substr(0, raw.find('\0'));
    f.name = latin1ToUtf8(raw);
    f.type = b[at + 11];
    f.width = static_cast<unsigned char>(b[at + 16]);
    f.decimals = static_cast<unsigned char>(b[at + 17]);
    // Offsets count from the deletion mark: widths 10 and 8 start at 1 and 11.
    offsets.push_back(off);
    off += static_cast<size_t>(f.width);
    fs.push_back(f);
  }
  // The fields must fit in the record, or the last cells would be cut from the next one. A longer
  // record is accepted and its extra bytes are ignored.
  if (fs.empty() || off > recLen) return false;
  std::vector<std::vector<Value>> rs;
  if (!structureOnly) {
    for (unsigned long r = 0; r < count; ++r) {
      size_t at = headerLen + r * recLen;
      // A file shorter than its record count promises fails as a whole instead of giving part of
      // the rows.
      if (at + recLen > b.size()) return false;
      if (b[at] == '*') continue;  // deleted
      std::vector<Value> row;
      for (size_t i = 0; i < fs.size(); ++i) {
        std::string raw = b.substr(at + offsets[i], static_cast<size_t>(fs[i].width));
        std::string t = raw;
        while (!t.empty() && (t.back() == ' ' || t.back() == '\0')) t.pop_back();
        switch (fs[i].type) {
          case 'N':
          case 'F': {
            size_t a = t.find_first_not_of(' ');
            // A blank number reads as 0, and so does one that can't be parsed.
            auto d = Decimal::parse(a == std::string::npos ? "0" : t.substr(a));
            row.emplace_back(d ? *d : Decimal());
            break;
          }
          case 'D': {
            Date d;
            // Trailing blanks are already gone, so a blank or short date fails the length test and
            // stays empty.
            if (t.size() == 8) d = Date::ymd(std::atoi(t.substr(0, 4).c_str()), std::atoi(t.substr(4, 2).c_str()),
                                             std::atoi(t.substr(6, 2).c_str()));
            row.emplace_back(d);
            break;
          }
          case 'L': row.emplace_back(!t.empty() && (t[0] == 'T' || t[0] == 't' || t[0] == 'Y' || t[0] == 'y')); break;
          default: row.emplace_back(latin1ToUtf8(t));
        }
      }
      // The condition sees converted values, not raw bytes; without a condition each live record
      // is kept.
      if (condition && !condition(RecordView(fs, row))) continue;
      rs.push_back(std::move(row));
    }
  }
  // The results are handed over at the very end, so a failed read leaves the caller's fields and
  // rows untouched. With structureOnly, rows comes back empty.
  fields = std::move(fs);
  rows = std::move(rs);
  return true;
}

}  // namespace nax
