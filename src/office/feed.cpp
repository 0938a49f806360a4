#include "office/feed.h"

#include "office/courier.h"

#include <QLocale>

#include <algorithm>

namespace office {

QString statusText(const FeedStatus &s) {
  QString line;
  switch (s.state) {
  case FeedStatus::State::NotSetUp:
    return QStringLiteral("Office database: not set up");
  case FeedStatus::State::NoUserYet:
    // Nothing is delivered before a sign-in names the user database to deliver from.
    return QStringLiteral("Office database: set up; tickets go once a user signs in");
  case FeedStatus::State::Starting:
    line = QStringLiteral("Office database: connecting");
    break;
  case FeedStatus::State::Connected:
    line = QStringLiteral("Office database: connected to %1").arg(s.where);
    break;
  case FeedStatus::State::Unreachable:
    line = QStringLiteral("Office database: cannot reach it (%1)").arg(s.reason);
    break;
  }
  if (s.waiting >= 0)
    line += s.waiting == 1 ? QStringLiteral("\n1 ticket waiting")
                           : QStringLiteral("\n%1 tickets waiting").arg(s.waiting);
  line += s.lastDelivery.isValid() ? QStringLiteral(", last delivery at %1")
                                         .arg(QLocale().toString(s.lastDelivery, QLocale::ShortFormat))
                                   : QStringLiteral(", no delivery yet");
  return line;
}

std::chrono::milliseconds retryPause(int failures) {
  if (failures <= 0)
    return std::chrono::milliseconds(0);
  const int shift = std::min(failures - 1, 6);
  return std::min(std::chrono::milliseconds(1000LL << shift), std::chrono::milliseconds(60000));
}

Feed &Feed::instance() {
  static Feed feed;
  return feed;
}

Feed::Feed(QByteArray conninfo, Connection::Limits limits)
    : conninfo_(std::move(conninfo)), limits_(limits) {}

Feed::~Feed() { stop(); }

void Feed::start() {
  if (thread_.joinable())
    return;
  stop_ = false;
  {
    std::lock_guard lock(mutex_);
    status_.state = fileName_.isEmpty() ? FeedStatus::State::NoUserYet : FeedStatus::State::Starting;
  }
  thread_ = std::thread([this] { run(); });
}

void Feed::stop() {
  if (!thread_.joinable())
    return;
  stop_ = true;
  wakeUp_.notify_all();
  thread_.join();
}

void Feed::setDatabase(const QString &folder, const QString &fileName) {
  {
    std::lock_guard lock(mutex_);
    if (folder_ == folder && fileName_ == fileName)
      return;
    folder_ = folder;
    fileName_ = fileName;
    woken_ = true;
    if (status_.state == FeedStatus::State::NoUserYet && !fileName.isEmpty())
      status_.state = FeedStatus::State::Starting;
  }
  wakeUp_.notify_all();
  emit statusChanged();
}

void Feed::wake() {
  {
    std::lock_guard lock(mutex_);
    woken_ = true;
  }
  wakeUp_.notify_all();
}

FeedStatus Feed::status() const {
  std::lock_guard lock(mutex_);
  return status_;
}

void Feed::publish(const FeedStatus &status) {
  {
    std::lock_guard lock(mutex_);
    status_ = status;
  }
  emit statusChanged();
}

void Feed::settle(std::unique_lock<std::mutex> &lock) {
  // A ticket is written in bursts (a save, the save of Print, a close): the round goes
  // once the station has been quiet a moment, so that its reads and its taking out of
  // what was delivered do not come between the window's writes.
  constexpr std::chrono::milliseconds kQuiet{250};
  constexpr std::chrono::milliseconds kLongest{2000};
  const auto latest = std::chrono::steady_clock::now() + kLongest;
  while (!stop_) {
    const auto until = std::min(std::chrono::steady_clock::now() + kQuiet, latest);
    if (!wakeUp_.wait_until(lock, until, [&] { return stop_.load() || woken_; }))
      return; // quiet
    woken_ = false;
    if (std::chrono::steady_clock::now() >= latest)
      return;
  }
}

void Feed::run() {
  Courier courier(conninfo_, &stop_, limits_);
  int failures = 0;
  // Looks again now and then even without a write: the office may be back.
  constexpr std::chrono::seconds kIdleLook{30};
  while (!stop_) {
    QString folder, fileName;
    {
      std::unique_lock lock(mutex_);
      folder = folder_;
      fileName = fileName_;
    }
    if (fileName.isEmpty()) {
      courier.closeDatabase(); // nobody signed in: the file is let go
    } else {
      const Round round = courier.deliver(folder, fileName);
      FeedStatus next = status();
      if (round.waiting >= 0)
        next.waiting = round.waiting;
      if (round.delivered > 0)
        next.lastDelivery = QDateTime::currentDateTime();
      switch (round.outcome) {
      case Round::Outcome::Delivered:
        failures = 0;
        next.state = FeedStatus::State::Connected;
        next.where = courier.where();
        next.reason.clear();
        break;
      case Round::Outcome::Unreachable:
        ++failures;
        next.state = FeedStatus::State::Unreachable;
        next.reason = round.reason;
        break;
      case Round::Outcome::NoDatabase:
        ++failures; // the login is at work on the file: look again shortly
        break;
      }
      if (!stop_)
        publish(next);
    }
    std::unique_lock lock(mutex_);
    const auto pause = failures > 0 ? retryPause(failures) : std::chrono::milliseconds(kIdleLook);
    const auto until = std::chrono::steady_clock::now() + pause;
    while (wakeUp_.wait_until(lock, until, [&] { return stop_.load() || woken_; })) {
      woken_ = false;
      // A sign-in or sign-out is taken at once; a write after the writing pauses.
      if (stop_ || folder_ != folder || fileName_ != fileName)
        break;
      settle(lock);
      if (failures == 0 || stop_ || fileName.isEmpty())
        break;
      // While retrying, a write does not cut the pause short: the office is away either
      // way. What waits is counted again, so About tells it at once.
      lock.unlock();
      const qint64 waiting = courier.countWaiting(folder, fileName);
      if (waiting >= 0 && !stop_) {
        FeedStatus next = status();
        next.waiting = waiting;
        publish(next);
      }
      lock.lock();
    }
    woken_ = false;
  }
}

} // namespace office
