// Events: raising one records a numbered instance (who, where, when, the
// document it is about, a memo, a file) and mails each subscribed user a
// notice; a notice that fails leaves an audit line. "DEMONIO" outside the
// quiet hours also frees the stations of a daemon's user and restarts that
// daemon: its stop command and its program are the settings
// "events.daemon.<user>.stop" and "events.daemon.<user>.program" (absolute
// paths with their arguments, run as argument lists, not awaited), for the
// users 666, 667 and 668.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace nax::purchases::output {

// Raises an event: raiseEvent, then notifyEvent. User 0 or above 999: the
// station's user. Nothing happens before 00:15. Commits the instance
// number at once and the rest at its end. Answers, one sentence each, the
// notices that could not be sent (each also an audit line), for a caller
// that shows them.
std::vector<std::string> PEvento(const std::string& eventCode, int user, const std::string& type, int number,
                                 int account, const std::string& memo, const std::string& attachment);

// The event's instance, numbered (the counter commits at once) and stored
// by a commit of its own before any notice goes. `claim`, when given, runs
// in the instance's transaction right before its row is written, and
// false there raises nothing (a confirmation's step done elsewhere).
// False when no instance was stored.
bool raiseEvent(const std::string& eventCode, int user, const std::string& type, int number, int account,
                const std::string& memo, const std::string& attachment, int& instance,
                const std::function<bool()>& claim = nullptr);

// The last instance of the event raised for a document, 0 without one.
int eventInstanceOf(const std::string& eventCode, const std::string& type, int number, int account);

// The notices of an instance to each subscribed user with an address (and
// a daemon's restart), committed at the end. `sending`, when given, runs
// right before the first notice goes, and false there sends none. Answers
// the notices that could not be sent, as PEvento does.
std::vector<std::string> notifyEvent(const std::string& eventCode, int instance, int user,
                                     const std::function<bool()>& sending = nullptr);

// The audit line of a notice that failed, whole within the audit text's
// 80 characters: the event code and the user's name without their
// padding; a reason that still does not fit is cut at a word and marked
// "...", never in the middle of a word.
std::string failedNoticeLine(const std::string& eventCode, const std::string& userName, const std::string& reason);

// The notice of one instance to one user: result 0 sent, 1 no address,
// 2 no sender or server, 3 the mail session failed, 4 a sender without at
// sign. Writes nothing.
void PvrkSendEvent(const std::string& eventCode, int instance, int user, int& result);

// The notice's text, lines ended by a carriage return alone.
std::string EventNoticeMail(const std::string& companyName, const std::string& eventName,
                            const std::string& stamp, int instUser, const std::string& instUserName,
                            const std::string& station, const std::string& docType, int docNumber, int docAccount,
                            const std::string& memo, const std::string& attachedPath);

// How the daemon restart starts a program and waits between the stop and
// the start; tests put a recorder here.
struct DaemonStarter {
  std::function<bool(const std::vector<std::string>& argv)> start;  // true when it started
  std::function<void(int milliseconds)> pause;                        // a key press ends it early
};
DaemonStarter& daemonStarter();

}  // namespace nax::purchases::output
