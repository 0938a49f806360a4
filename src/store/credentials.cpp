/*
 * Hashes and checks passwords as libsodium argon2id strings, and zeroes password buffers once they
 * are done with. ready initialises the library once; when that fails, hashPassword gives an empty
 * string and verifyPassword false. PasswordBytes holds the UTF-8 copy that the library reads and
 * wipes it when it goes out of scope.
 */
#include "store/credentials.h"

#include <sodium.h>

namespace store {

namespace {
bool ready() {
  // The static runs sodium_init only on the first call; a failure then makes every later call fail
  // too.
  static const bool ok = sodium_init() >= 0;
  return ok;
}
} // namespace

namespace {
// The UTF-8 form the hash is made of, wiped when it goes out of scope.
class PasswordBytes {
public:
  explicit PasswordBytes(const QString &password) : bytes_(password.toUtf8()) {}
  ~PasswordBytes() { wipe(bytes_); }
  PasswordBytes(const PasswordBytes &) = delete;
  PasswordBytes &operator=(const PasswordBytes &) = delete;
  const char *data() const { return bytes_.constData(); }
  unsigned long long size() const { return static_cast<unsigned long long>(bytes_.size()); }

private:
  QByteArray bytes_;
};
} // namespace

QString hashPassword(const QString &password) {
  if (!ready())
    return QString();
  const PasswordBytes utf8(password);
  // The library writes a NUL-terminated ASCII string into this buffer, which fromLatin1 reads up
  // to the terminator.
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(out, utf8.data(), utf8.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                            crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
    return QString();
  return QString::fromLatin1(out);
}

bool verifyPassword(const QString &stored, const QString &typed) {
  if (stored.isEmpty() || !ready())
    return false;
  const QByteArray hash = stored.toLatin1();
  const PasswordBytes utf8(typed);
  return crypto_pwhash_str_verify(hash.constData(), utf8.data(), utf8.size()) == 0;
}

void wipe(QString &password) {
  auto &d = password.data_ptr();
  // Data that is not mutable, such as a literal's, is left as it is, and the variable is only
  // emptied.
  if (d.isMutable() && d.size > 0)
    sodium_memzero(d.data(), std::size_t(d.size) * sizeof(char16_t));
  password = QString();
}

void wipe(QByteArray &password) {
  auto &d = password.data_ptr();
  if (d.isMutable() && d.size > 0)
    sodium_memzero(d.data(), std::size_t(d.size));
  password = QByteArray();
}

} // namespace store
