// SPDX-License-Identifier: GPL-3.0-or-later
// The leak check of the suite must see our own leaks: an object or a port that
// nobody deletes fails a test, whatever Qt frames its stack holds, with the
// short stacks of the fast unwinder and with full ones, which run down through
// the event loop, glib and the platform plugin to main. (Top-level widgets
// stay reachable through Qt's own list of widgets, so no leak check can see
// those.)
#include <QProcess>
#include <QSerialPort>
#include <QTimer>
#include <QtTest>

#if defined(__SANITIZE_ADDRESS__)
#define SELVANE_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SELVANE_LEAK_CHECK 1
#endif
#endif

namespace {
// Run in the child: leaks what the argument names, once the event loop runs.
int leakAndExit(const QString &what)
{
    QTimer::singleShot(0, qApp, [what] {
        static QObject *keep = nullptr; // reset below, so nothing reaches it
        if (what == QLatin1String("port"))
            keep = new QSerialPort;
        else if (what == QLatin1String("object"))
            keep = new QObject;
        keep = nullptr;
        qApp->quit();
    });
    return qApp->exec();
}
} // namespace

class tst_LeakCheck : public QObject
{
    Q_OBJECT
private slots:
    void ourLeaksShow_data();
    void ourLeaksShow();
};

void tst_LeakCheck::ourLeaksShow_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<bool>("fullStacks");
    QTest::newRow("a serial port") << "port" << false;
    QTest::newRow("a plain object") << "object" << false;
    QTest::newRow("a serial port, full stacks") << "port" << true;
    QTest::newRow("a plain object, full stacks") << "object" << true;
    // And nothing else: what Qt and the system keep to the end is suppressed.
    QTest::newRow("nothing") << "nothing" << false;
    QTest::newRow("nothing, full stacks") << "nothing" << true;
}

void tst_LeakCheck::ourLeaksShow()
{
#ifndef SELVANE_LEAK_CHECK
    QSKIP("needs the sanitizer build");
#endif
    QFETCH(QString, what);
    QFETCH(bool, fullStacks);
    const QString options = qEnvironmentVariable("LSAN_OPTIONS");
    if (!options.contains(QLatin1String("suppressions=")))
        QSKIP("runs under the suite's leak check only");
    QProcess child;
    if (fullStacks) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LSAN_OPTIONS"),
                   options + QStringLiteral(":fast_unwind_on_malloc=0"));
        child.setProcessEnvironment(env);
    }
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--leak"), what});
    QVERIFY(child.waitForFinished(60000));
    const QByteArray out = child.readAll();
    if (what == QLatin1String("nothing")) {
        QVERIFY2(!out.contains("LeakSanitizer"), out.right(4000).constData());
        QCOMPARE(child.exitCode(), 0);
        return;
    }
    QVERIFY2(out.contains("LeakSanitizer: detected memory leaks"), out.right(2000).constData());
    // Reported as ours: the stack names the line that leaked.
    QVERIFY2(out.contains("tst_leakcheck.cpp"), out.right(4000).constData());
    QVERIFY(child.exitCode() != 0);
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int at = args.indexOf(QStringLiteral("--leak"));
    if (at >= 0 && at + 1 < args.size()) return leakAndExit(args.at(at + 1));
    tst_LeakCheck test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_leakcheck.moc"
