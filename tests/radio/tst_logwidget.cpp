// SPDX-License-Identifier: GPL-3.0-or-later
// The link report log window against a module that answers on loopback: the
// request it sends, the rows and colours it shows, the log file it appends
// to, and its buttons.
#include "data/appfolder.h"
#include "linkreports.h"
#include "radio/linkreport.h"
#include "radio/log_item.h"
#include "radio/log_title.h"
#include "radio/logwidget.h"
#include "tempappfolder.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace {
// The module's documented reply: an HTTP header of exactly 280 bytes, then the body.
QByteArray reply280(const QByteArray &body)
{
    QByteArray head = "HTTP/1.1 200 OK\r\nServer: Boa/0.94.14rc21\r\nContent-Type: text/plain\r\n"
                      "Connection: keep-alive\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\nX-Pad: ";
    // X-Pad takes up whatever the length digits leave, so the body starts at offset 280 whatever
    // its size. With a 500-byte body the head is 120 bytes at this point, the pad is 280 - 120 - 4
    // = 156, and the closing blank line adds the last 4. The head must not exceed 276 bytes.
    head += QByteArray(280 - head.size() - 4, 'p') + "\r\n\r\n";
    return head + body;
}

/// A radio module on loopback that answers report requests with the
/// emulator's reports, each reply written in two pieces.
class ReportModule : public QObject
{
public:
    int series = LinkReports::Heron;
    bool centreNode = true;
    // Whole requests in order of arrival. Their count also sets the last argument of
    // LinkReports::answer(), 1500 for the first reply and 3000 for the second, so a test can
    // rebuild a reply byte for byte.
    QList<QByteArray> requests;

    bool listen() { return m_server.listen(QHostAddress::LocalHost, 0); }
    quint16 port() const { return m_server.serverPort(); }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(port()); }

    ReportModule()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, this, [this, s] { onRead(s); });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }

private:
    // Collects bytes until a whole request is in, then answers it; the loop handles requests that
    // came in together. Content-Length is not read: the body is taken to be 31 bytes, which is
    // FormAtcmd_Param_Atcmd= (22) plus a nine-character command such as AT^DAPR=2. A command of
    // another length would put the next request out of step.
    void onRead(QTcpSocket *s)
    {
        m_buffer += s->readAll();
        for (;;) {
            const int end = m_buffer.indexOf("\r\n\r\n");
            if (end < 0 || m_buffer.size() < end + 4 + 31) return;
            const QByteArray request = m_buffer.left(end + 4 + 31);
            m_buffer.remove(0, request.size());
            requests << request;
            // Taking field 1 up to the end keeps the command's own equals sign:
            // FormAtcmd_Param_Atcmd=AT^DAPR=2 gives AT^DAPR=2, not AT^DAPR.
            const QString command = QString::fromLatin1(request.mid(end + 4)).section('=', 1);
            const QByteArray reply = reply280(
                LinkReports::answer(command, series, centreNode, 3, requests.size() * 1500));
            // Split inside the header, so one read never holds the whole reply.
            s->write(reply.left(120));
            s->flush();
            // The socket may disconnect and be deleted within the 30 ms; the QPointer is then null
            // and the rest of the reply is dropped.
            QPointer<QTcpSocket> later(s);
            QTimer::singleShot(30, this, [later, reply] {
                if (later) later->write(reply.mid(120));
            });
        }
    }

    QTcpServer m_server;
    QByteArray m_buffer;
};

// Finds a control by object name at any depth. A wrong name or type gives null, and the tests use
// the result straight away, so they depend on the form's object names.
template <typename T> T *child(QWidget &w, const char *name)
{
    return w.findChild<T *>(QLatin1String(name));
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// Tests that connect press the window's real buttons and wait in the event loop, where the
// window's polling and ReportModule's replies run side by side. They declare TempAppFolder and any
// ReportModule before the window, so the window is destroyed first and can't write or send once
// those are gone. Qt Test runs the slots in this order; a slot ending in _data only fills the rows
// for its namesake.
class tst_LogWidget : public QObject
{
    Q_OBJECT
private slots:
    void initialForm();
    void legendFits();
    void egretLocksNodeButtons();
    void refusesUnsafeAddress_data();
    void refusesUnsafeAddress();
    void pollsAndShowsRows_data();
    void pollsAndShowsRows();
    void logFailureShownOnce();
    void logFileStartsAnewPastItsLimit();
    void plantedLinksAreNotFollowed_data();
    void plantedLinksAreNotFollowed();
    void unreachableModule();
};

void tst_LogWidget::initialForm()
{
    logWidget w;
    QCOMPARE(w.windowTitle(), QStringLiteral("DRPR Log"));
    QCOMPARE(w.width(), 700);
    QCOMPARE(w.minimumWidth(), 700);
    QCOMPARE(w.maximumWidth(), 700);
    QCOMPARE(child<QLineEdit>(w, "lineEdit_ip")->text(), QStringLiteral("192.168.168.11"));
    QVERIFY(child<QRadioButton>(w, "module_heron")->isChecked());
    QVERIFY(child<QRadioButton>(w, "mode_center")->isChecked());
    QCOMPARE(child<QRadioButton>(w, "mode_access")->text(), QStringLiteral("Access "));
    QCOMPARE(child<QPushButton>(w, "link")->property("urgent").toBool(), false);
    QVERIFY(!child<QLabel>(w, "label_2")->isEnabled());
    QCOMPARE(w.moduleCode(), 0);
    QVERIFY(w.title());
    QVERIFY(w.rows().isEmpty());
    const QList<QLabel *> titles = w.title()->findChildren<QLabel *>();
    QCOMPARE(titles.size(), 8);
    QCOMPARE(titles.at(5)->text(), QStringLiteral("SNR"));
    QCOMPARE(titles.at(1)->width(), 150);
}

void tst_LogWidget::legendFits()
{
    logWidget w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto *legend = child<QLabel>(w, "label_2");
    QVERIFY(legend->geometry().right() < w.width());
    const QImage shown = legend->grab().toImage();
    const QImage picture(QStringLiteral(":/button/image/SNR.png"));
    QVERIFY(!picture.isNull());
    QVERIFY(shown.width() < picture.width()); // the window's margins leave less than 700 px
    // The whole picture is drawn into the strip, all five boxes to the last
    // one's right edge: it matches the picture brought to the strip's size,
    // where a picture cut at the strip's end has its boxes 20 px off.
    const QImage expected =
        picture.scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB32);
    const QImage got = shown.convertToFormat(QImage::Format_RGB32);
    // Smoothing shifts colours a little, so a pixel counts only when its red, green and blue
    // differences add up to more than 100, and just under 2 % of such pixels pass. In a strip of
    // 680 x 20, 13600 pixels, 271 may differ and 272 may not. An empty grab fails too, as 0 is not
    // below 0.
    int differ = 0;
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x) {
            const QColor a = got.pixelColor(x, y), b = expected.pixelColor(x, y);
            if (qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) >
                100)
                ++differ;
        }
    QVERIFY2(differ < got.width() * got.height() / 50, qPrintable(QString::number(differ)));
}

void tst_LogWidget::egretLocksNodeButtons()
{
    TempAppFolder folder;
    ReportModule module;
    QVERIFY(module.listen());
    logWidget w;
    auto *center = child<QRadioButton>(w, "mode_center");
    auto *access = child<QRadioButton>(w, "mode_access");
    child<QRadioButton>(w, "module_egret")->click();
    QVERIFY(!center->isEnabled() && !access->isEnabled());
    child<QRadioButton>(w, "module_crane")->click();
    QVERIFY(center->isEnabled() && access->isEnabled());
    child<QRadioButton>(w, "module_egret")->click();

    auto *link = child<QPushButton>(w, "link");
    child<QLineEdit>(w, "lineEdit_ip")->setText(module.address());
    link->click();
    // moduleCode() is 2 for Egret and 0 for Heron, see initialForm(). The window counts as
    // connected right after the press, before a reply can have come in.
    QCOMPARE(w.moduleCode(), 2);
    QVERIFY(w.isConnected());
    QVERIFY(!child<QLineEdit>(w, "lineEdit_ip")->isEnabled());
    // No second press within the hold.
    QVERIFY(!link->isEnabled());
    // Still locked at 2.5 s and free about 2 s later at the latest: the hold has to end between
    // the two, which leaves room for a slow machine.
    QTest::qWait(2500);
    QVERIFY(!link->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(link->isEnabled(), 2000);
    link->click();
    QVERIFY(!w.isConnected());
    // Disconnecting enables the node buttons, Egret or not.
    QVERIFY(center->isEnabled() && access->isEnabled());
    QVERIFY(child<QRadioButton>(w, "module_egret")->isChecked());
}

// The text ends up in the Host header and in the log file's name, as pollsAndShowsRows() shows, so
// a line break, a blank, a path or nothing at all has to stop at the link button.
void tst_LogWidget::refusesUnsafeAddress_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("CR LF header") << "127.0.0.1\r\nX-Evil: 1";
    QTest::newRow("space") << "127.0.0.1 1";
    QTest::newRow("path") << "../../etc";
    QTest::newRow("empty") << "";
}

void tst_LogWidget::refusesUnsafeAddress()
{
    QFETCH(QString, text);
    TempAppFolder folder;
    logWidget w;
    child<QLineEdit>(w, "lineEdit_ip")->setText(text);
    child<QPushButton>(w, "link")->click();
    // boxes() holds message boxes as title and text parted by a bar. After the one warning,
    // address and button stay usable, without the hold that follows a real connect, so the user
    // can correct the text.
    QCOMPARE(folder.boxes().size(), 1);
    QVERIFY(folder.boxes().at(0).startsWith(QStringLiteral("警告|")));
    QVERIFY(!w.isConnected());
    QVERIFY(child<QPushButton>(w, "link")->isEnabled());
    QVERIFY(child<QLineEdit>(w, "lineEdit_ip")->isEnabled());
}

// Series and node type decide the command, the prefix of the file name and the row count: the
// emulator's argument 3 leads to three rows for a centre or mesh node, but one for an access node.
// Egret has no node choice, yet its row says true, because the flag is also passed to kindFor()
// and answer().
void tst_LogWidget::pollsAndShowsRows_data()
{
    QTest::addColumn<QString>("module"); // object name of the module button
    QTest::addColumn<bool>("centre");
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("rows");
    QTest::newRow("heron centre") << "module_heron" << true << QByteArray("AT^DAPR=2")
                                  << "log_center_" << 3;
    QTest::newRow("crane access") << "module_crane" << false << QByteArray("AT^DRPR=2")
                                  << "log_access_" << 1;
    QTest::newRow("egret mesh") << "module_egret" << true << QByteArray("AT^DRPR=2") << "log_mesh_"
                                << 3;
}

void tst_LogWidget::pollsAndShowsRows()
{
    QFETCH(QString, module);
    QFETCH(bool, centre);
    QFETCH(QByteArray, command);
    QFETCH(QString, file);
    QFETCH(int, rows);

    TempAppFolder folder;
    ReportModule server;
    server.series = module == QLatin1String("module_heron")   ? LinkReports::Heron
                    : module == QLatin1String("module_egret") ? LinkReports::Egret
                                                              : LinkReports::Crane;
    server.centreNode = centre;
    QVERIFY(server.listen());

    logWidget w;
    w.show();
    child<QRadioButton>(w, qPrintable(module))->click();
    // For Egret the node buttons are disabled by now, and click() on a disabled button does
    // nothing, so centre stays chosen from the start.
    child<QRadioButton>(w, centre ? "mode_center" : "mode_access")->click();
    child<QLineEdit>(w, "lineEdit_ip")->setText(server.address());
    child<QPushButton>(w, "link")->click();
    QVERIFY(w.isConnected());

    // The first tick connects and sends; the reply fills the table.
    QTRY_COMPARE_WITH_TIMEOUT(w.rows().size(), rows, 5000);
    QCOMPARE(server.requests.size(), 1);
    const QByteArray request = server.requests.at(0);
    QVERIFY(request.endsWith("\r\n\r\nFormAtcmd_Param_Atcmd=" + command));
    QVERIFY(request.contains("\r\nHost: " + server.address().toLatin1() + "\r\n"));
    QVERIFY(request.contains("Referer: http://" + server.address().toLatin1() + "/index/"));

    // The expected cells are worked out with LinkReport itself, so this checks what the window
    // shows, not whether the parser is right. 1500 makes answer() give the first reply again. No
    // event runs between the wait above and the loop below, so a second reply can't change the
    // rows meanwhile.
    const LinkReport::Kind kind = LinkReport::kindFor(w.moduleCode(), centre);
    const QByteArray body =
        LinkReports::answer(QString::fromLatin1(command), server.series, centre, 3, 1500);
    const QList<LinkReport::Record> expected =
        LinkReport::parse(kind, w.moduleCode(), QString::fromUtf8(body));
    QCOMPARE(expected.size(), rows);
    for (int i = 0; i < rows; ++i) {
        LOG_ITEM *row = w.rows().at(i);
        const QStringList texts = LinkReport::rowTexts(i + 1, expected.at(i), kind, w.moduleCode());
        QCOMPARE(row->number(), QString::number(i + 1));
        // rowTexts() returns one flat list, while cell() takes two indexes: texts 6 and 7 are the
        // two SNR cells, 3 the second RSSI cell and 10 the second distance cell.
        QCOMPARE(row->cell(0, LOG_ITEM::Address)->text(), texts.at(1));
        QCOMPARE(row->cell(1, LOG_ITEM::Rssi)->text(), texts.at(3));
        QCOMPARE(row->cell(0, LOG_ITEM::Snr)->text(), texts.at(6));
        QCOMPARE(row->cell(0, LOG_ITEM::Snr)->styleSheet(), LinkReport::snrStyle(texts.at(6)));
        QCOMPARE(row->cell(1, LOG_ITEM::Snr)->styleSheet(), LinkReport::snrStyle(texts.at(7)));
        QCOMPARE(row->cell(1, LOG_ITEM::Distance)->text(), texts.at(10));
        QVERIFY(!row->cell(0, LOG_ITEM::Rssi)->text().isEmpty());
    }

    // The log file holds every body, appended, under the checked address's name.
    const QString path = folder.path() + QStringLiteral("/log/") + file +
                         QStringLiteral("127.0.0.1_%1.txt").arg(server.port());
    QCOMPARE(w.logFilePath(), path);
    // Only the body belongs in the file, without the 280 header bytes. The reply's second piece
    // leaves 30 ms after the request is counted, hence the waiting compare here and after the
    // second request.
    QTRY_COMPARE(readFile(path), body);
    QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), 2, 4000);
    const QByteArray second =
        LinkReports::answer(QString::fromLatin1(command), server.series, centre, 3, 3000);
    QTRY_COMPARE(readFile(path), body + second);
    QTRY_COMPARE(w.rows().size(), rows);

    // Closing has to stop the polling, not just hide the window: the request count must stand
    // still for 1.7 s. The window is on the stack, so close() must not delete it.
    w.close();
    const int sent = server.requests.size();
    QTest::qWait(1700);
    QCOMPARE(server.requests.size(), sent);
}

void tst_LogWidget::logFailureShownOnce()
{
    TempAppFolder folder;
    ReportModule server;
    QVERIFY(server.listen());
    // A folder where the log file should be: every write fails.
    const QString path =
        folder.path() + QStringLiteral("/log/log_center_127.0.0.1_%1.txt").arg(server.port());
    QVERIFY(QDir().mkpath(path));

    logWidget w;
    child<QLineEdit>(w, "lineEdit_ip")->setText(server.address());
    child<QPushButton>(w, "link")->click();
    auto *status = child<QLabel>(w, "label_status");
    QTRY_COMPARE_WITH_TIMEOUT(w.rows().size(), 3, 5000);
    QVERIFY(!status->isHidden());
    QVERIFY(status->text().contains(QDir::toNativeSeparators(path)));
    QVERIFY(folder.boxes().isEmpty());
    // Later failures change nothing; the table goes on.
    status->setText(QStringLiteral("seen"));
    QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), 2, 4000);
    QTRY_COMPARE(w.rows().size(), 3);
    // The marker text would be gone had a later failure written the label again.
    QCOMPARE(status->text(), QStringLiteral("seen"));
}

void tst_LogWidget::logFileStartsAnewPastItsLimit()
{
    TempAppFolder folder;
    ReportModule server;
    QVERIFY(server.listen());
    const QString name = QStringLiteral("/log/log_center_127.0.0.1_%1").arg(server.port());
    const QString path = folder.path() + name + QStringLiteral(".txt");
    const QString older = folder.path() + name + QStringLiteral("_old.txt");
    // The suffix goes in before the extension: a name ending in _8080.txt becomes one ending in
    // _8080_old.txt.
    QCOMPARE(logWidget::olderLogFilePath(path), older);
    QVERIFY(QDir().mkpath(folder.path() + QStringLiteral("/log")));
    {
        QFile f(older);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("the oldest reports");
    }
    {
        // A file that has reached the limit.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // resize() then brings the file to exactly LogFileLimit, so a size equal to the limit must
        // already start a new file. The text at the front tells this file from the one before it.
        f.write("reports of last week");
        QVERIFY(f.resize(logWidget::LogFileLimit));
    }

    logWidget w;
    child<QLineEdit>(w, "lineEdit_ip")->setText(server.address());
    child<QPushButton>(w, "link")->click();
    QTRY_COMPARE_WITH_TIMEOUT(w.rows().size(), 3, 5000);
    const QByteArray first =
        LinkReports::answer(QStringLiteral("AT^DAPR=2"), LinkReports::Heron, true, 3, 1500);
    // The full file is now the older one (the one before it gone); a new one starts.
    QTRY_COMPARE(readFile(path), first);
    // Exactly the limit: the file was moved as it stood, with no report added first.
    QCOMPARE(QFileInfo(older).size(), logWidget::LogFileLimit);
    QVERIFY(readFile(older).startsWith("reports of last week"));
    // Below the limit, reports are appended as ever.
    QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), 2, 4000);
    const QByteArray second =
        LinkReports::answer(QStringLiteral("AT^DAPR=2"), LinkReports::Heron, true, 3, 3000);
    QTRY_COMPARE(readFile(path), first + second);
    // Still the full file, so the second report caused no second change of files; that would have
    // put the short first report here.
    QCOMPARE(QFileInfo(older).size(), logWidget::LogFileLimit);
}

void tst_LogWidget::plantedLinksAreNotFollowed_data()
{
    QTest::addColumn<bool>("folderLink");
    QTest::newRow("the log file is a link") << false;
    QTest::newRow("log/ is a link") << true;
}

void tst_LogWidget::plantedLinksAreNotFollowed()
{
    QFETCH(bool, folderLink);
    TempAppFolder folder;
    ReportModule server;
    QVERIFY(server.listen());
    QTemporaryDir elsewhere;
    const QString name = QStringLiteral("log_center_127.0.0.1_%1.txt").arg(server.port());
    // The planter's file, named as the log would be or not.
    const QString victim = elsewhere.filePath(folderLink ? name : QStringLiteral("victim"));
    {
        QFile f(victim);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("unrelated\n");
    }
    const QString log = folder.path() + QStringLiteral("/log");
    if (folderLink) {
        QVERIFY(QFile::link(elsewhere.path(), log));
    } else {
        QVERIFY(QDir().mkpath(log));
        QVERIFY(QFile::link(victim, log + QLatin1Char('/') + name));
    }

    logWidget w;
    child<QLineEdit>(w, "lineEdit_ip")->setText(server.address());
    child<QPushButton>(w, "link")->click();
    QTRY_COMPARE_WITH_TIMEOUT(w.rows().size(), 3, 5000);
    // The table works; the user is told the log misses it.
    auto *status = child<QLabel>(w, "label_status");
    QVERIFY(!status->isHidden());
    QVERIFY2(status->text().contains(QDir::toNativeSeparators(log + QLatin1Char('/') + name)),
             qPrintable(status->text()));
    // The target is neither appended to nor emptied, and no second file appears next to it.
    QCOMPARE(readFile(victim), QByteArray("unrelated\n"));
    QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files),
             QStringList{QFileInfo(victim).fileName()});
}

void tst_LogWidget::unreachableModule()
{
    TempAppFolder folder;
    quint16 port = 0;
    {
        // The system hands out a free port and the probe gives it up at the end of the block, so a
        // connect there finds no listener.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    } // closed again: nothing listens there now
    logWidget w;
    child<QLineEdit>(w, "lineEdit_ip")->setText(QStringLiteral("127.0.0.1:%1").arg(port));
    child<QPushButton>(w, "link")->click();
    QTest::qWait(3300);
    // isConnected() does not mean that a TCP connection stands, so it holds here. Failed attempts
    // leave the column titles in place, raise no box and create no log file, as there is no report
    // to write.
    QVERIFY(w.isConnected());
    QVERIFY(w.rows().isEmpty());
    QVERIFY(w.title());
    QVERIFY(folder.boxes().isEmpty());
    QVERIFY(!QFile::exists(folder.path() +
                           QStringLiteral("/log/log_center_127.0.0.1_%1.txt").arg(port)));
}

QTEST_MAIN(tst_LogWidget)
#include "tst_logwidget.moc"
