#pragma once
// The feed: delivers the signed-in user's outbox into the office beside the window, on
// a thread of its own with its own connections. The window only tells it which
// database to work on and when something was written; it never waits for it. A round
// goes once the writing pauses (a quarter of a second, at most two seconds after the
// first write). While the office is away the feed tries again after a pause that
// grows, up to a minute; a write meanwhile only counts again what waits. Ending it
// takes at most a short slice: whatever is left stays in the outbox.

#include "office/connection.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace office {

struct FeedStatus {
  enum class State { NotSetUp, NoUserYet, Starting, Connected, Unreachable };
  State state = State::NotSetUp;
  QString where;          // "host/db" while connected
  QString reason;         // why the office cannot be reached
  qint64 waiting = -1;    // tickets in the outbox; -1 not known yet
  QDateTime lastDelivery; // local time of the last batch the office committed
};

// The About window's line for a status.
QString statusText(const FeedStatus &status);

// The pause before try number `failures` + 1: 1 s, doubling, at most 60 s.
std::chrono::milliseconds retryPause(int failures);

class Feed : public QObject {
  Q_OBJECT
public:
  // Off until start(): the program starts it when the office is set up.
  static Feed &instance();
  explicit Feed(QByteArray conninfo = kServiceConninfo, Connection::Limits limits = {});
  ~Feed() override;

  // Runs the thread. A feed never started reports "not set up".
  void start();
  // Ends the thread as soon as it reaches a slice's end.
  void stop();
  bool running() const { return thread_.joinable(); }

  // The database to deliver from; an empty name pauses the feed (a login at work).
  void setDatabase(const QString &folder, const QString &fileName);
  // Something was written: deliver now unless the office is in a pause of retries.
  void wake();

  FeedStatus status() const;

signals:
  // From the feed's thread; connect with the receiver's thread in mind.
  void statusChanged();

private:
  void run();
  // Waits, after a write woke the feed, until the station's writing pauses.
  void settle(std::unique_lock<std::mutex> &lock);
  void publish(const FeedStatus &status);

  QByteArray conninfo_;
  Connection::Limits limits_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::condition_variable wakeUp_;
  bool woken_ = false;
  QString folder_;
  QString fileName_;
  FeedStatus status_;
};

} // namespace office
