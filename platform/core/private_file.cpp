#include "platform/core/private_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace nax {

bool writePrivateFile(const std::string& path, std::string_view bytes) {
  // A name of our own beside the file, so the rename stays on its disk; a
  // name left by a process that died is taken over.
  const std::string fresh = path + ".nax-new-" + std::to_string(::getpid());
  ::unlink(fresh.c_str());
  const int fd = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = true;
  for (size_t at = 0; ok && at < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) at += static_cast<size_t>(n);
  }
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  if (ok) ok = std::rename(fresh.c_str(), path.c_str()) == 0;
  if (!ok) ::unlink(fresh.c_str());
  return ok;
}

bool appendPrivateFile(const std::string& path, std::string_view text) {
  std::string content;
  if (std::ifstream in(path, std::ios::binary); in) {
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad()) return false;
    content = s.str();
  } else if (::access(path.c_str(), F_OK) == 0) {
    return false;  // there, but not ours to read: never replaced unread
  }
  content += text;
  return writePrivateFile(path, content);
}

bool readableByOthers(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 && (st.st_mode & (S_IRGRP | S_IROTH)) != 0;
}

}  // namespace nax
