// Reads of tables that a neighbouring subsystem brings with its own schema:
// until that subsystem is installed the table is missing, and a read of it
// finds no row instead of interrupting the screen with the engine's
// message. Every other result takes the data layer's common handling.
#pragma once

#include <thread>

#include "platform/db/connection.h"

namespace nax::db {

template <class... A>
int readNeighbour(db::Statement& st, const A&... args) {
  for (;;) {
    int rc = st.tryExec(args...);
    if (rc == db::kOk || rc == db::kNoMoreRows) return rc;
    if (rc == db::kNoTable) return db::kNoMoreRows;
    if (rc == db::kLocked) {
      std::this_thread::sleep_for(db::kLockRetryPause);
      continue;
    }
    return st.exec(args...);
  }
}

}  // namespace nax::db
