// The facility code from a facility name and the employee code as typed.
#include "fuzz_check.h"
#include "store/facility.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <limits>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  FuzzedDataProvider input(data, size);
  const QStringList &names = store::facilityNames();
  QString facility;
  // Half the runs take a name from the stored list, so the Ok path is reached often; the rest try
  // arbitrary text of up to 40 bytes.
  if (input.ConsumeBool()) {
    facility = names.at(input.ConsumeIntegralInRange<int>(0, int(names.size()) - 1));
  } else {
    const std::string raw = input.ConsumeRandomLengthString(40);
    facility = QString::fromUtf8(raw.data(), qsizetype(raw.size()));
  }
  // The typed employee code takes every remaining byte, so it can be empty or hold spaces around
  // the digits.
  const std::string raw = input.ConsumeRemainingBytesAsString();
  const QString typed = QString::fromUtf8(raw.data(), qsizetype(raw.size()));

  const store::FacilityCode code = store::facilityCode(facility, typed);
  // Any status but Ok must come with an empty code.
  if (code.status != store::FacilityCode::Status::Ok) {
    FUZZ_REQUIRE(code.code.isEmpty());
    return 0;
  }
  bool ok = false;
  // An Ok code requires the typed text, once trimmed, to read as a whole number of at least 1.
  const qint64 n = typed.trimmed().toLongLong(&ok);
  FUZZ_REQUIRE(ok && n >= 1);
  FUZZ_REQUIRE(!code.code.isEmpty());
  // A code that starts with a digit must read back as a number within qint32.
  if (code.code.at(0).isDigit()) {
    const qint64 value = code.code.toLongLong(&ok);
    FUZZ_REQUIRE(ok && value <= std::numeric_limits<qint32>::max());
  }
  if (n <= 10)
    FUZZ_REQUIRE(code.code.size() == 8);
  return 0;
}
