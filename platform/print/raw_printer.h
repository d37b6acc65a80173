// Raw text for roll-paper and character printers: the bytes go out as they
// are, with no page drawing. Texts are UTF-8 in the program and leave as
// Latin-1 (a character outside it prints as "?"), the set these printers
// know.
//
//   print::RawPrinter prn;             // the station's print.raw target
//   if (!prn.open()) return;           // the user gave up on the printer
//   prn.line("TICKET 0001");
//   prn.close();
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace nax::print {

class RawPrinter {
 public:
  // The question when the printer cannot take the job, given the printer's
  // name: true retries, false gives up.
  using NotReady = std::function<bool(const std::string& printer)>;

  // The target: a device or file path ("/dev/usb/lp0"), "file:PATH", or
  // "lp:QUEUE" for a spooler queue that takes the bytes unchanged. Empty
  // takes print.raw of the printer settings. Without a question of its own
  // the station's message box asks "La impresora no está lista".
  explicit RawPrinter(std::string target = "", NotReady notReady = {});
  ~RawPrinter();
  RawPrinter(const RawPrinter&) = delete;
  RawPrinter& operator=(const RawPrinter&) = delete;

  // Opens the target. When it cannot be opened the station is asked to retry
  // or abort ("La impresora no está lista"); false after abort.
  bool open();
  bool isOpen() const { return open_; }
  // A text, converted to Latin-1.
  void write(std::string_view utf8);
  // A text and a line end (CR LF).
  void line(std::string_view utf8 = "");
  // Bytes sent as they are (printer control codes).
  void writeBytes(std::string_view bytes);
  // Ends the output: the file or device is closed, a spooler queue gets the
  // job. False when the job could not be handed over and the user gave up.
  bool close();

  const std::string& target() const { return target_; }
  // The printer's name: the queue's, or the device's or file's own name.
  std::string name() const;

  // UTF-8 to Latin-1 bytes; characters outside Latin-1 become "?".
  static std::string toLatin1(std::string_view utf8);

 private:
  bool sendToQueue();
  bool askRetry() const;
  std::string target_;
  NotReady notReady_;
  std::string queue_;
  std::string path_;
  std::string buffer_;
  int fd_ = -1;
  bool open_ = false;
};

}  // namespace nax::print
