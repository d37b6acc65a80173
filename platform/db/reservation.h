// Rows a station holds for an edit while a person types and reads its
// boxes: a reservation, kept apart from the engine's transaction, so that
// no transaction (and on SQLite no write lock) stays open while the person
// works, and no other station changes the row under the edit.
//
// A reservation is taken by a locking read of one row by its table's whole
// key (SELECT ... FROM PRODUC WHERE Cod_prod = ? FOR UPDATE), kept through
// boxes, questions and typing, and given up by its holder (giveUp(), or the
// set's end), by the connection's close, or by the operating system when
// the station's process ends, killed included: nothing is left to clean.
// Other stations meet it as they meet the row's lock: their locking reads
// of that row answer 103 (a transaction's own record shows "Registro
// reservado por otro" and is retried after OK, a procedure's read is
// retried silently), and a reservation of it is refused. A reservation is
// not pending work: holdsPendingWork() stays false while only reservations
// are held. Writes that read nothing under lock first do not meet it.
//
// On PostgreSQL a reservation is a session advisory lock on a 64-bit key
// made of the table and the key values; on SQLite it is a lock of one byte,
// at an offset made the same way, of an open file description on the
// database file itself (reservation_file.h), so that two connections of
// one process meet as two processes do, and every name of the file meets
// the same locks.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/db/connection.h"

namespace nax::db {

class Reservations {
 public:
  explicit Reservations(Connection& conn);
  // Gives up every row the set holds.
  ~Reservations();
  Reservations(const Reservations&) = delete;
  Reservations& operator=(const Reservations&) = delete;

  // Runs `st`, a locking read that names its table's whole key by
  // parameters, as a reservation of the row it reads, once, with no retry
  // and no message: 0, the row read and held by this set until giveUp(); 101
  // no row, nothing held; 103 another station holds the row, under its lock
  // or its reservation, nothing held; any other code as tryExec answers it.
  // Outside a transaction the read's own transaction ends with it (nothing
  // stays pending); inside one, the row's lock stays with that transaction.
  template <class... A>
  NAX_EXAMINED int take(Statement& st, const A&... args) {
    st.setArgs(args...);
    return run(st);
  }
  // Gives up every row of the set: the form's commit point, its close.
  void giveUp();
  // How many rows the set holds.
  int size() const { return static_cast<int>(keys_.size()); }

 private:
  friend class Connection;
  int run(Statement& st);
  Connection* conn_;
  std::vector<std::uint64_t> keys_;
};

}  // namespace nax::db
