// Where the reservations of an SQLite database live (reservation.h): locks
// of one byte each on the database file itself, held by an open file
// description of the connection's own (F_OFD_SETLK). The lock is the
// file's, not a name's: whatever path, symbolic link, hard link or
// spelling reaches the database, every station meets the same locks; no
// second file is made, so every user who can write the database can hold
// and meet them, whatever the first station's owner and umask. The bytes
// lie far beyond anything the engine itself locks or writes (from 2^62 on,
// where the engine's own locks sit at 1 GiB), and a lock past a file's end
// changes nothing in it. The operating system frees them when the
// description closes or its process ends, killed included.
//
// An engine that keeps its own locks on the file as the process's record
// locks loses them all when the process closes any descriptor of it: a
// description is therefore closed only once no connection of the process
// has the file open; until then a connection's closed description is kept
// for the next one, its locks given up.
//
// Included by the SQLite engine only.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <utility>

namespace nax::db {

class ReservationFile {
 public:
  // Opens the database file at `path` (already opened by the engine) for
  // the connection's reservations. Throws ConnectRefusal, naming the file
  // and why, when the station cannot open it for writing or its file
  // system keeps no such locks: a station that cannot hold reservations
  // would not meet the other stations' either.
  explicit ReservationFile(const std::string& path);
  // Gives up every lock the connection holds; the description is kept for
  // the process's next connection to the file, or closed with the last.
  ~ReservationFile();
  ReservationFile(const ReservationFile&) = delete;
  ReservationFile& operator=(const ReservationFile&) = delete;

  // 0 held, 103 another connection holds it, 999 with `message` otherwise.
  int take(std::uint64_t key, std::string& message);
  void drop(std::uint64_t key);
  // Whether another connection holds the row's lock; this one's never count.
  bool heldByOther(std::uint64_t key) const;

 private:
  int fd_ = -1;
  std::pair<dev_t, ino_t> file_;  // the file's device and inode, its key among the process's
};

}  // namespace nax::db
