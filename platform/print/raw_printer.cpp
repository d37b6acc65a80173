/*
 * Collects text as Latin-1 bytes in memory and delivers them when close() is called, to an lp
 * queue or to a device or file path. The constructor fills queue_ or path_, and the other methods
 * branch on which one is set. Calls run open(), then the writes, then close(). On failure open()
 * and close() ask through askRetry() and repeat until they succeed or the answer is no.
 */
#include "platform/print/raw_printer.h"

#include <fcntl.h>
#include <unistd.h>

#include <QProcess>
#include <QString>
#include <QStringList>

#include "platform/core/session.h"
#include "platform/print/print_settings.h"

namespace nax::print {
namespace {

constexpr const char* kNotReady = "La impresora no está lista";

}  // namespace

RawPrinter::RawPrinter(std::string target, NotReady notReady)
    : target_(std::move(target)), notReady_(std::move(notReady)) {
  if (target_.empty()) target_ = PrintSettings::load().raw();
  if (target_.starts_with("lp:"))
    queue_ = target_.substr(3);
  else if (target_.starts_with("file:"))
    path_ = target_.substr(5);
  else
    path_ = target_;
}

bool RawPrinter::askRetry() const {
  // The caller's callback takes precedence; without it, and without a session that has messages,
  // the answer is no, which ends the retry loops.
  if (notReady_) return notReady_(name());
  return hasSession() && session().messages && messages().printerNotReady(kNotReady);
}

std::string RawPrinter::name() const {
  if (!queue_.empty()) return queue_;
  const size_t slash = path_.find_last_of('/');
  return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

RawPrinter::~RawPrinter() {
  // Only releases the descriptor: buffered text is sent by close(), not here.
  if (fd_ >= 0) ::close(fd_);
}

std::string RawPrinter::toLatin1(std::string_view utf8) {
  QString s = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  std::string out;
  out.reserve(static_cast<size_t>(s.size()));
  // Latin-1 codes equal the first 256 of Unicode: "ñ" (U+00F1) becomes the single byte F1, while
  // "€" (U+20AC) becomes "?".
  for (QChar c : s) out.push_back(c.unicode() < 256 ? static_cast<char>(c.unicode()) : '?');
  return out;
}

bool RawPrinter::open() {
  if (open_) return true;
  while (true) {
    if (!queue_.empty()) {
      // A queue name is a name, never an option of the spooler command.
      bool valid = queue_[0] != '-' && queue_.find_first_of(" \t\r\n/") == std::string::npos;
      if (valid) {
        open_ = true;
        return true;
      }
    } else if (!path_.empty()) {
      // O_TRUNC empties an existing file already here, before close() writes anything.
      fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      if (fd_ >= 0) {
        open_ = true;
        return true;
      }
    }
    if (!askRetry()) return false;
  }
}

void RawPrinter::write(std::string_view utf8) { writeBytes(toLatin1(utf8)); }

void RawPrinter::line(std::string_view utf8) {
  write(utf8);
  writeBytes("\r\n");
}

void RawPrinter::writeBytes(std::string_view bytes) {
  if (!open_) return;
  buffer_.append(bytes);
}

bool RawPrinter::sendToQueue() {
  QProcess lp;
  lp.start(QStringLiteral("lp"), {QStringLiteral("-d"), QString::fromStdString(queue_), QStringLiteral("-o"),
                                  QStringLiteral("raw"), QStringLiteral("-")});
  if (!lp.waitForStarted(5000)) return false;
  lp.write(buffer_.data(), static_cast<qint64>(buffer_.size()));
  // The "-" argument makes lp read its standard input to the end, so it can finish only after this
  // channel is closed.
  lp.closeWriteChannel();
  if (!lp.waitForFinished(30000)) {
    lp.kill();
    return false;
  }
  return lp.exitStatus() == QProcess::NormalExit && lp.exitCode() == 0;
}

bool RawPrinter::close() {
  if (!open_) return false;
  bool ok = true;
  if (!queue_.empty()) {
    while (!(ok = sendToQueue()))
      if (!askRetry()) break;
  } else {
    size_t done = 0;
    while (done < buffer_.size()) {
      // A partial write advances done, so a retry resumes with the unsent rest.
      ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
      if (n > 0) {
        done += static_cast<size_t>(n);
        continue;
      }
      if (!askRetry()) {
        ok = false;
        break;
      }
    }
    ::close(fd_);
    fd_ = -1;
  }
  buffer_.clear();
  open_ = false;
  return ok;
}

}  // namespace nax::print
