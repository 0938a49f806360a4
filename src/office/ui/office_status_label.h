#pragma once
// The About window's line on the office database: not set up, connected, cannot reach
// it, and how many tickets wait. It follows the feed as it reports.

#include <QLabel>

namespace office {

class Feed;

class OfficeStatusLabel : public QLabel {
  Q_OBJECT
public:
  explicit OfficeStatusLabel(Feed &feed, QWidget *parent = nullptr);

signals:
  // The text changed: a window that holds the line may need to grow or shrink with it.
  void shown();

private:
  void refresh();
  Feed &feed_;
};

} // namespace office
