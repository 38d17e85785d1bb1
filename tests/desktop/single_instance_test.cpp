// The one-game lock, on a runtime directory of the test's own.
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtTest>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

#include "desktop/single_instance.h"

class SingleInstanceTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        QVERIFY(runtime.isValid());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    }

    void cleanup() { QFile::remove(lockPath()); }

    // The lock is the kernel's on an open file, so a second claim fails even
    // from the same process; the first one's end frees it and leaves the file.
    void aSecondClaimIsRefusedUntilTheFirstEnds() {
        auto first = std::make_unique<desktop::SingleInstance>();
        QVERIFY(first->claim());
        QVERIFY(QFile::exists(lockPath()));
        desktop::SingleInstance second;
        QVERIFY(!second.claim());
        first.reset();
        QVERIFY(QFile::exists(lockPath()));
        desktop::SingleInstance third;
        QVERIFY(third.claim());
    }

    // A file left by a game that was killed holds no lock: it is taken over.
    void aLeftoverFileIsTakenOver() {
        QFile leftover(lockPath());
        QVERIFY(leftover.open(QIODevice::WriteOnly));
        leftover.write("12345\nknights-tour\n");
        leftover.close();
        desktop::SingleInstance game;
        QVERIFY(game.claim());
    }

    // A runtime directory the lock cannot be made in: the game runs, and one
    // line says why it has no lock.
    void anUnusableRuntimeDirectoryIsSaid_data() {
        QTest::addColumn<QByteArray>("runtimeDirectory");
        QTest::addColumn<QByteArray>("why");
        QTest::newRow("unset") << QByteArray() << QByteArray("(XDG_RUNTIME_DIR is not set)");
        // The system's reason in the player's language, as the game says it
        // (the suite also runs in a Russian locale).
        const auto lockIn = [](const QByteArray& directory, int error) {
            return "(" + directory + "/knights-tour.lock: " + std::strerror(error) + ")";
        };
        const QByteArray missing = QFile::encodeName(runtime.filePath(QStringLiteral("missing")));
        QTest::newRow("missing") << missing << lockIn(missing, ENOENT);
        const QByteArray file = QFile::encodeName(runtime.filePath(QStringLiteral("a-file")));
        QTest::newRow("a file") << file << lockIn(file, ENOTDIR);
    }

    void anUnusableRuntimeDirectoryIsSaid() {
        QFETCH(QByteArray, runtimeDirectory);
        QFETCH(QByteArray, why);
        QFile file(runtime.filePath(QStringLiteral("a-file")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray kept = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", runtimeDirectory);
        desktop::SingleInstance game;
        bool claimed = false;
        const QByteArray said = standardErrorOf([&] { claimed = game.claim(); });
        qputenv("XDG_RUNTIME_DIR", kept);
        QVERIFY(claimed);
        QCOMPARE(said, "knights-tour: cannot take the one-game lock " + why +
                           "; the game runs without it.\n");
    }

  private:
    // What the call writes to standard error, through a file.
    static QByteArray standardErrorOf(const std::function<void()>& call) {
        QTemporaryFile captured;
        if (!captured.open()) {
            return "cannot capture";
        }
        std::fflush(stderr);
        const int kept = ::dup(STDERR_FILENO);
        ::dup2(captured.handle(), STDERR_FILENO);
        call();
        std::fflush(stderr);
        ::dup2(kept, STDERR_FILENO);
        ::close(kept);
        captured.seek(0);
        return captured.readAll();
    }

    QString lockPath() const { return runtime.filePath(QStringLiteral("knights-tour.lock")); }

    QTemporaryDir runtime;
};

QTEST_MAIN(SingleInstanceTest)
#include "single_instance_test.moc"
