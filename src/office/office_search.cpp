#include "office/office_search.h"

#include "search/list_order.h"

#include "office/ticket_row.h"
#include "store/trade_columns.h"

#include <QByteArrayList>
#include <QMetaObject>

#include <algorithm>
#include <array>
#include <charconv>
#include <mutex>
#include <thread>

namespace office {

namespace {

// The columns the list and its totals read, as the station's search reads them, then
// where the ticket is kept.
enum Col {
  DateCol,
  TicketCol,
  PoCol,
  TruckCoCol,
  VendorCol,
  PaymentCol,
  ChargeCol,
  TcCol,
  StationCol,
  NoCol,
  UserCol,
  EmployeeCol,
  FacilityCol
};

// The station's keyword test is its engine's LIKE: ASCII letters match either case,
// "%" and "_" are wildcards and nothing escapes. The same here: the column's ASCII
// letters in lower case against the pattern's, with no escape character.
// Put together from fixed column names and parameter numbers only: the keyword itself
// is a bound parameter.
QByteArray keywordTest(const char *column, int param) {
  return QByteArrayList{"translate(",
                        column,
                        ", 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz')",
                        " LIKE $",
                        QByteArray::number(param),
                        " ESCAPE ''"}
      .join();
}

// A whole number as sent; 0 for text that is no number of that type (an option code
// no int can hold is no code at all).
template <typename Number> Number wholeNumber(QByteArrayView text) {
  Number value = 0;
  const auto [end, error] = std::from_chars(text.begin(), text.end(), value);
  return error == std::errc() && end == text.end() ? value : 0;
}

QString utf8(QByteArrayView text) { return QString::fromUtf8(text); }

} // namespace

QString placeText(const TicketPlace &place) {
  QString text = place.userId;
  if (!place.employee.isEmpty() && place.employee != place.userId)
    text += QStringLiteral(" (") + place.employee + QLatin1Char(')');
  if (!place.facility.isEmpty())
    text += QStringLiteral(" - ") + place.facility;
  return text;
}

QByteArray keywordPattern(const QString &keyword) {
  QByteArray pattern = keyword.toUtf8();
  for (char &c : pattern)
    if (c >= 'A' && c <= 'Z')
      c = char(c - 'A' + 'a');
  return '%' + pattern + '%';
}

QByteArray officeSearchSql(const OfficeCriteria &criteria) {
  QByteArrayList sql{"SELECT tradedate, ticket, po, truckco, vendor, paymenttype, charge, tc,"
                     " station, no, current_user_id, employee_name, facility_name"
                     " FROM varnel.tickets WHERE trade_date BETWEEN $1::date AND $2::date"};
  int next = 3;
  if (!criteria.facility.isEmpty())
    sql << QByteArrayList{"AND facility_name = $", QByteArray::number(next++)}.join();
  if (!criteria.keyword.isEmpty()) {
    const int k = next++;
    sql << QByteArrayList{"AND (",
                          QByteArrayList{keywordTest("po", k), keywordTest("ticket", k),
                                         keywordTest("truckco", k), keywordTest("vendor", k)}
                              .join(" OR "),
                          ")"}
               .join();
  }
  // The station's order (date, then ticket, as stored bytes); a ticket number two
  // stations share comes in the order of the stations.
  sql << "ORDER BY tradedate COLLATE \"C\", ticket COLLATE \"C\", station COLLATE \"C\", no";
  return sql.join(' ');
}

QList<Param> officeSearchParams(const OfficeCriteria &criteria) {
  QList<Param> params{criteria.from.toString(Qt::ISODate).toUtf8(),
                      criteria.to.toString(Qt::ISODate).toUtf8()};
  if (!criteria.facility.isEmpty())
    params << criteria.facility.toUtf8();
  if (!criteria.keyword.isEmpty())
    params << keywordPattern(criteria.keyword);
  return params;
}

OfficeListing searchOffice(Connection &c, const OfficeCriteria &criteria, const std::atomic<bool> *stop,
                           const SearchProgress &progress) {
  OfficeListing found;
  auto failed = [&](Result &r) {
    const bool stopped = stop && stop->load();
    found.outcome = stopped ? OfficeListing::Outcome::Cancelled : OfficeListing::Outcome::Unreachable;
    found.reason = r.error();
    return std::move(found);
  };
  if (progress)
    progress(0, 0);
  Result fresh =
      c.exec("SELECT floor(extract(epoch FROM max(received_at)) * 1000)::bigint FROM varnel.tickets");
  if (!fresh.ok())
    return failed(fresh);
  if (fresh.rows() == 1 && !fresh.isNull(0, 0))
    found.newestDelivery = QDateTime::fromMSecsSinceEpoch(fresh.integer(0, 0));

  Result r = c.exec(officeSearchSql(criteria).constData(), officeSearchParams(criteria));
  if (!r.ok())
    return failed(r);
  const int rows = r.rows();
  search::ListingBuilder listed(kPlaceColumn);
  found.places.reserve(rows);
  store::TradeRowView row;
  // A station's people come with each of its rows, the same nearly always: their texts
  // are made once per station and people, and shared by its rows.
  struct Known {
    std::array<QByteArray, 4> sent; // station, user, employee and facility as sent
    TicketPlace place;
    QString text;
  };
  std::vector<Known> known;
  constexpr std::array<int, 4> kPlaceCols = {StationCol, UserCol, EmployeeCol, FacilityCol};
  // Reported every so many rows: often enough to move the bar, seldom enough to cost
  // nothing.
  constexpr int kReportEvery = 8192;
  for (int i = 0; i < rows; ++i) {
    if (i % kReportEvery == 0) {
      if (stop && stop->load()) {
        found.outcome = OfficeListing::Outcome::Cancelled;
        return found;
      }
      if (progress)
        progress(i, rows);
    }
    row.tradeDate = r.bytes(i, DateCol);
    row.ticket = r.bytes(i, TicketCol);
    row.po = r.bytes(i, PoCol);
    row.truckCo = r.bytes(i, TruckCoCol);
    row.vendor = r.bytes(i, VendorCol);
    row.paymentType = wholeNumber<int>(r.bytes(i, PaymentCol));
    row.charge = wholeNumber<int>(r.bytes(i, ChargeCol));
    row.tc = r.bytes(i, TcCol);
    if (!found.totals.add(row.paymentType, row.charge, row.tc)) {
      found.outcome = OfficeListing::Outcome::UnreadableCharge;
      found.reason = QStringLiteral("ticket %1 of %2: a total charge that is no amount")
                         .arg(utf8(row.ticket), utf8(r.bytes(i, UserCol)));
      return found;
    }
    const auto sameAsSent = [&r, i, &kPlaceCols](const Known &k) {
      for (std::size_t c = 0; c < kPlaceCols.size(); ++c)
        if (QByteArrayView(k.sent[c]) != r.bytes(i, kPlaceCols[c]))
          return false;
      return true;
    };
    auto at = std::find_if(known.begin(), known.end(), sameAsSent);
    if (at == known.end()) {
      Known k;
      for (std::size_t c = 0; c < kPlaceCols.size(); ++c)
        k.sent[c] = r.bytes(i, kPlaceCols[c]).toByteArray();
      k.place.station = utf8(k.sent[0]);
      k.place.userId = utf8(k.sent[1]);
      k.place.employee = utf8(k.sent[2]);
      k.place.facility = utf8(k.sent[3]);
      k.text = placeText(k.place);
      known.push_back(std::move(k));
      at = known.end() - 1;
    }
    listed.add(row, at->text);
    found.places.push_back(at->place);
    found.places.back().no = wholeNumber<qint64>(r.bytes(i, NoCol));
  }
  if (progress)
    progress(rows, rows);
  found.listing = listed.take();
  return found;
}

std::optional<tickets::TicketRecord> officeTicket(Connection &c, const TicketPlace &place, QString *error) {
  QByteArrayList columns;
  for (const StoredColumn &column : storedColumns())
    columns << column.officeName;
  const QByteArray sql =
      QByteArrayList{"SELECT", columns.join(", "), "FROM varnel.tickets WHERE station = $1 AND no = $2"}.join(
          ' ');
  Result r = c.exec(sql.constData(), {place.station.toUtf8(), QByteArray::number(place.no)});
  if (!r.ok() || r.rows() == 0) {
    if (error)
      *error = r.ok() ? QStringLiteral("the office holds it no more") : r.error();
    return std::nullopt;
  }
  tickets::TicketRecord ticket;
  for (int i = 0; i < int(storedColumns().size()); ++i)
    store::setTradeField(ticket, storedColumns()[i].tradeIndex,
                         r.isNull(0, i) ? std::nullopt : std::optional<QString>(r.text(0, i)));
  return ticket;
}

// ------------------------------------------------------------- OfficeSearch

// What a thread shares with its owner; the owner may go first.
struct OfficeSearch::Job {
  std::atomic<bool> stop{false};
  std::mutex mutex;
  OfficeSearch *owner = nullptr; // under mutex; nullptr once the owner let go

  // Calls `call` on the owner's thread while the owner still wants this job; a posted
  // call whose owner is gone meanwhile is dropped with it.
  void post(std::function<void(OfficeSearch *)> call) {
    std::lock_guard lock(mutex);
    if (owner)
      QMetaObject::invokeMethod(
          owner, [owner = owner, call = std::move(call)] { call(owner); }, Qt::QueuedConnection);
  }
  static void letGo(std::shared_ptr<Job> &job) {
    if (!job)
      return;
    job->stop = true;
    {
      std::lock_guard lock(job->mutex);
      job->owner = nullptr;
    }
    job.reset();
  }
};

OfficeSearch::OfficeSearch(QByteArray conninfo, Connection::Limits limits, QObject *parent)
    : QObject(parent), conninfo_(std::move(conninfo)), limits_(limits) {}

OfficeSearch::~OfficeSearch() {
  Job::letGo(job_);
  Job::letGo(sortJob_);
  Job::letGo(fetchJob_);
}

void OfficeSearch::cancel() {
  Job::letGo(job_);
  Job::letGo(sortJob_);
  sorting_.reset();
}

template <typename Work> void OfficeSearch::launch(const std::shared_ptr<Job> &job, Work work) {
  job->owner = this;
  std::thread([job, work = std::move(work), conninfo = conninfo_, limits = limits_] {
    Connection c;
    c.setCancelOnStop(true);
    const QString refused = c.open(conninfo, &job->stop, limits) ? QString() : c.error();
    work(c, refused);
    c.close();
  }).detach();
}

void OfficeSearch::start(const OfficeCriteria &criteria) {
  cancel();
  job_ = std::make_shared<Job>();
  launch(job_, [job = job_, criteria](Connection &c, const QString &refused) {
    auto outcome = std::make_shared<OfficeListing>();
    if (!refused.isEmpty()) {
      outcome->outcome = job->stop ? OfficeListing::Outcome::Cancelled : OfficeListing::Outcome::Unreachable;
      outcome->reason = refused;
    } else {
      *outcome = searchOffice(c, criteria, &job->stop, [&job](int done, int total) {
        job->post([job, done, total](OfficeSearch *owner) {
          if (owner->job_ == job)
            emit owner->progress(done, total);
        });
      });
    }
    // The rows, shared with the list handed over, for its sorting made after it.
    search::Listing rows;
    if (outcome->outcome == OfficeListing::Outcome::Listed) {
      rows.cells = outcome->listing.cells;
      rows.tradeDates = outcome->listing.tradeDates;
    }
    job->post([job, outcome](OfficeSearch *owner) {
      if (owner->job_ != job)
        return;
      owner->job_.reset();
      owner->outcome_ = outcome;
      if (outcome->outcome == OfficeListing::Outcome::Listed)
        owner->sortJob_ = job;
      emit owner->finished();
    });
    if (rows.rows() == 0)
      return;
    c.close();
    auto sorting = std::make_shared<search::Listing>(search::prepareSorting(std::move(rows), &job->stop));
    if (job->stop)
      return;
    job->post([job, sorting](OfficeSearch *owner) {
      if (owner->sortJob_ != job)
        return;
      owner->sortJob_.reset();
      owner->sorting_ = sorting;
      emit owner->sortingReady();
    });
  });
}

search::Listing OfficeSearch::takeSorting() {
  search::Listing taken;
  if (sorting_)
    taken = std::move(*sorting_);
  sorting_.reset();
  return taken;
}

OfficeListing OfficeSearch::take() {
  OfficeListing taken;
  if (outcome_)
    taken = std::move(*outcome_);
  outcome_.reset();
  return taken;
}

void OfficeSearch::fetchTicket(const TicketPlace &place) {
  Job::letGo(fetchJob_);
  fetchJob_ = std::make_shared<Job>();
  launch(fetchJob_, [job = fetchJob_, place](Connection &c, const QString &refused) {
    auto fetched = std::make_shared<FetchedTicket>();
    fetched->place = place;
    fetched->reason = refused;
    if (refused.isEmpty())
      fetched->ticket = officeTicket(c, place, &fetched->reason);
    job->post([job, fetched](OfficeSearch *owner) {
      if (owner->fetchJob_ != job)
        return;
      owner->fetchJob_.reset();
      owner->fetched_ = fetched;
      emit owner->ticketFetched();
    });
  });
}

FetchedTicket OfficeSearch::takeTicket() {
  FetchedTicket taken;
  if (fetched_)
    taken = std::move(*fetched_);
  fetched_.reset();
  return taken;
}

} // namespace office
