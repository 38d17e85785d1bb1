// The one-game lock, on a runtime directory and a temporary directory of the
// test's own.
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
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
        QVERIFY(temporary.isValid());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        qputenv("TMPDIR", QFile::encodeName(temporary.path()));
    }

    void cleanup() {
        QFile::remove(lockPath());
        QFile::remove(privateDirectory());  // a planted link or file
        QDir(privateDirectory()).removeRecursively();
    }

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

    // Asking whether another game runs neither keeps the lock nor says a word:
    // the game that asked can still claim it, and a game that holds it is seen.
    // Nor does it write who holds it: only a game that claimed the lock does,
    // so whoever looks in the file sees a game that runs.
    void askingWhetherAnotherGameRunsKeepsNothing() {
        const QByteArray lastOwner = "4242\nknights-tour\n";
        QFile lockFile(lockPath());
        QVERIFY(lockFile.open(QIODevice::WriteOnly));
        lockFile.write(lastOwner);
        lockFile.close();
        QVERIFY(!desktop::SingleInstance::anotherGameRuns());
        QVERIFY(lockFile.open(QIODevice::ReadOnly));
        QCOMPARE(lockFile.readAll(), lastOwner);
        lockFile.close();
        auto first = std::make_unique<desktop::SingleInstance>();
        QVERIFY(first->claim());
        QVERIFY(desktop::SingleInstance::anotherGameRuns());
        first.reset();
        QVERIFY(!desktop::SingleInstance::anotherGameRuns());
        desktop::SingleInstance game;
        QVERIFY(game.claim());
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

    // Without a runtime directory the lock is in a private directory of the
    // user's in the temporary directory, and holds there as well, said
    // nothing about.
    void withoutARuntimeDirectoryTheLockHoldsAllTheSame_data() {
        QTest::addColumn<QByteArray>("runtimeDirectory");
        QTest::newRow("unset") << QByteArray();
        QTest::newRow("missing") << QFile::encodeName(runtime.filePath(QStringLiteral("missing")));
        QTest::newRow("a file") << QFile::encodeName(runtime.filePath(QStringLiteral("a-file")));
    }

    void withoutARuntimeDirectoryTheLockHoldsAllTheSame() {
        QFETCH(QByteArray, runtimeDirectory);
        QFile file(runtime.filePath(QStringLiteral("a-file")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray kept = withRuntimeDirectory(runtimeDirectory);
        auto first = std::make_unique<desktop::SingleInstance>();
        bool claimed = false;
        const QByteArray said = standardErrorOf([&] { claimed = first->claim(); });
        QVERIFY(claimed);
        QCOMPARE(said, QByteArray());
        QVERIFY(QFile::exists(privateDirectory() + QStringLiteral("/knights-tour.lock")));
        struct stat status {};
        QCOMPARE(::lstat(QFile::encodeName(privateDirectory()).constData(), &status), 0);
        QVERIFY(S_ISDIR(status.st_mode));
        QCOMPARE(status.st_mode & 0777, 0700u);
        desktop::SingleInstance second;
        QVERIFY(!second.claim());
        first.reset();
        desktop::SingleInstance third;
        QVERIFY(third.claim());
        qputenv("XDG_RUNTIME_DIR", kept);
    }

    // A game started from the desktop and one started where the session names
    // no runtime directory (su, sudo -u), in either order: the later one is
    // refused, and once the first ends a game of the other session holds it
    // against the first's.
    void aSessionWithoutARuntimeDirectorySeesTheDesktopsGame_data() {
        QTest::addColumn<bool>("firstHasRuntimeDirectory");
        QTest::newRow("the desktop's first") << true;
        QTest::newRow("the su session's first") << false;
    }

    void aSessionWithoutARuntimeDirectorySeesTheDesktopsGame() {
        QFETCH(bool, firstHasRuntimeDirectory);
        const QByteArray desktops = qgetenv("XDG_RUNTIME_DIR");
        const auto inSession = [&](bool hasRuntimeDirectory) {
            withRuntimeDirectory(hasRuntimeDirectory ? desktops : QByteArray());
        };
        inSession(firstHasRuntimeDirectory);
        auto first = std::make_unique<desktop::SingleInstance>();
        QVERIFY(first->claim());
        inSession(!firstHasRuntimeDirectory);
        const bool secondSeesIt = desktop::SingleInstance::anotherGameRuns();
        desktop::SingleInstance second;
        const bool secondClaims = second.claim();
        first.reset();
        desktop::SingleInstance third;
        const bool thirdClaims = third.claim();
        inSession(firstHasRuntimeDirectory);
        desktop::SingleInstance fourth;
        const bool fourthClaims = fourth.claim();
        qputenv("XDG_RUNTIME_DIR", desktops);
        QVERIFY(secondSeesIt);
        QVERIFY(!secondClaims);
        QVERIFY(thirdClaims);
        QVERIFY(!fourthClaims);
    }

    // A session whose runtime directory is the private one itself: the game
    // holds the one lock file once, not refused by its own first hold.
    void aRuntimeDirectoryThatIsThePrivateOneIsHeldOnce() {
        QVERIFY(QDir().mkpath(privateDirectory()));
        QVERIFY(QFile::setPermissions(privateDirectory(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QByteArray kept = withRuntimeDirectory(QFile::encodeName(privateDirectory()));
        auto first = std::make_unique<desktop::SingleInstance>();
        const bool firstClaims = first->claim();
        desktop::SingleInstance second;
        const bool secondClaims = second.claim();
        first.reset();
        desktop::SingleInstance third;
        const bool thirdClaims = third.claim();
        qputenv("XDG_RUNTIME_DIR", kept);
        QVERIFY(firstClaims);
        QVERIFY(!secondClaims);
        QVERIFY(thirdClaims);
    }

    // A private directory that is not one (a link planted by someone, a
    // directory open to others, a file): never used, nothing made through it;
    // the game runs without a lock and says why in one line.
    void aPlantedPrivateDirectoryIsNeverUsed_data() {
        QTest::addColumn<QString>("planted");
        QTest::addColumn<QByteArray>("why");
        QTest::newRow("a link to a directory") << "link" << QByteArray(std::strerror(ENOTDIR));
        QTest::newRow("open to others")
            << "open" << QByteArray("not a private directory of this user");
        QTest::newRow("a file") << "file" << QByteArray(std::strerror(ENOTDIR));
        if (::geteuid() == 0) {
            QTest::newRow("another user's")
                << "other" << QByteArray("not a private directory of this user");
        }
    }

    void aPlantedPrivateDirectoryIsNeverUsed() {
        QFETCH(QString, planted);
        QFETCH(QByteArray, why);
        const QByteArray path = QFile::encodeName(privateDirectory());
        const QString target = temporary.filePath(QStringLiteral("target"));
        QVERIFY(QDir().mkpath(target));
        if (planted == QLatin1String("link")) {
            QVERIFY(QFile::link(target, privateDirectory()));
        } else if (planted == QLatin1String("file")) {
            QFile file(privateDirectory());
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else {
            QCOMPARE(::mkdir(path.constData(), 0700), 0);
            if (planted == QLatin1String("open")) {
                QCOMPARE(::chmod(path.constData(), 0777), 0);
            } else {
                QCOMPARE(::chown(path.constData(), 65534, 65534), 0);  // nobody
            }
        }
        const QByteArray kept = withRuntimeDirectory(QByteArray());
        desktop::SingleInstance game;
        bool claimed = false;
        const QByteArray said = standardErrorOf([&] { claimed = game.claim(); });
        qputenv("XDG_RUNTIME_DIR", kept);
        QVERIFY(claimed);
        QCOMPARE(said, "knights-tour: cannot take the one-game lock (XDG_RUNTIME_DIR is not set; " +
                           path + ": " + why + "); the game runs without it.\n");
        QVERIFY(QDir(target).isEmpty());
        QVERIFY(!QFile::exists(privateDirectory() + QStringLiteral("/knights-tour.lock")));
    }

    // Neither place can hold the lock: one line names both reasons, in the
    // player's language as the system gives them (the suite also runs in a
    // Russian locale).
    void bothPlacesUnusableAreSaid() {
        QFile file(runtime.filePath(QStringLiteral("a-file")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QByteArray runtimeFile = QFile::encodeName(file.fileName());
        const QByteArray keptRuntime = withRuntimeDirectory(runtimeFile);
        desktop::SingleInstance game;
        bool claimed = false;
        // Set only for the claim: the capture of standard error makes its
        // file in the temporary directory.
        const QByteArray said = standardErrorOf([&] {
            const QByteArray keptTemporary = qgetenv("TMPDIR");
            qputenv("TMPDIR", runtimeFile);
            claimed = game.claim();
            qputenv("TMPDIR", keptTemporary);
        });
        qputenv("XDG_RUNTIME_DIR", keptRuntime);
        const QByteArray notADirectory = std::strerror(ENOTDIR);
        QCOMPARE(said, "knights-tour: cannot take the one-game lock (" + runtimeFile +
                           "/knights-tour.lock: " + notADirectory + "; " + runtimeFile +
                           "/knights-tour-" + QByteArray::number(::getuid()) + ": " +
                           notADirectory + "); the game runs without it.\n");
        QVERIFY(claimed);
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

    // Sets the runtime directory (unset when empty) and gives the one before.
    static QByteArray withRuntimeDirectory(const QByteArray& directory) {
        const QByteArray kept = qgetenv("XDG_RUNTIME_DIR");
        if (directory.isEmpty()) {
            qunsetenv("XDG_RUNTIME_DIR");
        } else {
            qputenv("XDG_RUNTIME_DIR", directory);
        }
        return kept;
    }

    QString lockPath() const { return runtime.filePath(QStringLiteral("knights-tour.lock")); }
    QString privateDirectory() const {
        return temporary.filePath(QStringLiteral("knights-tour-%1").arg(::getuid()));
    }

    QTemporaryDir runtime;
    QTemporaryDir temporary;
};

QTEST_MAIN(SingleInstanceTest)
#include "single_instance_test.moc"
