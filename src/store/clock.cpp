/*
 * Gives a frozen moment when one is set, else the system's current local time.
 */
#include "store/clock.h"

namespace store {

namespace {
QDateTime frozen;
}

QDateTime now() { return frozen.isValid() ? frozen : QDateTime::currentDateTime(); }
QDate today() { return now().date(); }
void setClockForTest(const QDateTime &moment) { frozen = moment; }

} // namespace store
