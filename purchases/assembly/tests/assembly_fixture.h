// The rows the assembly, deletion and numbering cases build on: a station
// with its user, two suppliers, products, payment profiles "T" and "P",
// and small writers of purchase headers, lines, delivery records and due
// dates.
#pragma once

#include <string>

#include "platform/money/date.h"
#include "platform/money/decimal.h"
#include "platform/testing/db_fixture.h"

namespace nax::purchases::assembly::testing {

inline constexpr int kSupplier = 56, kOtherSupplier = 57;
inline constexpr int kProfileT = 1, kProfileP = 2, kNoProfile = 9;

class AssemblyTest : public nax::testing::DbTest {
 protected:
  void SetUp() override;

  void header(const std::string& type, int number, int supplier, int status, const Date& issued,
              const std::string& affectedType = "", int affectedNumber = 0);
  void line(const std::string& type, int number, int supplier, int line, long long product, const char* quantity,
            const char* price, const std::string& orderType = "", int orderNumber = 0, int orderLine = 0);
  void record(const std::string& orderType, int orderNumber, int supplier, int orderLine, const std::string& byType,
              int byNumber, int byLine, const char* received, const char* invoiced);
  void dueDate(const std::string& type, int number, int supplier, const Date& due, const std::string& kind,
               const char* amount, const char* paid, int profile);
  // The one integer a query answers (a count); -1 when it has no row.
  long long one(const std::string& sql, const std::string& type, int number, int supplier);
  Decimal decimal(const std::string& sql, const std::string& type, int number, int supplier);

  Date today = Date::ymd(2026, 3, 20);
};

}  // namespace nax::purchases::assembly::testing
