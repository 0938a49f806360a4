// A typed password is wiped from memory once used: no block of memory holding it is
// ever handed back to the allocator as it was. The allocator's free() is replaced in
// this program by one that looks into each block before freeing it. (A build with
// AddressSanitizer has an allocator of its own, so there the test says it skipped.)
#include "login/shell_fixture.h"

#include <atomic>
#include <cstring>

#include <dlfcn.h>
#include <malloc.h>

namespace {

// The password lives in the program's read-only data, so a block holding it was
// filled by the program.
constexpr char kPassword[] = "Kettle#Marrow-7731";
constexpr char16_t kPasswordUtf16[] = u"Kettle#Marrow-7731";

std::atomic<bool> watching{false};
std::atomic<int> freedUtf8{0};
std::atomic<int> freedUtf16{0};

} // namespace

#if !defined(__SANITIZE_ADDRESS__)
extern "C" void free(void *block) {
  static std::atomic<void (*)(void *)> realFree{nullptr};
  auto release = realFree.load(std::memory_order_relaxed);
  if (!release) {
    release = reinterpret_cast<void (*)(void *)>(dlsym(RTLD_NEXT, "free"));
    realFree.store(release, std::memory_order_relaxed);
  }
  if (block && watching.load(std::memory_order_relaxed)) {
    const std::size_t size = malloc_usable_size(block);
    if (memmem(block, size, kPassword, sizeof kPassword - 1))
      ++freedUtf8;
    if (memmem(block, size, kPasswordUtf16, sizeof kPasswordUtf16 - sizeof(char16_t)))
      ++freedUtf16;
  }
  release(block);
}
#endif

class TestSecretsInMemory : public QObject {
  Q_OBJECT
private slots:
  // The password typed key by key into the login window, the login with its backup,
  // the login window gone: every block that held the password was wiped before it
  // was freed.
  void typedPasswordIsWipedAfterLogin() {
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer's allocator cannot be watched");
#endif
    Shell shell;
    shell.folder.makeUser(QStringLiteral("u1"), QLatin1String(kPassword), QStringLiteral("40500000"));
    auto *user = shell.control<QLineEdit>("frmPassword", "tbUserID");
    auto *pass = shell.control<QLineEdit>("frmPassword", "tbPassword");
    QTest::keyClicks(user, QStringLiteral("u1"));
    QTest::keyClick(user, Qt::Key_Return);
    freedUtf8 = 0;
    freedUtf16 = 0;
    watching = true;
    for (const char *c = kPassword; *c; ++c)
      QTest::keyClick(pass, *c);
    QTest::keyClick(pass, Qt::Key_Return);
    const bool signedIn = shell.workingMenuEnabled();
    const bool loginGone = !shell.child("frmPassword"); // deleted, its boxes freed
    watching = false;
    QVERIFY(signedIn);
    QVERIFY(loginGone);
    QCOMPARE(freedUtf8.load(), 0);
    QCOMPARE(freedUtf16.load(), 0);
  }
};

QTEST_MAIN(TestSecretsInMemory)
#include "test_secrets_in_memory.moc"
