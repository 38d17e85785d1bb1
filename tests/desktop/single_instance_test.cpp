// The one-game lock, on a runtime directory of the test's own.
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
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

  private:
    QString lockPath() const { return runtime.filePath(QStringLiteral("knights-tour.lock")); }

    QTemporaryDir runtime;
};

QTEST_MAIN(SingleInstanceTest)
#include "single_instance_test.moc"
