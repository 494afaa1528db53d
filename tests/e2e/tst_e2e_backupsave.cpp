// SPDX-License-Identifier: GPL-3.0-or-later
// Save Config as a backup, against the handset emulator: pages never read are
// read first (or saved as they are, named in the file, or nothing is saved),
// and a load compares the file with what the handset holds, listing nothing
// that means the same.
#include "app/loadconfirmdialog.h"
#include "app/mainwindow.h"
#include "data/comprehensivecodec.h"
#include "data/parametercompare.h"
#include "data/parameterfile.h"
#include "dialogs/prompts.h"
#include "handsetfixture.h"
#include "handsetstate.h"
#include "pages/channellisteninterface.h"
#include "session/handsetsession.h"

#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QtTest>

namespace {
// Clicks the hub's save and load buttons in a real MainWindow against an emulated handset, and
// checks both the traffic and the file. openHub starts the emulator and shows the hub page; from
// then on the fixture answers dialogs and records frames, and a Prompts hook supplies the path in
// place of the file dialog. Hooks, dialog handlers and a cleared frame log have to be in place
// before a click, since the checks follow straight after it. The helpers read a saved file back
// and lay it over the handset's values.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file's values over the handset's set, as the file gives them.
ParameterSet fileOver(const ParameterSet &base, const QByteArray &text)
{
    // Whatever readExact leaves alone keeps the base's value and so cannot show up as a
    // difference.
    ParameterSet set = base;
    ParameterFile::readExact(text, set);
    return set;
}
} // namespace

class tst_E2eBackupSave : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void unreadPagesBeforeASave_data();
    void unreadPagesBeforeASave();
    void loadListsNothingThatMeansTheSame();

private:
    MainWindow *openHub(HandsetFixture &f, const char *model);
    int m_fileAsks = 0;
};

void tst_E2eBackupSave::cleanup()
{
    // Qt Test calls this after each row. A hook may capture that row's local variables by
    // reference, so it must be gone before the next one.
    Prompts::setFileHook(nullptr);
    m_fileAsks = 0;
}

// Returns null at the first step that fails, so callers check the pointer and print the fixture's
// error and frame dump. The final pause lets trailing traffic end, because callers go on to clear
// the frame log and check what comes next.
MainWindow *tst_E2eBackupSave::openHub(HandsetFixture &f, const char *model)
{
    if (!f.start(QLatin1String(model), 1)) return nullptr;
    MainWindow *w = f.createIdentifiedWindow();
    if (!w || !w->hub()) return nullptr;
    w->showHubPage();
    if (!f.waitForFrame(0xA7)) return nullptr;
    QTest::qWait(300);
    return w;
}

void tst_E2eBackupSave::unreadPagesBeforeASave_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("read them") << QStringLiteral("pushButton_read");
    QTest::newRow("save as they are") << QStringLiteral("pushButton_saveAsIs");
    QTest::newRow("cancel") << QStringLiteral("pushButton_cancel");
}

// Cancel stops before the file dialog and sends nothing, saving as is reaches the file dialog with
// nothing sent, and reading sends the reads before the file dialog.
void tst_E2eBackupSave::unreadPagesBeforeASave()
{
    QFETCH(QString, answer);
    HandsetFixture f;
    MainWindow *w = openHub(f, "HAZEL");
    QVERIFY2(w, qPrintable(f.error() + f.dump()));
    HandsetSession *session = w->session();
    const QList<PageId> unread = session->unreadPages();
    // The order counts too: the expected read codes further down are built by walking this list.
    QCOMPARE(unread, (QList<PageId>{PageId::Sbus2, PageId::Hold, PageId::Button,
                                    PageId::Comprehensive, PageId::RadioModule}));

    const QString path = f.appFolder() + QStringLiteral("/backup.cfg");
    // Stays -1 if the file dialog is never asked for, which keeps that apart from being asked with
    // 0 frames sent.
    int framesAtDialog = -1;
    Prompts::setFileHook([&](bool, const QString &, const QString &, const QString &) {
        ++m_fileAsks;
        framesAtDialog = f.frames().size();
        return path;
    });
    f.answerEdits(answer);
    f.clearFrames();
    const int before = f.dialogs().size();
    w->hub()->button(QStringLiteral("saveConfigFile"))->click();
    // Asked first, before the file dialog.
    QVERIFY(f.dialogs().size() > before);
    QVERIFY2(f.dialogs().at(before).startsWith(QStringLiteral("保存配置|")),
             qPrintable(f.dialogs().at(before)));

    if (answer == QLatin1String("pushButton_cancel")) {
        QCOMPARE(m_fileAsks, 0);
        QVERIFY(!QFile::exists(path));
        QTest::qWait(200);
        QVERIFY2(f.frames().isEmpty(), qPrintable(f.dump()));
        return;
    }
    QCOMPARE(m_fileAsks, 1);
    const QByteArray saved = readAll(path);
    ParameterFile::BackupInfo info;
    QCOMPARE(ParameterFile::readBackup(saved, info), ParameterFile::BackupStatus::Found);
    QCOMPARE(info.model, QStringLiteral("HAZEL"));
    QCOMPARE(info.module, ModuleVariant::RadioModule);
    if (answer == QLatin1String("pushButton_saveAsIs")) {
        QCOMPARE(framesAtDialog, 0);
        QCOMPARE(info.notRead, unread);
        // A load of that file says which of its pages are not the handset's.
        QString notes;
        f.setDialogHandler([&](QDialog *d) {
            if (auto *confirm = qobject_cast<LoadConfirmDialog *>(d)) notes = confirm->notes();
            d->reject();
        });
        w->hub()->button(QStringLiteral("loadConfigFile"))->click();
        QVERIFY2(notes.contains(QStringLiteral("文件中这些页面的值不是从遥控器读取的：")),
                 qPrintable(notes));
        QVERIFY2(notes.contains(w->hub()->caption(pageNumber(PageId::Hold))), qPrintable(notes));
        return;
    }
    // Read first: every unread page's read group went out before the file
    // was chosen, and the file holds what the handset holds.
    QVector<quint8> expected;
    // Codes are joined page by page in list order. If the groups held 2, 3 and 1 steps, exactly 6
    // frames would have to be out, in this order, when the path is asked for.
    for (PageId page : unread)
        for (const Step &s : Sequences::readGroup(pageNumber(page)))
            expected << s.code;
    QCOMPARE(framesAtDialog, int(expected.size()));
    QCOMPARE(f.codes().mid(0, expected.size()), expected);
    QVERIFY(info.notRead.isEmpty());
    QVERIFY(session->unreadPages().isEmpty());
    const ParameterSet &handset = session->known();
    const QVector<ParameterDifference> differences =
        ParameterCompare::compare(fileOver(handset, saved), handset, CompareScope::of(handset));
    QVERIFY2(differences.isEmpty(), qPrintable(differences.value(0).field));
    for (const char *firmware : {"BOOT", "APP"})
        QVERIFY2(info.firmware.contains(QLatin1String(firmware)), qPrintable(info.firmware));
}

void tst_E2eBackupSave::loadListsNothingThatMeansTheSame()
{
    // An ALDER sends 12 key properties: a file that changes the 21st changes
    // nothing on the handset. SBUS control flags mean "non-zero": 16 is 1.
    HandsetFixture f;
    MainWindow *w = openHub(f, "ALDER");
    QVERIFY2(w, qPrintable(f.error() + f.dump()));
    // The handset has two SBUS control flags set.
    ParameterSet flagged = w->m_data;
    flagged.sbusControl[0][0] = 1;
    flagged.sbusControl[2][3] = 1;
    // Set before the save, so that the reads it triggers bring the two flags into the file.
    f.handset().state().answer(0x35, ComprehensiveCodec::writeList(flagged).at(10));
    const QString path = f.appFolder() + QStringLiteral("/alder.cfg");
    Prompts::setFileHook(
        [path](bool, const QString &, const QString &, const QString &) { return path; });
    f.answerEdits(QStringLiteral("pushButton_read"));
    w->hub()->button(QStringLiteral("saveConfigFile"))->click();
    QVERIFY(w->session()->unreadPages().isEmpty());
    QString text = QString::fromUtf8(readAll(path));
    QVERIFY(!text.isEmpty());

    // The 21st key property, and every 1 of the SBUS control flags as 16.
    const QRegularExpression keys(QStringLiteral("<keyGear>([^<]*)</keyGear>"));
    const QRegularExpressionMatch k = keys.match(text);
    QVERIFY(k.hasMatch());
    // The list ends in a semicolon, which is cut off before splitting and put back after joining.
    QStringList items = k.captured(1).chopped(1).split(QLatin1Char(','));
    QVERIFY(items.size() >= 21);
    // Index 20 is the 21st entry, past the 12 that are sent. A 2 becomes 1 and anything else
    // becomes 2, so the value surely changes.
    items[20] = items[20] == QLatin1String("2") ? QStringLiteral("1") : QStringLiteral("2");
    text.replace(k.capturedStart(1), k.capturedLength(1), items.join(QLatin1Char(',')) + ';');
    const QRegularExpression control(
        QStringLiteral("<sbusControl-(\\d)>([^<]*)</sbusControl-\\1>"));
    int flags = 0;
    // The end offset comes from the text before the replacement. Each 1 turned into 16 adds a
    // character, so that offset now falls short of the element's end, yet still past its opening
    // tag: no element is matched twice and none is skipped.
    for (QRegularExpressionMatch m = control.match(text); m.hasMatch();
         m = control.match(text, m.capturedEnd())) {
        QStringList v = m.captured(2).chopped(1).split(QLatin1Char(','));
        for (QString &x : v)
            if (x == QLatin1String("1")) {
                x = QStringLiteral("16");
                ++flags;
            }
        text.replace(m.capturedStart(2), m.capturedLength(2), v.join(QLatin1Char(',')) + ';');
    }
    // Without a changed flag, the load would prove nothing about 16 and 1 meaning the same.
    QVERIFY2(flags > 0, "no SBUS control flag set on this handset");
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(text.toUtf8());
    out.close();

    QStringList rows;
    // Not empty at the start, so the empty notes expected below also prove that the confirmation
    // dialog came up.
    QString notes = QStringLiteral("not asked");
    f.setDialogHandler([&](QDialog *d) {
        auto *confirm = qobject_cast<LoadConfirmDialog *>(d);
        if (!confirm) return d->reject();
        notes = confirm->notes();
        for (int i = 0; i < confirm->detailList()->topLevelItemCount(); ++i)
            rows << confirm->detailList()->topLevelItem(i)->text(1);
        // Answering no means that nothing may be sent, which the frame check at the end relies on.
        confirm->findChild<QPushButton *>(QStringLiteral("pushButton_no"))->click();
    });
    f.clearFrames();
    w->hub()->button(QStringLiteral("loadConfigFile"))->click();
    QVERIFY2(rows.isEmpty(), qPrintable(rows.join(QLatin1Char('\n'))));
    QCOMPARE(notes, QString());
    QTest::qWait(200);
    QVERIFY2(f.frames().isEmpty(), qPrintable(f.dump()));
}

QTEST_MAIN(tst_E2eBackupSave)
#include "tst_e2e_backupsave.moc"
