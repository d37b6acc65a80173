// What a connection that could not be opened tells the person at the
// station. ConnectError's what() is the account for the admin tool and the
// technician, in the engine's terms; a ConnectRefusal also carries told(),
// the same in the system's words, without the engine's own text, for the
// box a program shows.
#pragma once

#include <exception>
#include <string>
#include <utility>

#include "platform/db/connection.h"

namespace nax::db {

class ConnectRefusal : public ConnectError {
 public:
  ConnectRefusal(const std::string& what, std::string told) : ConnectError(what), told_(std::move(told)) {}
  const std::string& told() const { return told_; }

 private:
  std::string told_;
};

// The box a program shows when its connection failed with `e`: told() of
// a ConnectRefusal; for any other ConnectError that the database of the
// setting db did not open; for a setting refused, what its refusal says;
// for anything else that the database settings of nax.conf are not valid.
std::string connectFailureText(const std::exception& e);

}  // namespace nax::db
