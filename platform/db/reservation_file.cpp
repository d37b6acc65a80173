// The reservations of an SQLite database as locks of one byte each on its
// file (reservation_file.h), and the descriptions a process keeps open on
// each database file while any of its connections uses it.
#include "platform/db/reservation_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/db/connect_failure.h"
#include "platform/db/result_codes.h"

namespace nax::db {
namespace {

// The first byte that stands for a row: far past the engine's own locks
// and any page it could write. Below them, from kNames, a byte for each
// name the file is opened under.
constexpr off_t kFirstByte = off_t{1} << 62;
constexpr off_t kNames = off_t{1} << 61;

// The byte of the name the engine keeps the file's journal under: the
// path with its links and dots resolved.
off_t nameByte(const std::string& path) {
  std::string name = path;
  if (char* real = ::realpath(path.c_str(), nullptr)) {
    name = real;
    std::free(real);
  }
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : name) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return kNames | static_cast<off_t>(h & ((std::uint64_t{1} << 61) - 1));
}

struct flock range(short type, off_t from, off_t length) {
  struct flock l {};
  l.l_type = type;
  l.l_whence = SEEK_SET;
  l.l_start = from;
  l.l_len = length;
  return l;
}

struct flock byteOf(std::uint64_t key, short type) {
  return range(type, kFirstByte | static_cast<off_t>(key & ((std::uint64_t{1} << 62) - 1)), 1);
}

// Per database file (device and inode): how many connections of the
// process use it, and the descriptions closed connections left.
struct Users {
  int count = 0;
  std::vector<int> idle;
};
// Never destroyed: a connection held by a static object (a benchmark's
// database) closes at the process's end, after this file's statics would
// be gone.
std::mutex& usersLock() {
  static auto* m = new std::mutex;
  return *m;
}
std::map<std::pair<dev_t, ino_t>, Users>& users() {
  static auto* u = new std::map<std::pair<dev_t, ino_t>, Users>;
  return *u;
}

// Why a station cannot hold reservations on the file, in the system's words.
std::string reasonFor(int error, bool locking) {
  if (locking) return "su disco no admite los bloqueos con que los puestos reservan registros";
  switch (error) {
    case EACCES:
    case EPERM: return "este usuario no tiene permiso para escribirlo";
    case EROFS: return "está en un disco de solo lectura";
    case ENOENT: return "no existe";
    case EISDIR: return "es una carpeta";
    default: return "el sistema no lo permite (error " + std::to_string(error) + ")";
  }
}

[[noreturn]] void refuseAnotherName(const std::string& path) {
  throw ConnectRefusal("the database file " + path +
                           " is open under another name (a hard link to it): the engine would keep a second "
                           "journal for it",
                       "No se pudo conectar a la base de datos: otro puesto usa el archivo " + path +
                           " con otro nombre (un enlace al mismo archivo). Todos los puestos deben abrirlo con el "
                           "mismo nombre.");
}

[[noreturn]] void refuse(const std::string& path, int error, bool locking) {
  throw ConnectRefusal(
      "cannot hold reservations on the database file " + path + ": " + std::strerror(error),
      "No se pudo conectar a la base de datos: este puesto no puede reservar registros en el archivo " + path + " (" +
          reasonFor(error, locking) + "), y sin eso no vería los registros que reservan los demás puestos.");
}

}  // namespace

ReservationFile::ReservationFile(const std::string& path) {
  std::lock_guard<std::mutex> guard(usersLock());
  // A description another connection of the process left is taken again:
  // opening one more is harmless, but one too many could not be closed.
  struct stat named {};
  if (::stat(path.c_str(), &named) == 0) {
    auto it = users().find({named.st_dev, named.st_ino});
    if (it != users().end() && !it->second.idle.empty()) {
      fd_ = it->second.idle.back();
      it->second.idle.pop_back();
    }
  }
  if (fd_ < 0) fd_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd_ < 0) refuse(path, errno, false);
  struct stat opened {};
  if (::fstat(fd_, &opened) != 0) {
    const int error = errno;
    ::close(fd_);
    refuse(path, error, false);
  }
  // A description this connection cannot use: the engine has only opened
  // the file (it reads and locks nothing before its first statement), so
  // closing it loses nothing, unless another connection of the process
  // uses the file; then it is kept for the next one.
  file_ = {opened.st_dev, opened.st_ino};
  auto letGo = [&] {
    struct flock all = range(F_UNLCK, kNames, 0);
    (void)::fcntl(fd_, F_OFD_SETLK, &all);
    auto it = users().find(file_);
    if (it != users().end())
      it->second.idle.push_back(fd_);
    else
      ::close(fd_);
  };
  struct flock probe = byteOf(0, F_WRLCK);
  if (::fcntl(fd_, F_OFD_GETLK, &probe) != 0) {
    const int error = errno;
    letGo();
    refuse(path, error, true);
  }
  // The engine keeps a file's journal beside the name it is opened under
  // (its links and dots resolved): two stations on two hard links of one
  // file would each keep one, and undo or lose each other's writes. Each
  // connection marks its name, and one whose file is open under another
  // name does not connect.
  const off_t name = nameByte(path);
  struct flock mine = range(F_RDLCK, name, 1);
  struct flock below = range(F_WRLCK, kNames, name - kNames);
  struct flock above = range(F_WRLCK, name + 1, kFirstByte - name - 1);
  const bool marked = ::fcntl(fd_, F_OFD_SETLK, &mine) == 0;
  // (A length of 0 would reach to the end of every file: none is asked.)
  auto lockedIn = [this](struct flock& r) {
    return r.l_len > 0 && ::fcntl(fd_, F_OFD_GETLK, &r) == 0 && r.l_type != F_UNLCK;
  };
  const bool another = !marked || lockedIn(below) || lockedIn(above);
  if (another) {
    letGo();
    refuseAnotherName(path);
  }
  ++users()[file_].count;
}

ReservationFile::~ReservationFile() {
  struct flock all = range(F_UNLCK, kNames, 0);
  (void)::fcntl(fd_, F_OFD_SETLK, &all);
  std::lock_guard<std::mutex> guard(usersLock());
  // There while this connection counts among the file's users.
  const auto it = users().find(file_);
  if (--it->second.count > 0) {
    it->second.idle.push_back(fd_);
    return;
  }
  // The last connection of the process to the file has closed its engine
  // first: nothing of the engine's is locked on it any more.
  for (int idle : it->second.idle) ::close(idle);
  ::close(fd_);
  users().erase(it);
}

int ReservationFile::take(std::uint64_t key, std::string& message) {
  struct flock l = byteOf(key, F_WRLCK);
  if (::fcntl(fd_, F_OFD_SETLK, &l) == 0) return kOk;
  if (errno == EAGAIN || errno == EACCES) return kLocked;
  message = std::string("cannot reserve the row: ") + std::strerror(errno);
  return kFatal;
}

void ReservationFile::drop(std::uint64_t key) {
  struct flock l = byteOf(key, F_UNLCK);
  (void)::fcntl(fd_, F_OFD_SETLK, &l);
}

bool ReservationFile::heldByOther(std::uint64_t key) const {
  struct flock l = byteOf(key, F_RDLCK);
  return ::fcntl(fd_, F_OFD_GETLK, &l) == 0 && l.l_type != F_UNLCK;
}

}  // namespace nax::db
