#pragma once
// The office's search: every station's tickets (or one facility's) of a range of trade
// dates, narrowed by a keyword as the station's search narrows its own, read into the
// station's list and totals line by the same rules, with where each ticket is kept.
// It runs beside the window on a connection of its own, says how far it is and can be
// cancelled; the window is told when it is done and never waits for it.

#include "office/connection.h"
#include "search/search_list.h"
#include "search/search_totals.h"
#include "store/ticket_record.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace office {

struct OfficeCriteria {
  QDate from;
  QDate to;
  QString keyword;
  QString facility; // as the profiles name it; empty for every facility
};

// Where a listed ticket is kept: the station (a user's database) and its row there.
struct TicketPlace {
  QString station;
  qint64 no = 0;
  QString userId;
  QString employee;
  QString facility;
};

// The list's column of where a ticket is kept: "anna (Anna Berg) - Ostrine".
QString placeText(const TicketPlace &place);
inline constexpr int kPlaceColumn = search::kListColumns + 1;

struct OfficeListing {
  enum class Outcome { Listed, Cancelled, Unreachable, UnreadableCharge };
  Outcome outcome = Outcome::Listed;
  QString reason; // libpq's words when the office could not be asked
  // The station's five columns, then where each ticket is kept.
  search::Listing listing{kPlaceColumn};
  search::SearchTotals totals;
  std::vector<TicketPlace> places; // one per listed row, in the listing's order
  // The newest delivery the office holds (local time); invalid while it holds none.
  QDateTime newestDelivery;
};

// The statement and its parameters: $1 and $2 the dates, then the facility and the
// keyword's pattern when the criteria have them.
QByteArray officeSearchSql(const OfficeCriteria &criteria);
QList<Param> officeSearchParams(const OfficeCriteria &criteria);
// The keyword as the pattern the statement takes: ASCII letters in lower case, "%" and
// "_" wildcards as typed, every other character (a backslash too) itself.
QByteArray keywordPattern(const QString &keyword);

// How far a search is: total 0 while the office is asked, then rows read of total.
using SearchProgress = std::function<void(int done, int total)>;

// The search on an open connection; the stop flag ends it between rows too.
OfficeListing searchOffice(Connection &connection, const OfficeCriteria &criteria,
                           const std::atomic<bool> *stop = nullptr, const SearchProgress &progress = {});

// Another station's ticket as the office holds it, every field as stored; its row
// number is left 0, as it is no row of this station's database. Nothing, with the
// reason, when the office cannot be asked or holds it no more.
std::optional<tickets::TicketRecord> officeTicket(Connection &connection, const TicketPlace &place,
                                                  QString *error);

struct FetchedTicket {
  TicketPlace place;
  std::optional<tickets::TicketRecord> ticket;
  QString reason; // why there is none
};

// One search at a time beside the window. A new start, a cancel or the end of this
// object leaves the former search to end on its own; its outcome is never reported.
class OfficeSearch : public QObject {
  Q_OBJECT
public:
  explicit OfficeSearch(QByteArray conninfo = kServiceConninfo, Connection::Limits limits = {},
                        QObject *parent = nullptr);
  ~OfficeSearch() override;

  void start(const OfficeCriteria &criteria);
  void cancel();
  bool running() const { return job_ != nullptr; }
  // The outcome after finished(); the object keeps none.
  OfficeListing take();
  // After a list was found, its sort keys and the ranks of every sort choice are made
  // beside the window, told by sortingReady(): a re-sort of a long list is then one
  // pass. A new start or a cancel lets them go. The object keeps none.
  search::Listing takeSorting();

  // One ticket fetched beside the window, told by ticketFetched(); a new fetch lets the
  // former go.
  void fetchTicket(const TicketPlace &place);
  FetchedTicket takeTicket();

signals:
  void progress(int done, int total);
  void finished();
  void sortingReady();
  void ticketFetched();

private:
  struct Job;
  // Runs `work` on a thread of its own with a connection to the office.
  template <typename Work> void launch(const std::shared_ptr<Job> &job, Work work);
  std::shared_ptr<Job> fetchJob_;
  std::shared_ptr<FetchedTicket> fetched_;
  QByteArray conninfo_;
  Connection::Limits limits_;
  std::shared_ptr<Job> job_;
  std::shared_ptr<OfficeListing> outcome_;
  std::shared_ptr<Job> sortJob_; // the found list's sorting, still being made
  std::shared_ptr<search::Listing> sorting_;
};

} // namespace office
