#include "office/ui/office_status_label.h"

#include "office/feed.h"

namespace office {

OfficeStatusLabel::OfficeStatusLabel(Feed &feed, QWidget *parent) : QLabel(parent), feed_(feed) {
  setObjectName(QStringLiteral("lblOffice"));
  setWordWrap(true);
  setTextInteractionFlags(Qt::TextSelectableByMouse);
  // The feed reports from its own thread; the label changes on the window's.
  connect(&feed_, &Feed::statusChanged, this, &OfficeStatusLabel::refresh, Qt::QueuedConnection);
  refresh();
}

void OfficeStatusLabel::refresh() {
  const FeedStatus status = feed_.running() ? feed_.status() : FeedStatus{};
  setText(statusText(status));
  setToolTip(text());
  emit shown();
}

} // namespace office
