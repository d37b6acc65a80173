// The steps the family transaction's tests take on the form: opening it on
// a family and typing a subfamily code.
#pragma once

#include <memory>

#include "platform/testing/db_fixture.h"
#include "products/families/family_transaction.h"

namespace nax::products::families::testing {

class FamipaTest : public nax::testing::DbTest {
 protected:
  std::unique_ptr<FamipaForm> open(int family, MoveResult expected = MoveResult::Moved) {
    auto f = std::make_unique<FamipaForm>(family);
    f->start();
    EXPECT_EQ(f->open(), expected);
    return f;
  }
  // Into the subfamily level, the code typed, the cursor on to the
  // abbreviation (the code check).
  MoveResult typeCode(FamipaForm& f, int code) {
    EXPECT_EQ(f.enter(famipa::kSubfamily), MoveResult::Moved);
    f.subfamily().SFamCod = code;
    f.changed(famipa::kSubfamily);
    return f.enter(famipa::kAbbreviation);
  }
};

}  // namespace nax::products::families::testing
